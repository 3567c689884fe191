#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Half the height of the view one unit ahead: tan(30°), about 0.577, for a 60 degree field of
// view.
float HalfHeightAtUnitDepth(float fieldOfView) {
    return std::tan(glm::radians(fieldOfView) * 0.5f);
}

// Cameras that exist and have not woken, in the order they were made (never destroyed, like the
// registry, so a camera torn down at exit can still leave it).
std::vector<Camera*>& Unwoken() {
    static auto* list = new std::vector<Camera*>();
    return *list;
}

void Forget(std::vector<Camera*>& list, Camera* camera) {
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}
} // namespace

Camera::Camera() {
    Unwoken().push_back(this);
}

Camera::Camera(const Camera& other)
    : Component(other), _mainTag(other._mainTag), _fieldOfView(other._fieldOfView),
      _nearClipPlane(other._nearClipPlane), _farClipPlane(other._farClipPlane),
      _backgroundColor(other._backgroundColor) {
    // The copy starts out unwoken even when its source has woken, and gets its own place in the
    // list.
    Unwoken().push_back(this);
}

// The camera may be destroyed before or after waking, so it leaves both lists; removing it from a
// list that lacks it does nothing.
Camera::~Camera() {
    Registry<Camera>::Remove(this);
    Forget(Unwoken(), this);
}

void Camera::Awake() {
    Forget(Unwoken(), this);
    Registry<Camera>::Add(this);
}

// A tagged camera ends the search at once, while the first untagged one is only remembered until
// both lists are walked. A tagged camera that has not woken thus wins over an untagged one that
// has.
Camera* Camera::Main() {
    if (!SceneManager::HasActiveScene()) {
        return nullptr;
    }
    const Scene* active = &SceneManager::GetActiveScene();
    Camera* firstActive = nullptr;
    // True when the camera is the answer.
    auto visit = [&](Camera* camera) {
        // Active and enabled implies attached to an object, so its scene can be read.
        if (!camera->IsActiveAndEnabled() || &camera->gameObject().GetScene() != active) {
            return false;
        }
        if (camera->_mainTag) {
            return true;
        }
        if (firstActive == nullptr) {
            firstActive = camera;
        }
        return false;
    };
    for (Camera* camera : Registry<Camera>::All()) {
        if (visit(camera)) {
            return camera;
        }
    }
    // Made but not woken yet: the scene is opening, or an activation is waking it after others.
    for (Camera* camera : Unwoken()) {
        if (visit(camera)) {
            return camera;
        }
    }
    return firstActive;
}

void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

float Camera::HalfHeight() const {
    if (!_halfHeightMade || !SameBits(_halfHeightOf, _fieldOfView)) {
        _halfHeight = HalfHeightAtUnitDepth(_fieldOfView);
        _halfHeightOf = _fieldOfView;
        _halfHeightMade = true;
    }
    return _halfHeight;
}

float Camera::Aspect() const {
    // Converted before dividing, since 1080 / 1920 in integers would be 0 instead of 0.5625.
    // Screen keeps the height at 1 or more.
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Transform& t = transform();
    Vector3 local = Inverse(t.Rotation()) * (worldPoint - t.Position());
    float depth = local.z;
    float divisor = std::fabs(depth) < 1e-6f ? (depth < 0.0f ? -1e-6f : 1e-6f) : depth;
    float halfHeight = HalfHeight();
    float ndcX = local.x / (divisor * halfHeight * Aspect());
    float ndcY = local.y / (divisor * halfHeight);
    return Vector3((ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
                   (ndcY + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), depth);
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    // Pixels to -1..1: x = 270 on a 1080 wide screen gives 0.25 * 2 - 1 = -0.5.
    float ndcX = screenPoint.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
    float ndcY = screenPoint.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
    float halfHeight = HalfHeightAtUnitDepth(_fieldOfView);
    Vector3 direction(ndcX * halfHeight * Aspect(), ndcY * halfHeight, 1.0f);
    const Transform& t = transform();
    Quaternion rotation = t.Rotation();
    Ray ray;
    // The direction still has z = 1 here, so scaling it by the near distance lands exactly on the
    // near plane. Normalizing first would pull the origins of off-centre rays in front of that
    // plane.
    ray.Origin = t.Position() + rotation * (direction * _nearClipPlane);
    ray.Direction = Normalize(rotation * direction);
    return ray;
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    return ScreenPointToRay(Vector2(screenPoint.x, screenPoint.y));
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = transform();
    glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), Aspect(), _nearClipPlane, _farClipPlane);
}

} // namespace engine
