/*
 * Advances the scaled and unscaled clocks together from one real delta; a negative delta counts as
 * 0, but the frame is still counted.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(double unscaledDelta) {
    if (unscaledDelta < 0.0) {
        unscaledDelta = 0.0;
    }
    _unscaledDeltaTime = static_cast<float>(unscaledDelta);
    _deltaTime = static_cast<float>(unscaledDelta * _timeScale);
    _unscaledTime += unscaledDelta;
    _time += unscaledDelta * _timeScale;
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _time = 0.0;
    _unscaledTime = 0.0;
    _timeScale = 1.0f;
    _frameCount = 0;
}

} // namespace engine
