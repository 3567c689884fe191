// The game's work in a frame of the real town, content/scenes/City.json read from the source tree
// (CityFrame/1), and of a town ten times its size that scripts/town/make_city.py --size 10 writes
// into the build folder (CityFrame/10): opened headless as the game opens it, a new player who
// leaves it alone, nothing drawn. %60Hz is the share of a 60 Hz frame; allocations are counted
// after a minute of play. CityHeadless runs 60,000 frames of City.json as `--headless --frames
// 60000` does, and x_real_time is the game time played over the wall time it took.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SceneContext.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/Truck.h"
#include "tests/support/SceneHarness.h"

namespace {

constexpr double Step = 1.0 / 60.0;

std::filesystem::path SceneOf(int64_t size) {
    return size == 1 ? std::filesystem::path(STONEQUAY_CONTENT_DIR) / "scenes" / "City.json"
                     : std::filesystem::path(STONEQUAY_BIG_CITY);
}

bool OpenTown(testsupport::SceneHarness& harness, int64_t size) {
    harness.SetContentRoot(STONEQUAY_CONTENT_DIR);
    return harness.OpenFile(SceneOf(size));
}

engine::di::Container* TownContainer(const testsupport::SceneHarness& harness) {
    engine::GameObject* level = harness.Find("Level");
    auto* context = level != nullptr ? level->GetComponent<engine::di::SceneContext>() : nullptr;
    return context != nullptr ? context->GetContainer() : nullptr;
}

// Every truck's trip, to tell the frames in which one starts, changes leg or ends (they may
// allocate: a path, a wait, a sound) from the steady ones: a truck changes its target or state,
// or starts to drive from a standstill.
class Fleet {
public:
    explicit Fleet(const engine::Scene& scene) {
        for (const auto& object : scene.Objects()) {
            if (Truck* truck = object->GetComponent<Truck>()) {
                _trucks.push_back({truck, StateOf(*truck)});
            }
        }
    }
    // True when a trip event happened since the last call.
    bool Moved() {
        bool moved = false;
        for (Tracked& tracked : _trucks) {
            const State now = StateOf(*tracked.Vehicle);
            const bool driving = now.Position != tracked.Last.Position;
            moved = moved || now.Flags != tracked.Last.Flags || now.Target != tracked.Last.Target ||
                    (driving && !tracked.Driving);
            tracked.Driving = driving;
            tracked.Last = now;
        }
        return moved;
    }

private:
    struct State {
        int Flags = 0;
        const ConstructionObject* Target = nullptr;
        engine::Vector3 Position{0.0f};
    };
    struct Tracked {
        Truck* Vehicle = nullptr;
        State Last;
        bool Driving = false;
    };
    static State StateOf(const Truck& truck) {
        return {(truck.Available() ? 1 : 0) | (truck.IsActive() ? 2 : 0) | (truck.HasResource() ? 4 : 0),
                truck.CurrentTarget(), truck.transform().Position()};
    }
    std::vector<Tracked> _trucks;
};

void CityFrame(benchmark::State& state) {
    testsupport::SceneHarness harness(1, Step);
    if (!OpenTown(harness, state.range(0))) {
        state.SkipWithError("the town did not open");
        return;
    }
    harness.Seconds(60.0); // started, trucks on their way, panels filled
    Fleet fleet(harness.ActiveScene());
    const int64_t before = benchsupport::Allocations();
    int64_t quietFrames = 0;
    int64_t steadyFrames = 0;
    int64_t steadyAllocations = 0;
    for (auto _ : state) {
        const int64_t frameStart = benchsupport::Allocations();
        engine::FrameLoop::RunFrame(Step);
        const int64_t made = benchsupport::Allocations() - frameStart;
        quietFrames += made == 0 ? 1 : 0;
        if (!fleet.Moved()) {
            ++steadyFrames;
            steadyAllocations += made;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    const int64_t allocations = benchsupport::Allocations() - before;
    state.counters["allocations/frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocation-free frames %"] = 100.0 * static_cast<double>(quietFrames) / frames;
    // Allocations come with the events of a trip (its start, a leg's path, its end); frames in
    // which no truck changes its trip state should allocate nothing.
    state.counters["steady frames %"] = 100.0 * static_cast<double>(steadyFrames) / frames;
    state.counters["allocations in steady frames"] = static_cast<double>(steadyAllocations);
    if (engine::di::Container* container = TownContainer(harness)) {
        // Shows the town did play while it was measured.
        state.counters["coins"] = static_cast<double>(container->Resolve<CoinsController>().Coins().Value());
        state.counters["population"] =
            static_cast<double>(container->Resolve<PopulationController>().Population().Value());
    }
    // Seconds per frame over the 60 Hz budget, as a percentage.
    state.counters["%60Hz"] = benchmark::Counter(Step / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}
BENCHMARK(CityFrame)->ArgName("size")->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void CityHeadless(benchmark::State& state) {
    constexpr int64_t Frames = 60000;
    double played = 0.0;
    double took = 0.0;
    for (auto _ : state) {
        testsupport::SceneHarness harness(1, Step);
        if (!OpenTown(harness, 1)) {
            state.SkipWithError("the town did not open");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        for (int64_t frame = 0; frame < Frames; ++frame) {
            engine::FrameLoop::RunFrame(Step);
        }
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(seconds.count());
        played += static_cast<double>(Frames) * Step;
        took += seconds.count();
    }
    state.counters["x_real_time"] = played / took;
}
BENCHMARK(CityHeadless)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
