#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/tween/TweenHandle.h"

namespace engine::tween {

// Runs every tween once per frame in the tween step of the frame, in the order the tweens were
// made, so of two tweens on one property the later one's value is the one that stays.
class TweenManager : public FrameSystem {
public:
    TweenManager() = default;
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The process-wide manager the tween functions use; registered with the frame loop when
    // first asked for.
    static TweenManager& Instance();

    // Takes a new tween; it belongs to the scene that is open now.
    TweenHandle Add(std::shared_ptr<Tween> tween);

    // The tween step: advances every tween by this frame's deltas (engine::Time).
    void OnTweens() override;
    // Tweens made while that scene was open are killed without completing.
    void OnSceneUnloading(int64_t sceneHandle) override;

    void Advance(float scaledDelta, float unscaledDelta);

    // Kills every running tween of the target; returns how many.
    int32_t KillTarget(const void* target, bool complete = false);
    int32_t KillAll(bool complete = false);
    bool IsTweening(const void* target) const;
    int32_t ActiveCount() const;

    // Kills everything without completing and forgets it (tests, shutdown).
    void Reset();

private:
    void Compact();

    std::vector<std::shared_ptr<Tween>> _tweens;
    bool _advancing = false;
};

} // namespace engine::tween
