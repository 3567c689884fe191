#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>

#include "engine/audio/AudioVoices.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioVoices& voices, int sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(Log::Format("No sound: the audio system did not start ({0}).", SDL_GetError()));
        return nullptr;
    }
    // The backend is made before the device opens, since the callback may run at once.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(voices, 0, sampleRate, 1));
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioBackend::Callback;
    wanted.userdata = backend.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device wants, so the callback's layout is fixed.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        Log::Warning(Log::Format("No sound: the audio device did not open ({0}).", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->_device = device;
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::SdlAudioBackend(AudioVoices& voices, uint32_t device, int sampleRate, int channels)
    : _voices(&voices), _device(device), _sampleRate(sampleRate), _channels(channels) {}

SdlAudioBackend::~SdlAudioBackend() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device); // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Update(AudioVoices& voices, double unscaledSeconds) {
    // The device moves the voices on in its own time.
    (void)voices;
    (void)unscaledSeconds;
}

void SdlAudioBackend::FillBuffer(AudioVoices& voices, uint8_t* stream, int bytes, int sampleRate,
                                 int channels) {
    if (bytes <= 0) {
        return;
    }
    const size_t count = static_cast<size_t>(bytes) / sizeof(float);
    if (channels <= 0) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    // The stream is only byte-aligned by contract, so mix into aligned storage when it is not.
    if (reinterpret_cast<uintptr_t>(stream) % alignof(float) == 0) {
        voices.Mix(std::span<float>(reinterpret_cast<float*>(stream), count), sampleRate, channels);
        return;
    }
    float block[1024];
    const size_t capacity = std::size(block) / static_cast<size_t>(channels) * static_cast<size_t>(channels);
    size_t done = 0;
    while (done < count) {
        const size_t part = std::min(count - done, capacity);
        voices.Mix(std::span<float>(block, part), sampleRate, channels);
        std::memcpy(stream + done * sizeof(float), block, part * sizeof(float));
        done += part;
    }
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    FillBuffer(*backend->_voices, stream, bytes, backend->_sampleRate, backend->_channels);
}

} // namespace engine
