/*
 * Playing is worked out from the clock on each query, so a burst ends without any update, and
 * playing again restarts its full duration.
 */
#include "engine/render/UiParticleEffect.h"

#include "engine/core/Time.h"

namespace engine {

void UiParticleEffect::Play() {
    ++_playCount;
    _lastPlayedAt = Time::UnscaledTimeSinceStart();
    _stopped = false;
}

bool UiParticleEffect::IsPlaying() const {
    return !_stopped && Time::UnscaledTimeSinceStart() - _lastPlayedAt < static_cast<double>(_duration);
}

} // namespace engine
