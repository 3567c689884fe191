#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/ClipSamples.h"
#include "engine/core/Object.h"

namespace engine {

// Mono sound data at a fixed sample rate; an asset (sources hold it as Ref<AudioClip>). The samples
// are shared with the voices that play them, so a clip may be dropped while it still sounds. A clip
// made from a recipe may have its samples made only when they are first needed (see ClipSamples).
class AudioClip : public Object {
public:
    static constexpr int DefaultSampleRate = 44100;

    // Samples in -1..1 (values outside are clamped by the mixer, not here).
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int sampleRate = DefaultSampleRate);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, std::span<const int16_t> samples,
                                                int sampleRate = DefaultSampleRate);
    // `count` samples that `render` makes when they are first needed.
    static std::shared_ptr<AudioClip> Deferred(std::string name, size_t count,
                                               std::function<std::vector<float>()> render,
                                               int sampleRate = DefaultSampleRate);

    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    AudioClip(std::string name, std::shared_ptr<const ClipSamples> samples, int sampleRate);

    // Seconds at pitch 1.
    float Length() const;
    int SampleRate() const { return _sampleRate; }
    size_t SampleCount() const { return _samples->size(); }
    // Makes the samples first if they are still to be made.
    std::span<const float> Samples() const { return *_samples->Values(); }
    const std::shared_ptr<const ClipSamples>& SharedSamples() const { return _samples; }

private:
    std::shared_ptr<const ClipSamples> _samples;
    int _sampleRate;
};

} // namespace engine
