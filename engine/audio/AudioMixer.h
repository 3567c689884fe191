#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Object.h"

namespace engine {

// An asset: output groups in a tree under "Master" (living as long as the mixer), and named
// parameters exposed for code to set. An exposed parameter is the volume of one group, in decibels:
// 0 dB unity, -80 dB silence.
class AudioMixer : public Object {
public:
    explicit AudioMixer(std::string name = "Mixer");
    AudioMixer(const AudioMixer&) = delete;

    AudioMixerGroup& Master() { return *_groups.front(); }
    // A new group under the parent (the master group when none is given). Names need not be unique;
    // FindGroup returns the first.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return _groups; }

    // Exposes the group's volume under the name; a second exposure of a name re-targets it.
    void ExposeVolume(std::string parameter, AudioMixerGroup& group);

    // False (and nothing changes) when no parameter has that name or the value is NaN.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;

private:
    struct Exposed {
        std::string Name;
        AudioMixerGroup* Group;
    };

    const Exposed* Find(std::string_view parameter) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<Exposed> _exposed;
};

} // namespace engine
