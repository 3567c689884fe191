/*
 * Fills a scene in code with a camera, a few solid shapes, a route line and a panel of user
 * interface. The small helpers each create one object with its components and return a reference,
 * which Build uses to refine settings or to parent further objects. Once everything exists, Build
 * hands the title and the hint group to DemoPanel and connects the button to it. From then on,
 * clicks alone drive the changes made here.
 */
#include "engine/draw/DemoScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshShape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::draw {

namespace {

// The panel's behaviour: the button counts clicks in the title and shows or hides the hint.
class DemoPanel : public Component {
public:
    Ref<ui::Text> TitleText;
    Ref<ui::CanvasGroup> HintGroup;

    void OnBuild() {
        // The click is counted even when a reference is empty; the first one turns the title into
        // "Stonequay: 1".
        ++_clicks;
        if (TitleText) {
            TitleText->SetText(Log::Format("Stonequay: {0}", _clicks));
        }
        if (HintGroup) {
            // Any alpha above 0 goes to 0 and otherwise it becomes 1, so the hint, built at 0,
            // appears on the first click and disappears on the second.
            HintGroup->SetAlpha(HintGroup->Alpha() > 0.0f ? 0.0f : 1.0f);
        }
    }

private:
    int _clicks = 0;
};

GameObject& Shape(Scene& scene, const std::string& name, ShapeKind kind, Vector3 position, Vector3 size,
                  Color color) {
    GameObject& object = GameObject::Create(name, scene);
    object.transform().SetPosition(position);
    auto& shape = object.AddComponent<MeshShape>();
    shape.SetShape(kind);
    shape.SetSize(size);
    shape.SetColor(color);
    return object;
}

ui::RectTransform& Rect(Scene& scene, const std::string& name, Transform& parent, Vector2 anchor,
                        Vector2 pivot, Vector2 size, Vector2 position) {
    GameObject& object = GameObject::Create(name, scene);
    object.transform().SetParent(&parent, false);
    auto& rect = object.AddComponent<ui::RectTransform>();
    // Both anchors share one point, so the rectangle does not stretch with its parent and the size
    // delta is its whole size.
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

ui::Image& Image(Scene& scene, const std::string& name, Transform& parent, Vector2 anchor, Vector2 pivot,
                 Vector2 size, Vector2 position, Color color) {
    auto& image =
        Rect(scene, name, parent, anchor, pivot, size, position).gameObject().AddComponent<ui::Image>();
    image.SetColor(color);
    return image;
}

ui::Text& Label(Scene& scene, const std::string& name, Transform& parent, Vector2 anchor, Vector2 pivot,
                Vector2 size, Vector2 position, const std::string& text, int32_t fontSize, Color color,
                ui::TextAnchor alignment) {
    auto& label =
        Rect(scene, name, parent, anchor, pivot, size, position).gameObject().AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // A label must not catch the pointer: BuildLabel lies over the button, whose image should
    // receive the click.
    label.SetRaycastTarget(false);
    return label;
}

} // namespace

// Nothing looks for objects from an earlier call, so building twice in one scene duplicates
// everything, including the camera with the main tag.
void DemoScene::Build(Scene& scene) {
    GameObject& cameraObject = GameObject::Create("Main Camera", scene);
    cameraObject.transform().SetPosition({0.0f, 10.0f, -15.0f});
    // From (0, 10, -15) to (0, 0, 3) the view falls 10 over a distance of 18, about 29 degrees;
    // moving the camera without changing the pitch shifts that target.
    cameraObject.transform().SetRotation(Euler(CameraPitch, 0.0f, 0.0f)); // looking at (0, 0, 3)
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetMainTag(true);
    camera.SetFieldOfView(60.0f);
    camera.SetBackgroundColor(Sky);

    Shape(scene, "Ground", ShapeKind::Plane, {0, 0, 0}, {80, 1, 80}, Ground)
        .GetComponent<MeshShape>()
        ->SetPickable(false);
    // The road lies 0.01 above the ground, since two planes at the same height would flicker
    // against each other.
    Shape(scene, "Road", ShapeKind::Plane, {0, 0.01f, -1}, {24, 1, 2}, Road)
        .GetComponent<MeshShape>()
        ->SetPickable(false);
    // For the houses, tower and tree, y is half the height, such as 1.5 for the BlueHouse of
    // height 3, so each rests on the ground at 0.
    Shape(scene, "RedHouse", ShapeKind::Box, {-3, 1, 2}, {2, 2, 2}, RedHouse);
    Shape(scene, "BlueHouse", ShapeKind::Box, {3.5f, 1.5f, 4}, {2, 3, 2}, BlueHouse);
    Shape(scene, "Tower", ShapeKind::Cylinder, {0, 2, 9}, {1.5f, 4, 1.5f}, Tower);
    Shape(scene, "Tree", ShapeKind::Sphere, {-2.5f, 1.2f, -4}, {2, 2.4f, 2}, Tree);

    auto& route = GameObject::Create("Route", scene).AddComponent<LineRenderer>();
    // The line starts and ends half a unit before the houses: RedHouse's front is at z = 2 - 1 = 1
    // and the line starts at 0.5, BlueHouse's is at 3 and it ends at 2.5. The middle point is on
    // the road's centre line, z = -1.
    route.SetPositions({{-3, 0.1f, 0.5f}, {0, 0.1f, -1}, {3.5f, 0.1f, 2.5f}});
    route.SetStartWidth(0.3f);
    route.SetEndWidth(0.3f);
    route.Material().SetColor(Route);

    GameObject& canvasObject = GameObject::Create("Canvas", scene);
    canvasObject.AddComponent<ui::Canvas>();
    auto& scaler = canvasObject.AddComponent<ui::CanvasScaler>();
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.0f);
    Transform& canvas = canvasObject.transform();

