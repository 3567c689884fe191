// The engine's own components in scene files: presentation, UI kit and a popup's buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshShape.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/scenefile/TestTypes.h"
#include "tests/support/TempDir.h"

namespace sf = engine::scenefile;
namespace ui = engine::ui;
using engine::GameObject;

namespace {

// Writes one scene file that uses the engine's components, loads it through the registry and wakes
// it. Each test then starts from a live scene and finds its objects by index.
class EngineComponentsTest : public testing::Test {
protected:
    void SetUp() override {
        // The frame loop and the scene manager are shared by the whole process, so they are reset
        // before and after each test to keep one test's objects out of the next.
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
        // Types have to be registered before the load, which looks up every "type" in the registry
        // and fails on an unknown one.
        sf::RegisterEngineComponents(registry);
        fixture::RegisterAll(registry);
        // Clips are found by name and not by file path: "Click" gives the fixture's clip and
        // another name gives null. The function captures the fixture, so it may not be called
        // after the fixture is gone.
        registry.RegisterNamedObjects<engine::AudioClip>(
            [this](std::string_view name) { return name == clip->Name() ? clip.get() : nullptr; });
        sf::SceneFiles::Install(registry);
        std::filesystem::path file = dir.Path() / "Ui.json";
        std::ofstream(file) << R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 2},
             {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
           "children": [
             {"name": "Popup", "components": [
                {"type": "Image", "color": [0, 0, 0, 0.5], "fillAmount": 0.25, "imageType": 1},
                {"type": "RectTransform", "sizeDelta": [300, 200], "anchoredPosition": [10, 20]},
                {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": false},
                {"type": "Popup"}],
              "children": [
                {"name": "Close", "components": [
                   {"type": "Button", "onClick": [{"target": "Canvas/Popup", "method": "Hide"}]},
                   {"type": "Text", "text": "Close", "fontSize": 30, "alignment": 4}]},
                {"name": "Music", "components": [{"type": "Toggle", "isOn": true, "interactable": false}]}]}]},
          {"name": "Ground", "components": [{"type": "MeshShape", "shape": 3, "size": [10, 0.1, 10], "color": [0.2, 0.6, 0.2]}]},
          {"name": "Main Camera", "components": [{"type": "Camera", "main": true, "fieldOfView": 50}]},
          {"name": "Route", "components": [{"type": "LineRenderer", "startWidth": 0.3, "positions": [[0, 0, 0], [1, 0, 2]]}]},
          {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Click", "volume": 0.5, "loop": true}]}
        ]})";
        sf::SceneFile::Load(engine::SceneManager::GetActiveScene(), file, registry, dir.Path());
        // Loading leaves components asleep; they are woken here, once all objects and the
        // references between them exist.
        engine::SceneManager::GetActiveScene().WakeAll();
    }
    void TearDown() override {
        // Installing is global while the registry belongs to this fixture, so it is undone before
        // the fixture goes away.
        sf::SceneFiles::Uninstall();
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
    }
    // Objects are listed in file order with each parent before its children: 0 Canvas, 1 Popup, 2
    // Close, 3 Music, 4 Ground, 5 Main Camera, 6 Route, 7 Speaker. Adding an object to the file
    // shifts the indexes after it.
    GameObject& Object(size_t index) { return *engine::SceneManager::GetActiveScene().Objects().at(index); }

    // Silence is enough, since the tests compare only the clip's identity. Declared before the
    // registry, the clip is destroyed after it.
    std::shared_ptr<engine::AudioClip> clip =
        engine::AudioClip::Create("Click", std::vector<float>(441, 0.0f), 44100);
    sf::ComponentRegistry registry;
    testsupport::TempDir dir;
};

