#include "bench/frame/FrameBench.h"

#include "engine/core/Routine.h"

namespace {

// One frame with N updating components.
void BM_FrameWithComponents(benchmark::State& state) {
    framebench::BuildScene(static_cast<int>(state.range(0)));
    framebench::RunFrames(state);
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000);

class Waiter : public engine::Component {
public:
    engine::Routine Wait() {
        while (true) {
            co_await engine::WaitForSeconds(1000.0f);
        }
    }
};

// One frame with N updating components and N routines that wait (tested every frame, none due).
void BM_FrameWithComponentsAndWaitingRoutines(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    framebench::BuildScene(count);
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    for (int i = 0; i < count; ++i) {
        auto& waiter = scene.CreateGameObject("Waiter").AddComponent<Waiter>();
        waiter.StartRoutine(waiter.Wait());
    }
    framebench::RunFrames(state);
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_FrameWithComponentsAndWaitingRoutines)->Arg(10000);

} // namespace