    // The panel is 900 x 300 at the top of the screen; the rest is placed from its corners.
    ui::Image& panel = Image(scene, "Panel", canvas, {0.5f, 1}, {0.5f, 1}, {900, 300}, {0, -60}, Panel);
    Transform& p = panel.transform();
    // Measured up from the panel's bottom edge, the title covers 190 to 280, the hint 105 to 175
    // and the bar 24 to 60, so the three rows do not overlap. The button spans 630 to 870 across,
    // to the right of the title and hint.
    ui::Text& title = Label(scene, "Title", p, {0, 1}, {0, 1}, {520, 90}, {30, -20}, "Stonequay", 56, Title,
                            ui::TextAnchor::MiddleLeft);
    ui::Image& button = Image(scene, "Build", p, {1, 0.5f}, {1, 0.5f}, {240, 100}, {-30, 0}, Button);
    auto& buildButton = button.gameObject().AddComponent<ui::Button>();
    Label(scene, "BuildLabel", button.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 90}, {0, 0}, "Build", 44,
          DemoScene::Panel, ui::TextAnchor::MiddleCenter);
    ui::Image& bar = Image(scene, "Bar", p, {0, 0}, {0, 0}, {600, 36}, {30, 24}, BarBack);
    // The fill has the bar's size and corner, so its fill amount reads directly as a share of the
    // bar: 0.5 would cover 300 of the 600 units.
    ui::Image& fill = Image(scene, "BarFill", bar.transform(), {0, 0}, {0, 0}, {600, 36}, {0, 0}, BarFill);
    fill.SetType(ui::Image::ImageType::Filled);
    fill.SetFillAmount(BarAmount);
    fill.SetRaycastTarget(false);

    ui::RectTransform& hint = Rect(scene, "Hint", p, {0, 0.5f}, {0, 0.5f}, {400, 70}, {30, -10});
    auto& hintGroup = hint.gameObject().AddComponent<ui::CanvasGroup>();
    hintGroup.SetAlpha(0.0f);
    // Alpha alone hides the hint, so the group is also kept from blocking the pointer whether it
    // is shown or not.
    hintGroup.SetBlocksRaycasts(false);
    Image(scene, "HintBox", hint.transform(), {0, 0}, {0, 0}, {400, 70}, {0, 0}, Hint);

    auto& behaviour = panel.gameObject().AddComponent<DemoPanel>();
    // The title and hint group belong to their game objects, not to this function, so these
    // references remain usable after Build returns.
    behaviour.TitleText = &title;
    behaviour.HintGroup = &hintGroup;
    buildButton.OnClick.AddListener(&behaviour, &DemoPanel::OnBuild);
}

} // namespace engine::draw
