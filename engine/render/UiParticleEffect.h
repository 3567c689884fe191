#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// A short burst of particles over the UI. Play records the burst; a front-end draws it for
// Duration seconds of unscaled time from the last play.
class UiParticleEffect : public Component {
public:
    void Play();
    void Stop() { _stopped = true; }
    bool IsPlaying() const;
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    int64_t PlayCount() const { return _playCount; }
    // Unscaled time of the last play.
    double LastPlayedAt() const { return _lastPlayedAt; }

private:
    float _duration = 1.0f;
    int64_t _playCount = 0;
    double _lastPlayedAt = 0.0;
    bool _stopped = true;
};

} // namespace engine
