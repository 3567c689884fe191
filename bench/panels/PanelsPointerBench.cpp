// The pointer step over a canvas with the construction panels of two dozen plots (PlotPanels.json,
// written from the panel templates by tests/game/panels/MakeTown.py, with the panel tests' container
// and its rows, so every reward label shows), every plot an open job and one finger held on a panel;
// then whole frames of the same town, paused (/0: the panels only follow their plots) and running
// (/1: they also refresh every 0.05 s). Each reports the allocations an average frame makes (the
// budget is none). A warning while the town opens stops the benchmark.

#include <cstdio>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/MouseTouchSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Core/ConstructionObject.h"
#include "tests/game/panels/PanelsInstaller.h"
#include "tests/support/SceneHarness.h"

namespace {

using namespace engine;

constexpr double Step = 1.0 / 60.0;

GameObject* Child(GameObject& parent, const std::string& name) {
    for (int i = 0; i < parent.transform().ChildCount(); ++i) {
        GameObject& child = parent.transform().GetChild(i).gameObject();
        if (child.Name() == name) {
            return &child;
        }
    }
    return nullptr;
}

// Opens the town and every plot as a job; returns where the finger goes: the first panel's
// collapsed button. Nothing when the town did not open cleanly.
std::optional<Vector2> OpenTown(testsupport::SceneHarness& harness) {
    const std::string root = STONEQUAY_SOURCE_DIR;
    PanelsInstaller::RegisterTestTypes(harness.Registry());
    PanelsInstaller::Config() = PanelsConfig::Default();
    harness.SetContentRoot(root + "/content");
    Screen::SetSize(1080, 1920);
    if (!harness.OpenFile(root + "/bench/panels/PlotPanels.json")) {
        return std::nullopt;
    }
    Scene& scene = SceneManager::GetActiveScene();
    for (ConstructionObject* plot : FindObjectsOfType<ConstructionObject>()) {
        plot->SetInteractable(true);
    }
    FrameLoop::RunFrame(Step); // starts, first refresh
    FrameLoop::RunFrame(Step);
    GameObject* button = nullptr;
    for (const auto& object : scene.Objects()) {
        if (object->Name() == "WorldCanvas") {
            GameObject* at = object.get();
            for (const char* name : {"Sites", "Plot01Site", "Root", "Inactive", "ShowButton"}) {
                at = at != nullptr ? Child(*at, name) : nullptr;
            }
            button = at;
        }
    }
    if (harness.Log().Contains(LogLevel::Warning, "") || harness.Log().Contains(LogLevel::Error, "")) {
        for (const std::string& line : harness.LogLines()) {
            std::fprintf(stderr, "bench_panels: %s\n", line.c_str());
        }
        return std::nullopt;
    }
    return button != nullptr ? button->GetComponent<ui::RectTransform>()->ScreenRect().Center()
                             : Vector2{540, 960};
}

// Opens the town with a finger held on a plot panel's button; false (the row skipped) when the town
// did not open cleanly.
bool OpenWithFingerDown(testsupport::SceneHarness& harness, MouseTouchSource& mouse,
                        benchmark::State& state) {
    const std::optional<Vector2> opened = OpenTown(harness);
    if (!opened) {
        state.SkipWithError("the town did not open cleanly (see the log above)");
        return false;
    }
    Input::SetSource(&mouse);
    mouse.SetMousePosition(*opened);
    mouse.SetButton(0, true);
    return true;
}

void BM_PanelsPointerStep(benchmark::State& state) {
    testsupport::SceneHarness harness;
    MouseTouchSource mouse;
    if (!OpenWithFingerDown(harness, mouse, state)) {
        return;
    }
    ui::EventSystem& events = ui::EventSystem::Instance();
    Input::Update();
    events.OnPointerEvents(); // the press; the measured steps hold it
    const int64_t before = benchsupport::Allocations();
    for (auto _ : state) {
        Input::Update();
        events.OnPointerEvents();
    }
    state.counters["allocations/frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
    Input::Reset();
}
BENCHMARK(BM_PanelsPointerStep);

void BM_PanelsFrame(benchmark::State& state) {
    testsupport::SceneHarness harness;
    MouseTouchSource mouse;
    if (!OpenWithFingerDown(harness, mouse, state)) {
        return;
    }
    for (int i = 0; i < 10; ++i) {
        FrameLoop::RunFrame(Step); // warm: every panel has refreshed and been placed
    }
    if (state.range(0) == 0) {
        engine::Time::SetTimeScale(0.0f);
    }
    const int64_t before = benchsupport::Allocations();
    for (auto _ : state) {
        FrameLoop::RunFrame(Step);
    }
    state.counters["allocations/frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
    Input::Reset();
}
BENCHMARK(BM_PanelsFrame)->Arg(0)->Arg(1);

} // namespace
