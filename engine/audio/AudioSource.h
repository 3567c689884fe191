#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioVoices.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// Plays a clip through the backend the application chose (AudioSystem). IsPlaying is honest in
// every backend: without a device the voice is virtual and plays for Length / |pitch| seconds of
// real time (the game's time scale does not matter). A pitch of 0 never ends by itself; a negative
// pitch plays the clip backwards. Settings changed while playing apply to the sound at once.
// The voice stops when the source is destroyed.
class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy takes the settings, not the playback.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;
    AudioSource& operator=(const AudioSource&) = delete;

    const Ref<AudioClip>& Clip() const { return _clip; }
    // Takes effect at the next Play, as on a real device.
    void SetClip(Ref<AudioClip> clip) { _clip = std::move(clip); }

    float Volume() const { return _volume; }
    // Clamped to 0..1 (NaN reads as 0).
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    // None: straight to the output at unity gain.
    const Ref<AudioMixerGroup>& OutputAudioMixerGroup() const { return _group; }
    void SetOutputAudioMixerGroup(Ref<AudioMixerGroup> group);

    // Volume x the gain of its group and the group's parents.
    float EffectiveGain() const;

    // From the start of the clip, restarting when already playing. With no (or a dead) clip nothing
    // plays.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip while playing.
    float Time() const;

protected:
    void OnDestroy() override { Stop(); }

private:
    Ref<AudioClip> _clip;
    Ref<AudioMixerGroup> _group;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    VoiceId _voice = 0;
};

} // namespace engine
