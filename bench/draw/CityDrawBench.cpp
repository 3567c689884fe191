// The real town (content/scenes/City.json, opened as the game opens it, after two frames) drawn
// off-screen at the window's size (540 x 960) and the phone's (1080 x 1920), as a share of a 60 Hz
// frame, with the allocations a draw makes.
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/draw/OffscreenTarget.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneHarness.h"

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_DrawCity(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    testsupport::SceneHarness harness;
    harness.SetContentRoot(STONEQUAY_SOURCE_DIR "/content");
    engine::Screen::SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!harness.OpenScene("City")) {
        state.SkipWithError("City.json could not be opened");
        return;
    }
    harness.Frames(2);
    std::string error;
    auto target =
        engine::draw::OffscreenTarget::Create(engine::Screen::Width(), engine::Screen::Height(), error);
    if (target == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    target->Render(); // labels rendered, buffers grown
    const int64_t before = benchsupport::Allocations();
    const double cpuBefore = ThreadCpuSeconds();
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        target->Render();
        spent += Clock::now() - start;
    }
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    const int64_t allocated = benchsupport::Allocations() - before;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations/frame"] = static_cast<double>(allocated) / frames;
    state.counters["share_of_frame_%"] =
        std::chrono::duration<double>(spent).count() / frames / (1.0 / 60.0) * 100.0;
    // Processor time: the same share where the machine is shared.
    state.counters["cpu_share_of_frame_%"] = cpu / frames / (1.0 / 60.0) * 100.0;
    state.counters["triangles"] = static_cast<double>(target->Drawer().TriangleCount());
}
BENCHMARK(BM_DrawCity)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

} // namespace
