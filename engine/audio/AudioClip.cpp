#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : AudioClip(std::move(name), std::make_shared<const ClipSamples>(std::move(samples)), sampleRate) {}

AudioClip::AudioClip(std::string name, std::shared_ptr<const ClipSamples> samples, int sampleRate)
    : _samples(std::move(samples)), _sampleRate(sampleRate) {
    SetName(std::move(name));
    if (sampleRate <= 0) {
        throw std::invalid_argument("An audio clip needs a positive sample rate.");
    }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, std::span<const int16_t> samples,
                                                int sampleRate) {
    std::vector<float> converted;
    converted.reserve(samples.size());
    for (int16_t sample : samples) {
        // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
        converted.push_back(static_cast<float>(sample) / 32768.0f);
    }
    return Create(std::move(name), std::move(converted), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, size_t count,
                                               std::function<std::vector<float>()> render, int sampleRate) {
    return std::make_shared<AudioClip>(
        std::move(name), std::make_shared<const ClipSamples>(count, std::move(render)), sampleRate);
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(_samples->size()) / static_cast<double>(_sampleRate));
}

} // namespace engine
