// The engine's demo scene (engine/draw/DemoScene), built in code; CityDrawBench.cpp draws the town.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/draw/DemoScene.h"
#include "engine/draw/OffscreenTarget.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Screen.h"

namespace {

// The demo scene with a grid of extra houses, drawn off-screen at the phone's size.
void BM_DrawDemoScene(benchmark::State& state) {
    const int houses = static_cast<int>(state.range(0));
    engine::FrameLoop::Reset();
    engine::SceneManager::Reset();
    engine::Screen::Reset();
    std::string error;
    auto target =
        engine::draw::OffscreenTarget::Create(engine::Screen::Width(), engine::Screen::Height(), error);
    if (target == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::SceneManager::SetBuildList({"Demo"});
    engine::SceneManager::RegisterBuilder("Demo", [houses](engine::Scene& scene) {
        engine::draw::DemoScene::Build(scene);
        for (int i = 0; i < houses; ++i) {
            auto& object = engine::GameObject::Create("House", scene);
            // Ten houses to a row, 2.5 units apart: house 37 is column 7 of row 3, so x is 6.5 and
            // z is 19.5.
            object.transform().SetPosition(
                {static_cast<float>(i % 10) * 2.5f - 11.0f, 0.5f, 12.0f + static_cast<float>(i / 10) * 2.5f});
            object.AddComponent<engine::MeshShape>().SetColor({0.8f, 0.7f, 0.5f, 1.0f});
        }
    });
    engine::SceneManager::LoadScene(0);
    engine::SceneManager::ApplyPendingLoad();
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    target->Render(); // labels rendered, buffers grown
    // Counted from here, so what the setup and the first render allocate stays out of the average.
    const int64_t before = benchsupport::Allocations();
    for (auto _ : state) {
        target->Render();
    }
    state.counters["allocations/frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(target->Drawer().TriangleCount());
    target.reset();
    engine::FrameLoop::Reset();
    engine::SceneManager::Reset();
}
// With 0 houses the demo scene is measured alone, as the base for judging the cost of 100 more.
BENCHMARK(BM_DrawDemoScene)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
