/*
 * Stores each group's volume twice: in decibels for callers, and as linear gain in a node shared
 * with voices.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Decibels.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, const AudioMixerGroup* parent)
    : _mixer(&mixer), _parent(parent), _node(std::make_shared<detail::MixerGainNode>()) {
    SetName(std::move(name));
    if (parent != nullptr) {
        _node->Parent = parent->GainNode();
    }
    // GainNode returns a reference to a pointer-to-const, so one must be stored; converting _node
    // there would yield a dangling temporary.
    _constNode = _node;
}

void AudioMixerGroup::SetVolumeDecibels(float decibels) {
    if (std::isnan(decibels)) {
        return;
    }
    _decibels = std::clamp(decibels, MinDecibels, MaxDecibels);
    _node->Gain.store(DecibelsToGain(_decibels), std::memory_order_relaxed);
}

} // namespace engine
