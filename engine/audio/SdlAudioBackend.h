#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays the voices on an SDL audio device: 32-bit float samples, mixed in SDL's audio callback
// (the voice table's lock keeps the main thread's changes and the mix apart). With
// SDL_AUDIODRIVER=dummy it runs where no sound device exists.
class SdlAudioBackend : public AudioBackend {
public:
    // The device, or nullptr (with a warning in the log) when none can be opened.
    static std::unique_ptr<SdlAudioBackend> Open(AudioVoices& voices, int sampleRate = 44100);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool HasDevice() const override { return true; }
    void Update(AudioVoices& voices, double unscaledSeconds) override;

    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }

    // What the callback does: fills `bytes` bytes of float samples with the mix.
    static void FillBuffer(AudioVoices& voices, uint8_t* stream, int bytes, int sampleRate, int channels);

private:
    SdlAudioBackend(AudioVoices& voices, uint32_t device, int sampleRate, int channels);
    static void Callback(void* self, uint8_t* stream, int bytes);

    AudioVoices* _voices;
    uint32_t _device;
    int _sampleRate;
    int _channels;
};

} // namespace engine
