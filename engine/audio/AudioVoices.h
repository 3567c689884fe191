#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/ClipSamples.h"

namespace engine {

using VoiceId = uint64_t;

// What a voice plays: shared sample data (kept alive while it sounds) and its settings.
struct VoiceSettings {
    // Samples made already; when empty, those of Pending.
    std::shared_ptr<const std::vector<float>> Samples;
    int SampleRate = 44100;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    std::shared_ptr<const detail::MixerGainNode> Group; // none: straight to the output
    // A clip's samples that may still be in the making. Mixed on a device, the voice waits for them
    // (silent, not moving on) and has them made on a thread of their own; without one it moves on
    // as any other, so only the count is ever needed.
    std::shared_ptr<const ClipSamples> Pending = nullptr;
};

// The sounding voices, shared by the main thread (start, stop, settings) and an audio thread (mixing).
// A voice moves through its clip at pitch x clip rate samples per second: backwards from the end
// for a negative pitch, not at all at pitch 0 (so it never ends by itself). It ends when it runs off
// its clip, unless it loops.
class AudioVoices {
public:
    AudioVoices();
    AudioVoices(const AudioVoices&) = delete;
    AudioVoices& operator=(const AudioVoices&) = delete;

    // A voice with no samples does not start; 0 is never a voice id.
    VoiceId Start(const VoiceSettings& settings);
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    int PlayingCount() const;

    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void SetGroup(VoiceId id, std::shared_ptr<const detail::MixerGainNode> group);
    // Seconds into the clip (at pitch 1), or 0 when not playing.
    double Time(VoiceId id) const;

    // Moves every voice on by the given seconds without making sound (no device).
    void Advance(double seconds);
    // Overwrites the output with the mix of every voice at the output rate, one channel per frame
    // ("channels" interleaved copies), resampled for pitch, each scaled by volume x group gain and the
    // sum clamped to -1..1; voices move on by the time the output covers.
    void Mix(std::span<float> output, int outputRate, int channels = 1);

private:
    struct Voice {
        VoiceId Id;
        VoiceSettings Settings;
        double Position; // in samples of the clip
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    // Applies a move of the position; false when the voice has ended.
    static bool Move(Voice& voice, double samples);
    static size_t CountOf(const VoiceSettings& settings);

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
};

} // namespace engine
