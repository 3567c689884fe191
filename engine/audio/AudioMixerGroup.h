#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class AudioMixer;

namespace detail {
// The gain of one group, read by the audio thread while the main thread changes it. Parents are
// fixed when the group is made, so the chain can be walked without a lock.
struct MixerGainNode {
    std::atomic<float> Gain{1.0f};
    std::shared_ptr<const MixerGainNode> Parent;

    float EffectiveGain() const {
        float gain = 1.0f;
        for (const MixerGainNode* node = this; node != nullptr; node = node->Parent.get()) {
            gain *= node->Gain.load(std::memory_order_relaxed);
        }
        return gain;
    }
};
} // namespace detail

// One output group of a mixer, owned by the mixer (sources hold it as Ref<AudioMixerGroup>). Its
// volume (in dB) multiplies into every source routed to it and into its child groups.
class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, const AudioMixerGroup* parent);
    AudioMixerGroup(const AudioMixerGroup&) = delete;

    AudioMixer& Mixer() const { return *_mixer; }
    const AudioMixerGroup* Parent() const { return _parent; }

    float VolumeDecibels() const { return _decibels; }
    // Clamped to MinDecibels..MaxDecibels; NaN is ignored.
    void SetVolumeDecibels(float decibels);
    // Linear gain of this group alone, and with every parent group applied.
    float Gain() const { return _node->Gain.load(std::memory_order_relaxed); }
    float EffectiveGain() const { return _node->EffectiveGain(); }

    const std::shared_ptr<const detail::MixerGainNode>& GainNode() const { return _constNode; }

private:
    AudioMixer* _mixer;
    const AudioMixerGroup* _parent;
    float _decibels = 0.0f;
    std::shared_ptr<detail::MixerGainNode> _node;
    std::shared_ptr<const detail::MixerGainNode> _constNode;
};

} // namespace engine
