// No scene file: a town of world panels and shapes built in code (BuildTown below).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/support/AllocationCounter.h"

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
#include "engine/ui/CanvasLayout.h"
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
        shape.transform().SetPosition(
            {static_cast<float>(i % 20) * 2.0f, 0, static_cast<float>(i / 20) * 2.0f});
        shape.AddComponent<MeshShape>();

        GameObject& panel = GameObject::Create("Panel");
        panel.transform().SetParent(&canvas, false);
        RectTransform& rect = panel.AddComponent<RectTransform>();
        rect.SetAnchoredPosition(
            {static_cast<float>(i % 10) * 100.0f - 500.0f, static_cast<float>(i / 10) * 40.0f});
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

// The pointer step with its layout on a canvas of 300 elements (100 panels of three graphics) and
// 100 pickable shapes behind it, as a share of a 60 Hz frame (the budget is 0.5%), with the
// allocations per frame (the budget is none).
void BM_PointerStepShareOfFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    FrameLoop::Reset();
    BuildTown(100);
    MouseTouchSource mouse;
    Input::SetSource(&mouse);
    mouse.SetMousePosition({540, 300});
    mouse.SetButton(0, true);
    EventSystem& events = EventSystem::Instance();
    Input::Update();
    events.OnPointerEvents(); // the press; the measured frames hold the button down
    const int64_t before = benchsupport::Allocations();
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        Input::Update();
        events.OnPointerEvents();
        spent += Clock::now() - start;
    }
    // Read before the counters are written: their map allocates too.
    const int64_t allocated = benchsupport::Allocations() - before;
    const double frames = static_cast<double>(state.iterations());
    const double perFrame = std::chrono::duration<double>(spent).count() / frames;
    state.counters["allocations/frame"] = static_cast<double>(allocated) / frames;
    state.counters["elements"] = static_cast<double>(ui::CanvasLayout::Elements().size());
    state.counters["share_of_frame_%"] = perFrame / (1.0 / 60.0) * 100.0;
    state.counters["ratio_to_budget"] = perFrame / (0.005 / 60.0);
    Input::Reset();
    FrameLoop::Reset();
}
BENCHMARK(BM_PointerStepShareOfFrame);

} // namespace
