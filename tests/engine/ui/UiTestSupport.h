/*
 * Shared base for the UI tests: a fixture that puts the engine into a known state, helpers that
 * build canvases, rectangles and images, and a component that records pointer events as text.
 * MakeImage builds on MakeRect, which needs a parent such as the transform of a MakeCanvas result.
 * Engine state is global, so the fixture resets it both before and after each test.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// A fresh engine, a square 1000 x 1000 screen, no input.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::Input::Reset();
        engine::ui::EventSystem::Instance().Reset();
        engine::Screen::SetSize(1000, 1000);
    }
    // Also restores the screen, so that tests outside this fixture do not inherit its size. A
    // derived fixture that overrides this must call it, as its own cleanup does not replace these
    // resets.
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::Input::Reset();
        engine::ui::EventSystem::Instance().Reset();
        engine::Screen::Reset();
    }
    // Each frame advances 0.1 seconds, so a tween of 0.2 seconds is over after Frames(3). Tests
    // also run a frame to let a Destroy take effect.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::FrameLoop::RunFrame(0.1);
        }
    }
};

// Without a scaler, one canvas unit is one pixel.
inline engine::ui::Canvas& MakeCanvas(const std::string& name = "Canvas") {
    return engine::GameObject::Create(name).AddComponent<engine::ui::Canvas>();
}

// A rectangle under `parent` whose pivot sits at a point of the parent's bottom-left corner.
inline engine::ui::RectTransform& MakeRect(const std::string& name, engine::Transform& parent,
                                           engine::Vector2 centre, engine::Vector2 size) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetParent(&parent, false);
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    // Both anchors on one point make sizeDelta the full size. With the default middle pivot,
    // centre (100, 100) and size (50, 50) cover 75 to 125; a caller that changes the pivot
    // afterwards must place the rectangle again.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return rect;
}

inline engine::ui::Image& MakeImage(const std::string& name, engine::Transform& parent,
                                    engine::Vector2 centre, engine::Vector2 size) {
    return MakeRect(name, parent, centre, size).gameObject().AddComponent<engine::ui::Image>();
}

// Writes every pointer event it gets as "<object>:<event>".
class Probe : public engine::Component,
              public engine::ui::IPointerDownHandler,
              public engine::ui::IPointerUpHandler,
              public engine::ui::IPointerClickHandler,
              public engine::ui::IPointerEnterHandler,
              public engine::ui::IPointerExitHandler {
public:
    // The journal is not owned and must outlive the probe. Several probes can share one, which
    // then shows the order of events across objects.
    explicit Probe(std::vector<std::string>* journal) : _journal(journal) {}

    // The pressed object named by the last click.
    engine::GameObject* PressAtClick = nullptr;

    void OnPointerDown(engine::ui::PointerEventData& data) override { Note("Down", data); }
    void OnPointerUp(engine::ui::PointerEventData& data) override { Note("Up", data); }
    void OnPointerClick(engine::ui::PointerEventData& data) override {
        Note("Click", data);
        PressAtClick = data.PointerPress;
    }
    void OnPointerEnter(engine::ui::PointerEventData& data) override { Note("Enter", data); }
    void OnPointerExit(engine::ui::PointerEventData& data) override { Note("Exit", data); }

private:
    void Note(const char* what, engine::ui::PointerEventData& data) {
        (void)data;
        _journal->push_back(gameObject().Name() + ":" + what);
    }
    std::vector<std::string>* _journal;
};

// The separator is left out while the text is still empty, so an empty list gives an empty string
// and there is no leading space.
inline std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : " ") + item;
    }
    return text;
}

} // namespace uitest
