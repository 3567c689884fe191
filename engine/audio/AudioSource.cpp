#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
std::shared_ptr<const detail::MixerGainNode> NodeOf(const Ref<AudioMixerGroup>& group) {
    const AudioMixerGroup* alive = group.getOrNull();
    return alive ? alive->GainNode() : nullptr;
}
} // namespace

// _voice is left out and keeps its default of 0, so destroying the copy can't stop the original's
// sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), _clip(other._clip), _group(other._group), _volume(other._volume),
      _pitch(other._pitch), _loop(other._loop) {}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (_voice != 0) {
        AudioSystem::Voices().SetVolume(_voice, _volume);
    }
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (_voice != 0) {
        AudioSystem::Voices().SetPitch(_voice, _pitch);
    }
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice != 0) {
        AudioSystem::Voices().SetLoop(_voice, _loop);
    }
}

void AudioSource::SetOutputAudioMixerGroup(Ref<AudioMixerGroup> group) {
    _group = std::move(group);
    if (_voice != 0) {
        AudioSystem::Voices().SetGroup(_voice, NodeOf(_group));
    }
}

float AudioSource::EffectiveGain() const {
    const AudioMixerGroup* group = _group.getOrNull();
    // With volume 0.5 and a group chain gain of 0.5 this gives 0.25.
    return _volume * (group ? group->EffectiveGain() : 1.0f);
}

void AudioSource::Play() {
    Stop();
    const AudioClip* clip = _clip.getOrNull();
    if (clip == nullptr) {
        return;
    }
    _voice = AudioSystem::Voices().Start(
        {nullptr, clip->SampleRate(), _volume, _pitch, _loop, NodeOf(_group), clip->SharedSamples()});
}

void AudioSource::Stop() {
    if (_voice != 0) {
        AudioSystem::Voices().Stop(_voice);
        // Clearing the id makes a second Stop harmless, as when OnDestroy is followed by the
        // destructor.
        _voice = 0;
    }
}

bool AudioSource::IsPlaying() const {
    return _voice != 0 && AudioSystem::Voices().IsPlaying(_voice);
}

float AudioSource::Time() const {
    return _voice != 0 ? static_cast<float>(AudioSystem::Voices().Time(_voice)) : 0.0f;
}

} // namespace engine
