#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Mono sound data at a fixed sample rate; an asset (sources hold it as Ref<AudioClip>). The samples
// are shared with the voices that play them, so a clip may be dropped while it still sounds.
class AudioClip : public Object {
public:
    static constexpr int DefaultSampleRate = 44100;

    // Samples in -1..1 (values outside are clamped by the mixer, not here).
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int sampleRate = DefaultSampleRate);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, std::span<const int16_t> samples,
                                                int sampleRate = DefaultSampleRate);

    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    // Seconds at pitch 1.
    float Length() const;
    int SampleRate() const { return _sampleRate; }
    size_t SampleCount() const { return _samples->size(); }
    std::span<const float> Samples() const { return *_samples; }
    const std::shared_ptr<const std::vector<float>>& SharedSamples() const { return _samples; }

private:
    std::shared_ptr<const std::vector<float>> _samples;
    int _sampleRate;
};

} // namespace engine
