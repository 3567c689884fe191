#include "engine/core/FrameLoop.h"

#include "engine/core/FrameSystem.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
template <class F> void ForEachSystem(F&& call) {
    const auto& systems = FrameSystems::All();
    for (size_t i = 0; i < systems.size(); ++i) {
        FrameSystem* system = systems[i];
        detail::Lifecycle::Guard([&] { call(*system); });
    }
}
} // namespace

void FrameLoop::RunFrame(double unscaledDelta) {
    Time::BeginFrame(unscaledDelta);

    ForEachSystem([](FrameSystem& s) { s.OnInput(); });
    ForEachSystem([](FrameSystem& s) { s.OnPointerEvents(); });

    // The scene is looked up at each step: nothing may hold it across game code.
    SceneManager::GetActiveScene().RunStarts();

    ForEachSystem([](FrameSystem& s) { s.OnAsyncPass(); });
    SceneManager::GetActiveScene().RunUpdates();
    detail::RoutineScheduler::ResumeDue();
    ForEachSystem([](FrameSystem& s) { s.OnTweens(); });

    SceneManager::GetActiveScene().RunLateUpdates();

    ForEachSystem([](FrameSystem& s) { s.OnDraw(); });

    // Loads are applied only here, after what was destroyed during the frame is gone.
    SceneManager::GetActiveScene().RemoveDestroyed();
    SceneManager::ApplyPendingLoad();
}

void FrameLoop::Reset() {
    SceneManager::Reset();
    detail::RoutineScheduler::Clear();
    Time::Reset();
}

double RealTimeClock::NextDelta() {
    auto now = std::chrono::steady_clock::now();
    if (!_started) {
        _started = true;
        _last = now;
        return 0.0;
    }
    double delta = std::chrono::duration<double>(now - _last).count();
    _last = now;
    return delta < MaxDelta ? delta : MaxDelta;
}

} // namespace engine
