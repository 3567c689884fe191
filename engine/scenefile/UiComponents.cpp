/*
 * Registers the UI component types, each with a name and a function that lists its fields to a
 * visitor. A property hands over its getter and setter together, so one list serves both a visitor
 * that writes fields out and one that reads them in. State that is not listed here does not travel
 * through the visitors. The quoted names identify the fields, so renaming one cuts it off from
 * data stored under the old name.
 */
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::scenefile {

namespace {

// A template so that the visitor gets the concrete Image or Text while the accessors come from
// their shared Graphic base.
template <class G> void VisitGraphic(FieldVisitor& v, G& graphic) {
    v.Property("color", graphic, &ui::Graphic::Color, &ui::Graphic::SetColor);
    v.Property("raycastTarget", graphic, &ui::Graphic::RaycastTarget, &ui::Graphic::SetRaycastTarget);
}

} // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
    using namespace engine::ui;
    registry.Register<RectTransform>("RectTransform", [](FieldVisitor& v, RectTransform& rect) {
        // A visitor that applies values as it goes sets anchors and pivot before size and
        // position, which keeps the rectangle's frame settled before the values measured against
        // it.
        v.Property("anchorMin", rect, &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
        v.Property("anchorMax", rect, &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
        v.Property("pivot", rect, &RectTransform::Pivot, &RectTransform::SetPivot);
        v.Property("sizeDelta", rect, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
        v.Property("anchoredPosition", rect, &RectTransform::AnchoredPosition,
                   &RectTransform::SetAnchoredPosition);
    });
    registry.Register<Canvas>("Canvas", [](FieldVisitor& v, Canvas& canvas) {
        v.Property("renderMode", canvas, &Canvas::RenderMode, &Canvas::SetRenderMode);
        v.Property("sortingOrder", canvas, &Canvas::SortingOrder, &Canvas::SetSortingOrder);
    });
    registry.Register<CanvasScaler>("CanvasScaler", [](FieldVisitor& v, CanvasScaler& scaler) {
        // The fields for every scale mode are visited whatever the current mode is, so values the
        // mode does not use survive a copy.
        v.Property("uiScaleMode", scaler, &CanvasScaler::UiScaleMode, &CanvasScaler::SetUiScaleMode);
        v.Property("referenceResolution", scaler, &CanvasScaler::ReferenceResolution,
                   &CanvasScaler::SetReferenceResolution);
        v.Property("matchWidthOrHeight", scaler, &CanvasScaler::MatchWidthOrHeight,
                   &CanvasScaler::SetMatchWidthOrHeight);
        v.Property("constantScaleFactor", scaler, &CanvasScaler::ConstantScaleFactor,
                   &CanvasScaler::SetConstantScaleFactor);
    });
    registry.Register<CanvasGroup>("CanvasGroup", [](FieldVisitor& v, CanvasGroup& group) {
        v.Property("alpha", group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
        v.Property("blocksRaycasts", group, &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
        v.Property("interactable", group, &CanvasGroup::Interactable, &CanvasGroup::SetInteractable);
    });
    registry.Register<Image>("Image", [](FieldVisitor& v, Image& image) {
        VisitGraphic(v, image);
        v.Property("sprite", image, &Image::Sprite, &Image::SetSprite);
        // The fill settings below are visited for every image type, not just a filled one, so
        // changing the type later finds them intact.
        v.Property("imageType", image, &Image::Type, &Image::SetType);
        v.Property("fillMethod", image, &Image::GetFillMethod, &Image::SetFillMethod);
        v.Property("fillOrigin", image, &Image::FillOrigin, &Image::SetFillOrigin);
        v.Property("fillAmount", image, &Image::FillAmount, &Image::SetFillAmount);
    });
    registry.Register<Text>("Text", [](FieldVisitor& v, Text& text) {
        VisitGraphic(v, text);
        v.Property("text", text, &Text::GetText, &Text::SetText);
        v.Property("fontSize", text, &Text::FontSize, &Text::SetFontSize);
        v.Property("alignment", text, &Text::Alignment, &Text::SetAlignment);
    });
    registry.Register<Button>("Button", [](FieldVisitor& v, Button& button) {
        // The accessors belong to the Selectable base, and Toggle lists the same pair under the
        // same name.
        v.Property("interactable", button, &Selectable::Interactable, &Selectable::SetInteractable);
        // The event is passed by reference as a field, with no getter or setter, so the visitor
        // works on the button's own OnClick object.
        v.Field("onClick", button.OnClick);
    });
    // Its value-changed listeners take the new value, so they are wired in code.
    registry.Register<Toggle>("Toggle", [](FieldVisitor& v, Toggle& toggle) {
        v.Property("interactable", toggle, &Selectable::Interactable, &Selectable::SetInteractable);
        // The setter without notification keeps filling in the field from firing the value-changed
        // listeners, as no user has switched the toggle.
        v.Property("isOn", toggle, &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify);
    });
}

} // namespace engine::scenefile