TEST_F(EngineComponentsTest, UiAndPresentationFieldsLoad) {
    EXPECT_EQ(Object(0).GetComponent<ui::Canvas>()->SortingOrder(), 2);
    auto& scaler = *Object(0).GetComponent<ui::CanvasScaler>();
    EXPECT_EQ(scaler.UiScaleMode(), ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler.ReferenceResolution(), engine::Vector2(1080, 1920));

    GameObject& popup = Object(1);
    // The image comes first in the file and brings a RectTransform along. The "RectTransform"
    // entry after it must fill that one; a second would leave two sets of layout values.
    EXPECT_EQ(popup.GetComponents<ui::RectTransform>().size(), 1u)
        << "the image's companion is the one described";
    EXPECT_EQ(popup.GetComponent<ui::RectTransform>()->SizeDelta(), engine::Vector2(300, 200));
    EXPECT_EQ(popup.GetComponent<ui::RectTransform>()->AnchoredPosition(), engine::Vector2(10, 20));
    auto& image = *popup.GetComponent<ui::Image>();
    EXPECT_EQ(image.Color(), engine::Color(0, 0, 0, 0.5f));
    EXPECT_EQ(image.FillAmount(), 0.25f);
    // Enumerations can be given as numbers: here imageType 1 is Filled, and further down alignment
    // 4 is MiddleCenter and shape 3 is Plane.
    EXPECT_EQ(image.Type(), ui::Image::ImageType::Filled);
    EXPECT_EQ(popup.GetComponent<ui::CanvasGroup>()->Alpha(), 0.0f);
    EXPECT_FALSE(popup.GetComponent<ui::CanvasGroup>()->BlocksRaycasts());
    auto& text = *Object(2).GetComponent<ui::Text>();
    EXPECT_EQ(text.GetText(), "Close");
    EXPECT_EQ(text.FontSize(), 30);
    EXPECT_EQ(text.Alignment(), ui::TextAnchor::MiddleCenter);
    auto& toggle = *Object(3).GetComponent<ui::Toggle>();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_FALSE(toggle.Interactable());

    auto& shape = *Object(4).GetComponent<engine::MeshShape>();
    EXPECT_EQ(shape.Shape(), engine::ShapeKind::Plane);
    // An exact comparison works because 0.1 in the file becomes the same float as the literal
    // 0.1f.
    EXPECT_EQ(shape.Size(), engine::Vector3(10, 0.1f, 10));
    // The file gives three colour parts, and the missing alpha becomes 1.
    EXPECT_EQ(shape.Color(), engine::Color(0.2f, 0.6f, 0.2f, 1.0f));
    auto& camera = *Object(5).GetComponent<engine::Camera>();
    EXPECT_TRUE(camera.MainTag());
    EXPECT_EQ(camera.FieldOfView(), 50.0f);
    auto& line = *Object(6).GetComponent<engine::LineRenderer>();
    EXPECT_EQ(line.StartWidth(), 0.3f);
    EXPECT_EQ(line.Positions(), (std::vector<engine::Vector3>{{0, 0, 0}, {1, 0, 2}}));
    auto& source = *Object(7).GetComponent<engine::AudioSource>();
    EXPECT_EQ(source.Clip().get(), clip.get()) << "a clip by its name";
    EXPECT_EQ(source.Volume(), 0.5f);
    EXPECT_TRUE(source.Loop());
    // The file has no pitch, so the component keeps its default.
    EXPECT_EQ(source.Pitch(), 1.0f);
}

TEST_F(EngineComponentsTest, APopupsButtonCallsItsPopupAlsoInACopy) {
    auto& popup = *Object(1).GetComponent<fixture::Popup>();
    // The file's call names no component; loading finds the one on Canvas/Popup that has a Hide
    // method.
    Object(2).GetComponent<ui::Button>()->OnClick.Invoke();
    EXPECT_EQ(popup.Hidden, 1);

    // A reference that points inside the copied tree must lead to the copy's own popup. If the
    // copied button kept its old target, the original would count 2 and the copy 0. The copy reads
    // 1 although the original already stood at 1, so the count itself is not carried over.
    GameObject& copy = engine::Instantiate(Object(1), &Object(0).transform());
    copy.transform().GetChild(0).gameObject().GetComponent<ui::Button>()->OnClick.Invoke();
    EXPECT_EQ(copy.GetComponent<fixture::Popup>()->Hidden, 1);
    EXPECT_EQ(popup.Hidden, 1);
    EXPECT_EQ(copy.GetComponent<ui::RectTransform>()->SizeDelta(), engine::Vector2(300, 200));
    // The dump turns the target back into a path and also writes the component that loading
    // picked, which the file had left out.
    EXPECT_EQ(registry.Dump(*Object(2).GetComponent<ui::Button>())["onClick"].dump(),
              R"([{"target":"Canvas/Popup","component":"Popup","method":"Hide"}])");
}

} // namespace
