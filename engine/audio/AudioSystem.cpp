#include "engine/audio/AudioSystem.h"

#include "engine/core/FrameSystem.h"
#include "engine/core/Time.h"

namespace engine {

void NullAudioBackend::Update(AudioVoices& voices, double unscaledSeconds) {
    voices.Advance(unscaledSeconds);
}

namespace {
class AudioFrameSystem : public FrameSystem {
public:
    void OnInput() override { AudioSystem::Update(Time::UnscaledDeltaTime()); }
};

struct State {
    // Declared first so it outlives the backend, whose device thread mixes from it.
    AudioVoices Voices;
    std::unique_ptr<AudioBackend> Backend = std::make_unique<NullAudioBackend>();
    AudioFrameSystem FrameHook;

    State() { FrameSystems::Register(&FrameHook); }
};

// Never destroyed: sources in scenes torn down during exit may still stop their voices. The
// application closes a device with AudioSystem::Reset() before it exits.
State& TheState() {
    static State* state = new State;
    return *state;
}
} // namespace

AudioVoices& AudioSystem::Voices() {
    return TheState().Voices;
}

AudioBackend& AudioSystem::Backend() {
    return *TheState().Backend;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    State& state = TheState();
    state.Backend.reset(); // a device closes before its replacement opens
    state.Backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::Update(double unscaledSeconds) {
    State& state = TheState();
    state.Backend->Update(state.Voices, unscaledSeconds);
}

void AudioSystem::Reset() {
    SetBackend(nullptr);
    Voices().StopAll();
}

} // namespace engine
