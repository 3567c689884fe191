/*
 * Keeps the list of tweens and steps it once per frame. Tweens enter through Add, are stepped in
 * list order by Advance, and leave when Compact finds them ended. Killing only marks a tween as
 * ended, and nothing is erased while a pass runs, so Advance's loop keeps its indices when
 * callbacks add or kill tweens.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/async/AsyncScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::tween {

// Keeps the frame systems from calling a destroyed manager.
TweenManager::~TweenManager() {
    FrameSystems::Unregister(this);
}

TweenManager& TweenManager::Instance() {
    // Never destroyed, so nothing runs during static destruction. The async scheduler is
    // registered first: at a scene unload it cancels that scene's waits before the tweens are
    // killed, so a task awaiting a tween is cancelled with the scene rather than resumed.
    static TweenManager* instance = [] {
        engine::async::AsyncScheduler::Instance();
        auto* manager = new TweenManager();
        FrameSystems::Register(manager);
        return manager;
    }();
    return *instance;
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) {
        return {};
    }
    tween->SetSceneHandle(FrameSystems::CurrentSceneHandle());
    _tweens.push_back(tween);
    return TweenHandle(std::move(tween));
}

void TweenManager::OnTweens() {
    Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
    // A call from inside a tween's callback is ignored; it would step tweens twice in one pass and
    // compact the list under the outer loop.
    if (_advancing) {
        return;
    }
    _advancing = true;
    // Tweens made during the pass are appended and wait for the next pass.
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Held by copy, because a callback that adds a tween can reallocate the vector.
        std::shared_ptr<Tween> tween = _tweens[i];
        try {
            tween->Advance(scaledDelta, unscaledDelta);
        } catch (const std::exception& error) {
            Log::Exception(error);
            // Killed so that it does not throw again every frame; Ended is still raised, which
            // releases awaiters.
            tween->Kill();
        } catch (...) {
            Log::Error("A tween step threw an unknown exception; the tween was killed.");
            tween->Kill();
        }
    }
    _advancing = false;
    Compact();
}

void TweenManager::OnSceneUnloading(int64_t sceneHandle) {
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        if (_tweens[i]->SceneHandle() == sceneHandle) {
            _tweens[i]->Kill();
        }
    }
    // During a pass, Advance compacts the list itself once its loop is done.
    if (!_advancing) {
        Compact();
    }
}

int32_t TweenManager::KillTarget(const void* target, bool complete) {
    // Tweens without a target carry nullptr, and a dead target's identity is nullptr too, so
    // matching it would kill unrelated tweens.
    if (target == nullptr) {
        return 0;
    }
    int32_t killed = 0;
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> tween = _tweens[i];
        // Ended tweens stay listed until the next Compact, so they are skipped and not counted.
        if (tween->IsActive() && tween->Target() == target) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int32_t TweenManager::KillAll(bool complete) {
    int32_t killed = 0;
    // Fixed up front, so tweens made by callbacks during the loop are not killed.
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> tween = _tweens[i];
        if (tween->IsActive()) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

bool TweenManager::IsTweening(const void* target) const {
    return target != nullptr && std::any_of(_tweens.begin(), _tweens.end(), [target](const auto& tween) {
               return tween->IsActive() && tween->Target() == target;
           });
}

int32_t TweenManager::ActiveCount() const {
    return static_cast<int32_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& tween) { return tween->IsActive(); }));
}

void TweenManager::Reset() {
    KillAll(false);
    if (!_advancing) {
        Compact();
    }
}

void TweenManager::Compact() {
    bool anyEnded = false;
    for (const auto& tween : _tweens) {
        if (!tween->IsActive()) {
            // Done even though the entry is erased below, since a handle may keep the tween alive
            // and with it whatever its callbacks captured.
            tween->ReleaseCallbacks();
            anyEnded = true;
        }
    }
    if (anyEnded) {
        // remove_if keeps the order of the remaining tweens, on which the rule that the later
        // tween's value stays depends.
        _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(),
                                     [](const auto& tween) { return !tween->IsActive(); }),
                      _tweens.end());
    }
}

} // namespace engine::tween
