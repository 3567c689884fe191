#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioVoices.h"

namespace engine {

// The process-wide voice table and its backend. Until the application chooses a backend the null
// one is used, so sources behave honestly in tests and headless runs. The table is moved on once per
// frame from the frame loop (a frame system hooked at input time, right after the clock advances).
class AudioSystem {
public:
    static AudioVoices& Voices();
    static AudioBackend& Backend();
    // Replaces the backend (nullptr: the null backend). Voices keep playing in the new one.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // What the frame system does each frame; tests without a frame loop may call it directly.
    static void Update(double unscaledSeconds);
    // Stops every voice and goes back to the null backend, closing a device (tests, and the
    // application before it exits).
    static void Reset();
};

} // namespace engine
