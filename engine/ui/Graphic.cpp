/*
 * Looks up the RectTransform beside a graphic on every call, and throws with the object's name
 * when there is none.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Errors.h"

namespace engine::ui {

RectTransform& Graphic::rectTransform() const {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (rect == nullptr) {
        throw InvalidOperation("Graphic on '" + gameObject().Name() + "' has no RectTransform");
    }
    return *rect;
}

} // namespace engine::ui
