/*
 * Keeps a list of gain groups and a table of parameter names that point into it. Code sets a
 * parameter by name, the name is looked up, and the value goes to the group's own setter, which
 * clamps it. The table holds raw pointers, which stay valid because groups are individually
 * allocated and never removed while the mixer lives.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <stdexcept>

namespace engine {

AudioMixer::AudioMixer(std::string name) {
    SetName(std::move(name));
    // Master must be pushed first, since Master() returns the front of the list.
    _groups.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    // A parent from another mixer is replaced by Master too, so gain chains never cross mixers.
    if (parent == nullptr || &parent->Mixer() != this) {
        parent = &Master();
    }
    _groups.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), parent));
    return *_groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : _groups) {
        if (group->Name() == name) {
            return group.get();
        }
    }
    return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup& group) {
    if (&group.Mixer() != this) {
        throw std::invalid_argument("A mixer can only expose the volume of its own groups.");
    }
    for (Exposed& exposed : _exposed) {
        if (exposed.Name == parameter) {
            exposed.Group = &group;
            return;
        }
    }
    _exposed.push_back({std::move(parameter), &group});
}

const AudioMixer::Exposed* AudioMixer::Find(std::string_view parameter) const {
    for (const Exposed& exposed : _exposed) {
        if (exposed.Name == parameter) {
            return &exposed;
        }
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Exposed* exposed = Find(parameter);
    // NaN is refused here so the caller gets false; the group's setter would ignore it silently.
    if (exposed == nullptr || std::isnan(decibels)) {
        return false;
    }
    exposed->Group->SetVolumeDecibels(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const Exposed* exposed = Find(parameter);
    if (exposed == nullptr) {
        return false;
    }
    decibels = exposed->Group->VolumeDecibels();
    return true;
}

} // namespace engine
