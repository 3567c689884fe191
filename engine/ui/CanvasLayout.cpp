#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(glm::mat4(1.0f), t.LocalScale());
}

struct Frame {
    Vector2 Size{0.0f};
    Vector2 Pivot{0.0f};
    glm::mat4 Matrix{1.0f};
    float Alpha = 1.0f;
    bool Blocks = true;
};

Vector2 Project(const glm::mat4& matrix, float x, float y) {
    glm::vec4 p = matrix * glm::vec4(x, y, 0.0f, 1.0f);
    return Vector2(p.x, p.y);
}

void Visit(const Transform& t, const Frame& parent, Canvas& canvas, bool isRoot,
           std::vector<UiElement>& out) {
    const GameObject& object = t.gameObject();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    RectTransform* rect = nullptr;
    Frame frame = parent;
    // The Transform always comes first and is never a UI component.
    const auto& components = object.Components();
    size_t graphics = 0;
    for (size_t i = 1; i < components.size(); ++i) {
        auto* ui = dynamic_cast<UiComponent*>(components[i].get());
        if (ui == nullptr || ui->IsRemoved()) {
            continue;
        }
        switch (ui->UiKind()) {
        case UiComponent::Kind::Rect:
            rect = static_cast<RectTransform*>(ui);
            break;
        case UiComponent::Kind::Group: {
            auto* group = static_cast<CanvasGroup*>(ui);
            frame.Alpha *= group->Alpha();
            frame.Blocks = frame.Blocks && group->BlocksRaycasts();
            break;
        }
        case UiComponent::Kind::Graphic:
            ++graphics;
            break;
        }
    }
    if (rect != nullptr) {
        if (isRoot) {
            frame.Size = canvas.Size();
        } else {
            rect->ApplyLayout(parent.Size, parent.Pivot);
            frame.Size = rect->SizeIn(parent.Size);
        }
        frame.Pivot = rect->Pivot();
    } else {
        frame.Size = Vector2(0.0f);
        frame.Pivot = Vector2(0.0f);
    }
    frame.Matrix = parent.Matrix * LocalMatrix(t);

    if (rect != nullptr && graphics > 0) {
        for (size_t i = 1; i < components.size(); ++i) {
            auto* ui = dynamic_cast<UiComponent*>(components[i].get());
            if (ui == nullptr || ui->IsRemoved() || ui->UiKind() != UiComponent::Kind::Graphic) {
                continue;
            }
            auto* graphic = static_cast<Graphic*>(ui);
            UiElement element;
            element.Target = graphic;
            element.Owner = &canvas;
            element.LocalToScreen = frame.Matrix;
            float x0 = -frame.Pivot.x * frame.Size.x;
            float y0 = -frame.Pivot.y * frame.Size.y;
            float x1 = x0 + frame.Size.x;
            float y1 = y0 + frame.Size.y;
            element.Corners = {Project(frame.Matrix, x0, y0), Project(frame.Matrix, x0, y1),
                               Project(frame.Matrix, x1, y1), Project(frame.Matrix, x1, y0)};
            element.GroupAlpha = frame.Alpha;
            element.BlocksRaycasts = frame.Blocks;
            out.push_back(element);
        }
    }
    for (int i = 0; i < t.ChildCount(); ++i) {
        Visit(t.GetChild(i), frame, canvas, false, out);
    }
}

float Cross(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside a convex quad (either winding), edges included.
bool InsideQuad(const std::array<Vector2, 4>& q, Vector2 p) {
    bool anyNegative = false;
    bool anyPositive = false;
    for (size_t i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        anyNegative = anyNegative || c < 0.0f;
        anyPositive = anyPositive || c > 0.0f;
    }
    bool degenerate = Cross(q[0], q[1], q[2]) == 0.0f && Cross(q[0], q[2], q[3]) == 0.0f;
    return !degenerate && !(anyNegative && anyPositive);
}

} // namespace

const std::vector<UiElement>& CanvasLayout::Build() {
    _elements.clear();
    _canvases.clear();
    for (Canvas* canvas : Canvas::All()) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) {
            _canvases.push_back(canvas);
        }
    }
    auto drawsBefore = [](const Canvas* a, const Canvas* b) {
        bool aOverlay = a->RenderMode() == RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b->RenderMode() == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) {
            return !aOverlay;
        }
        return a->SortingOrder() < b->SortingOrder();
    };
    // A stable insertion sort: there are a handful of canvases, and std::stable_sort would take a
    // buffer from the heap every frame.
    for (size_t i = 1; i < _canvases.size(); ++i) {
        Canvas* canvas = _canvases[i];
        size_t j = i;
        for (; j > 0 && drawsBefore(canvas, _canvases[j - 1]); --j) {
            _canvases[j] = _canvases[j - 1];
        }
        _canvases[j] = canvas;
    }
    for (Canvas* canvas : _canvases) {
        canvas->Sync();
        const Transform& t = canvas->transform();
        Frame root;
        root.Matrix = t.Parent() != nullptr ? t.Parent()->LocalToWorldMatrix() : glm::mat4(1.0f);
        Visit(t, root, *canvas, true, _elements);
    }
    return _elements;
}

const UiElement* CanvasLayout::HitTest(Vector2 screenPoint) {
    for (size_t i = _elements.size(); i-- > 0;) {
        const UiElement& element = _elements[i];
        if (element.BlocksRaycasts && element.Target->RaycastTarget() &&
            InsideQuad(element.Corners, screenPoint)) {
            return &element;
        }
    }
    return nullptr;
}

} // namespace engine::ui
