// The pointer step over a canvas with the construction panels of two dozen plots (PlotPanels.json,
// written from the panel template by tests/game/panels/MakeTown.py), every plot an open job and one
// finger held on a panel; then whole frames of the same town, paused (/0: the panels only follow
// their plots) and running (/1: they also refresh every 0.05 s). Each reports the allocations an
// average frame makes (the budget is none).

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
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/Scripts/Core/ConstructionObject.h"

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
// collapsed button.
Vector2 OpenTown(scenefile::ComponentRegistry& registry) {
    FrameLoop::Reset();
    Screen::SetSize(1080, 1920);
    scenefile::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    scenefile::SceneFiles::Install(registry);
    Scene& scene = SceneManager::GetActiveScene();
    const std::string root = STONEQUAY_SOURCE_DIR;
    scenefile::SceneFile::Load(scene, root + "/bench/panels/PlotPanels.json", registry, root + "/content");
    scene.WakeAll();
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
    return button != nullptr ? button->GetComponent<ui::RectTransform>()->ScreenRect().Center()
                             : Vector2{540, 960};
}

void BM_PanelsPointerStep(benchmark::State& state) {
    scenefile::ComponentRegistry registry;
    const Vector2 finger = OpenTown(registry);
    MouseTouchSource mouse;
    Input::SetSource(&mouse);
    mouse.SetMousePosition(finger);
    mouse.SetButton(0, true);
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
    scenefile::SceneFiles::Uninstall();
    FrameLoop::Reset();
}
BENCHMARK(BM_PanelsPointerStep);

void BM_PanelsFrame(benchmark::State& state) {
    scenefile::ComponentRegistry registry;
    const Vector2 finger = OpenTown(registry);
    MouseTouchSource mouse;
    Input::SetSource(&mouse);
    mouse.SetMousePosition(finger);
    mouse.SetButton(0, true);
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
    scenefile::SceneFiles::Uninstall();
    FrameLoop::Reset();
}
BENCHMARK(BM_PanelsFrame)->Arg(0)->Arg(1);

} // namespace
