#pragma once

#include <cstdint>

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Registry.h"

namespace engine {

// A short burst of particles over the UI. Play records the burst; a front-end draws it for
// Duration seconds of unscaled time from the last play.
class UiParticleEffect : public Component {
public:
    UiParticleEffect() = default;
    UiParticleEffect(const UiParticleEffect& other) = default;
    ~UiParticleEffect() override { Registry<UiParticleEffect>::Remove(this); }

    // Every effect that has woken and still exists, in the order they woke.
    static const std::vector<UiParticleEffect*>& All() { return Registry<UiParticleEffect>::All(); }

    void Play();
    void Stop() { _stopped = true; }
    bool IsPlaying() const;
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    int64_t PlayCount() const { return _playCount; }
    // Unscaled time of the last play.
    double LastPlayedAt() const { return _lastPlayedAt; }

protected:
    void Awake() override { Registry<UiParticleEffect>::Add(this); }

private:
    float _duration = 1.0f;
    int64_t _playCount = 0;
    double _lastPlayedAt = 0.0;
    bool _stopped = true;
};

} // namespace engine
