#include "bench/frame/FrameBench.h"

#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"

namespace {

// Tested in every async pass; never met while the benchmark runs.
engine::async::Task<void> WaitForever(const bool* release) {
    co_await engine::async::WaitUntil([release] { return *release; });
}

// Resumed in every async pass.
engine::async::Task<void> YieldForever(const bool* release) {
    while (!*release) {
        co_await engine::async::Yield();
    }
}

// One frame with N updating components and N tasks waiting on a condition (tested every frame).
void BM_FrameWithComponentsAndWaitingTasks(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    framebench::BuildScene(count);
    bool release = false;
    for (int i = 0; i < count; ++i) {
        WaitForever(&release).Forget();
    }
    framebench::RunFrames(state);
    release = true;
    engine::FrameLoop::Reset(); // unloading the scene ends the tasks
}
BENCHMARK(BM_FrameWithComponentsAndWaitingTasks)->Arg(10000);

// One frame with N updating components and N tasks that wait one frame at a time.
void BM_FrameWithComponentsAndYieldingTasks(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    framebench::BuildScene(count);
    bool release = false;
    for (int i = 0; i < count; ++i) {
        YieldForever(&release).Forget();
    }
    framebench::RunFrames(state);
    release = true;
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_FrameWithComponentsAndYieldingTasks)->Arg(10000);

} // namespace
