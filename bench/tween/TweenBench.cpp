// No scene: the tween runner on its own.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/tween/Tweens.h"

using namespace engine::tween;

// One tween step over many running endless tweens: the steady-state cost of a frame.
static void BM_TweenPass(benchmark::State& state) {
    auto& manager = TweenManager::Instance();
    manager.Reset();
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (auto& value : values) {
        To(0.0f, 1.0f, 0.7f, [&value](float v) { value = v; })
            .SetLoops(Tween::InfiniteLoops, LoopType::Yoyo)
            .SetEase(Ease::OutBack);
    }
    for (auto _ : state) {
        manager.Advance(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    manager.Reset();
}
BENCHMARK(BM_TweenPass)->Arg(16)->Arg(256)->Arg(4096);

// Making and finishing short tweens, as presses and fades do.
static void BM_TweenChurn(benchmark::State& state) {
    auto& manager = TweenManager::Instance();
    manager.Reset();
    float value = 0.0f;
    for (auto _ : state) {
        To(0.0f, 1.0f, 0.0f, [&value](float v) { value = v; });
        manager.Advance(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(value);
    }
    manager.Reset();
}
BENCHMARK(BM_TweenChurn);
