#pragma once

// Shared set-up for the frame benchmarks: a scene full of small components, run at a fixed step.
// Other benchmarks in this folder add their own load (waiting tasks, tweens) to the same scene.

#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace framebench {

constexpr double Step = 1.0 / 60.0;

// A component with per-frame work that the optimiser cannot remove.
class Spinner : public engine::Component {
public:
    float Angle = 0.0f;

protected:
    void Update() override { Angle += 90.0f * 0.016f; }
};

// A fresh engine with `count` active objects, each holding one Spinner, already started.
inline void BuildScene(int count) {
    engine::FrameLoop::Reset();
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    for (int i = 0; i < count; ++i) {
        scene.CreateGameObject("Spinner").AddComponent<Spinner>();
    }
    engine::FrameLoop::RunFrame(Step); // start calls happen here, outside the measured frames
}

// Measures one frame per iteration.
inline void RunFrames(benchmark::State& state) {
    for (auto _ : state) {
        engine::FrameLoop::RunFrame(Step);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace framebench
