#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    rect.PlaceFromRoot();
    const Transform& t = rect.transform();
    Vector3 scale = t.LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) {
        return false;
    }
    Vector3 world(screenPoint, 0.0f);
    if (camera != nullptr && rect.RootCanvas() == nullptr) {
        Ray ray = camera->ScreenPointToRay(screenPoint);
        Vector3 normal = t.Forward();
        float facing = Dot(ray.Direction, normal);
        if (std::fabs(facing) < 1e-6f) {
            return false;
        }
        float distance = Dot(t.Position() - ray.Origin, normal) / facing;
        if (distance < 0.0f) {
            return false;
        }
        world = ray.GetPoint(distance);
    }
    Vector3 local = t.InverseTransformPoint(world);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
        return false;
    }
    localPoint = Vector2(local.x, local.y);
    return true;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (camera == nullptr) {
        return Vector2(worldPoint.x, worldPoint.y);
    }
    Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return Vector2(screen.x, screen.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.GetRect().Contains(local);
}

} // namespace engine::ui
