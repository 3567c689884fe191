#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/MouseTouchSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A town-sized frame for the pointer step: `panels` world panels of a background, a label and a
// button each, and as many pickable shapes, with the mouse held down over the town.
void BuildTown(int panels) {
    Screen::SetSize(1080, 1920);
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPositionAndRotation({10, 30, -20}, Euler(50, 0, 0));
    cameraObject.AddComponent<Camera>().SetMainTag(true);
    Transform& canvas = GameObject::Create("Canvas").AddComponent<Canvas>().transform();
    for (int i = 0; i < panels; ++i) {
        GameObject& shape = GameObject::Create("Building");
        shape.transform().SetPosition({static_cast<float>(i % 20) * 2.0f, 0, static_cast<float>(i / 20) * 2.0f});
        shape.AddComponent<MeshShape>();

        GameObject& panel = GameObject::Create("Panel");
        panel.transform().SetParent(&canvas, false);
        RectTransform& rect = panel.AddComponent<RectTransform>();
        rect.SetAnchoredPosition({static_cast<float>(i % 10) * 100.0f - 500.0f, static_cast<float>(i / 10) * 40.0f});
        panel.AddComponent<CanvasGroup>();
        panel.AddComponent<Image>();
        GameObject& label = GameObject::Create("Label");
        label.transform().SetParent(&panel.transform(), false);
        label.AddComponent<Text>().SetText("12/40");
        GameObject& button = GameObject::Create("Show");
        button.transform().SetParent(&panel.transform(), false);
        button.AddComponent<Image>();
        button.AddComponent<Button>();
    }
}

void BM_PointerStep(benchmark::State& state) {
    FrameLoop::Reset();
    BuildTown(static_cast<int>(state.range(0)));
    MouseTouchSource mouse;
    Input::SetSource(&mouse);
    mouse.SetMousePosition({540, 300});
    mouse.SetButton(0, true);
    EventSystem& events = EventSystem::Instance();
    for (auto _ : state) {
        Input::Update();
        events.OnPointerEvents();
    }
    Input::Reset();
    FrameLoop::Reset();
}
BENCHMARK(BM_PointerStep)->Arg(100)->Arg(400);

} // namespace
