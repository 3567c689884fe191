#include "engine/audio/AudioVoices.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float SanePitch(float pitch) {
    // An infinite or NaN pitch would spoil the position for good; 0 holds the voice still instead.
    return std::isfinite(pitch) ? pitch : 0.0f;
}
float SaneVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// Linear interpolation between neighbouring samples; positions are kept inside 0..count.
float SampleAt(const std::vector<float>& samples, double position) {
    // Needs at least one sample, which Start guarantees.
    const size_t count = samples.size();
    double whole = std::floor(position);
    auto index = static_cast<size_t>(std::max(whole, 0.0));
    // A reversed voice starts at position count, one past the last index, and so reads the last
    // sample.
    if (index >= count) {
        return samples[count - 1];
    }
    const float fraction = static_cast<float>(position - whole);
    // The last sample is its own neighbour, so a loop does not blend into its start. Elsewhere,
    // samples 0.2 and 0.6 at fraction 0.5 give 0.4.
    const float next = samples[std::min(index + 1, count - 1)];
    return samples[index] + (next - samples[index]) * fraction;
}
} // namespace

AudioVoices::AudioVoices() {
    _voices.reserve(64);
}

// Call with the mutex held, and drop the pointer before unlocking: adding or erasing a voice can
// move the others.
AudioVoices::Voice* AudioVoices::Find(VoiceId id) {
    for (Voice& voice : _voices) {
        if (voice.Id == id) {
            return &voice;
        }
    }
    return nullptr;
}

const AudioVoices::Voice* AudioVoices::Find(VoiceId id) const {
    return const_cast<AudioVoices*>(this)->Find(id);
}

size_t AudioVoices::CountOf(const VoiceSettings& settings) {
    if (settings.Samples) {
        return settings.Samples->size();
    }
    return settings.Pending ? settings.Pending->size() : 0;
}

VoiceId AudioVoices::Start(const VoiceSettings& settings) {
    if (CountOf(settings) == 0 || settings.SampleRate <= 0) {
        return 0;
    }
    Voice voice{0, settings, 0.0};
    voice.Settings.Pitch = SanePitch(settings.Pitch);
    voice.Settings.Volume = SaneVolume(settings.Volume);
    if (!voice.Settings.Samples && voice.Settings.Pending->Ready()) {
        voice.Settings.Samples = voice.Settings.Pending->Values();
    }
    // A reversed voice starts at the end so it covers the whole clip too.
    if (voice.Settings.Pitch < 0.0f) {
        voice.Position = static_cast<double>(CountOf(settings));
    }
    std::lock_guard lock(_mutex);
    voice.Id = _nextId++;
    _voices.push_back(std::move(voice));
    return _voices.back().Id;
}

void AudioVoices::Stop(VoiceId id) {
    VoiceSettings released; // freed outside the lock
    std::lock_guard lock(_mutex);
    for (size_t i = 0; i < _voices.size(); ++i) {
        if (_voices[i].Id == id) {
            released = std::move(_voices[i].Settings);
            _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void AudioVoices::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

bool AudioVoices::IsPlaying(VoiceId id) const {
    std::lock_guard lock(_mutex);
    return id != 0 && Find(id) != nullptr;
}

int AudioVoices::PlayingCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

void AudioVoices::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = Find(id)) {
        voice->Settings.Volume = SaneVolume(volume);
    }
}

void AudioVoices::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = Find(id)) {
        voice->Settings.Pitch = SanePitch(pitch);
    }
}

void AudioVoices::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = Find(id)) {
        voice->Settings.Loop = loop;
    }
}

void AudioVoices::SetGroup(VoiceId id, std::shared_ptr<const detail::MixerGainNode> group) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = Find(id)) {
        voice->Settings.Group = std::move(group);
    }
}

double AudioVoices::Time(VoiceId id) const {
    std::lock_guard lock(_mutex);
    const Voice* voice = Find(id);
    // Pitch is left out: 22050 samples into a 44100 Hz clip is 0.5 seconds at whatever speed it
    // got there.
    return voice ? voice->Position / voice->Settings.SampleRate : 0.0;
}

bool AudioVoices::Move(Voice& voice, double samples) {
    const auto count = static_cast<double>(CountOf(voice.Settings));
    voice.Position += samples;
    if (voice.Position >= count) {
        if (!voice.Settings.Loop) {
            return false;
        }
        voice.Position = std::fmod(voice.Position, count);
    } else if (voice.Position <= 0.0 && samples < 0.0) {
        if (!voice.Settings.Loop) {
            return false;
        }
        voice.Position = std::fmod(voice.Position, count) + count;
    }
    return true;
}

void AudioVoices::Advance(double seconds) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [seconds](Voice& voice) {
        // Half a second at pitch 2 and 44100 Hz moves 44100 samples.
        return !Move(voice, seconds * voice.Settings.Pitch * voice.Settings.SampleRate);
    });
}

void AudioVoices::Mix(std::span<float> output, int outputRate, int channels) {
    std::fill(output.begin(), output.end(), 0.0f);
    if (outputRate <= 0 || channels <= 0) {
        return;
    }
    const size_t frames = output.size() / static_cast<size_t>(channels);
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [&](Voice& voice) {
        if (!voice.Settings.Samples) {
            if (!voice.Settings.Pending->Ready()) {
                voice.Settings.Pending->MakeSoon();
                return false;
            }
            voice.Settings.Samples = voice.Settings.Pending->Values();
        }
        const VoiceSettings& settings = voice.Settings;
        const float gain = settings.Volume * (settings.Group ? settings.Group->EffectiveGain() : 1.0f);
        const double step = static_cast<double>(settings.Pitch) * settings.SampleRate / outputRate;
        for (size_t frame = 0; frame < frames; ++frame) {
            const float sample = SampleAt(*settings.Samples, voice.Position) * gain;
            for (int channel = 0; channel < channels; ++channel) {
                output[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)] += sample;
            }
            if (!Move(voice, step)) {
                return true;
            }
        }
        return false;
    });
    for (float& sample : output) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
}

} // namespace engine
