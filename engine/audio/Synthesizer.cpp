#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr double TwoPi = 2.0 * std::numbers::pi;

// Value of a periodic wave at a phase in 0..1.
float Periodic(Waveform wave, double phase, float duty) {
    switch (wave) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(TwoPi * phase));
    case Waveform::Square:
        return phase < duty ? 1.0f : -1.0f;
    case Waveform::Triangle:
        // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back; it crosses 0 at 0.25 and
        // 0.75.
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Saw:
        return static_cast<float>(2.0 * phase - 1.0);
    case Waveform::Noise:
        break;
    }
    return 0.0f;
}

// A small xorshift generator: noise must not depend on, or disturb, the game's random numbers.
class NoiseSource {
public:
    // A state of zero would stay zero through every shift and xor, so seed 0 is replaced.
    explicit NoiseSource(uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // Dividing the 32-bit state by 2^31 gives 0..2, and subtracting 1 centres it on zero.
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t _state;
};

// Rounds to the nearest sample, so 0.1 s at 44100 is 4410. Seconds must not be negative, as the
// unsigned result would wrap.
size_t ToSample(float seconds, int sampleRate) {
    return static_cast<size_t>(std::llround(static_cast<double>(seconds) * sampleRate));
}

// Adds one shaped tone of `length` seconds starting at sample `first`.
void AddVoice(std::span<float> buffer, int sampleRate, size_t first, float length, Waveform wave, float from,
              float to, float volume, float duty, const Envelope& envelope, NoiseSource& noise) {
    const size_t count = ToSample(length, sampleRate);
    if (first >= buffer.size() || count == 0 || volume <= 0.0f) {
        return;
    }
    // Only the loop's end is clipped to the buffer. The count keeps the full length, so a tone
    // that is cut off still slides and fades at its normal pace.
    const size_t last = std::min(buffer.size(), first + count);
    const double rate = sampleRate;
    double phase = 0.0;
    float held = noise.Next();
    for (size_t i = first; i < last; ++i) {
        const double progress = static_cast<double>(i - first) / static_cast<double>(count);
        const double frequency = from + (to - from) * progress;
        const float time = static_cast<float>(static_cast<double>(i - first) / rate);
        float value;
        if (wave == Waveform::Noise) {
            // At frequency 0 the phase never wraps, so the new value for each sample is drawn
            // here.
            if (frequency <= 0.0) {
                held = noise.Next();
            }
            value = held;
        } else {
            value = Periodic(wave, phase, duty);
        }
        buffer[i] += value * volume * Synthesizer::EnvelopeLevel(envelope, time, length);
        // The phase is summed sample by sample so that a sliding frequency causes no jump in the
        // wave. 441 Hz at 44100 adds 0.01, one period per 100 samples. For noise, each wrap draws
        // the next held value.
        phase += frequency / rate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (wave == Waveform::Noise) {
                held = noise.Next();
            }
        }
    }
}
} // namespace

float Synthesizer::EnvelopeLevel(const Envelope& envelope, float time, float length) {
    if (time < 0.0f || time >= length) {
        return 0.0f;
    }
    // Squeeze attack, decay and release in proportion when the note is shorter than they are.
    float attack = envelope.Attack;
    float decay = envelope.Decay;
    float release = envelope.Release;
    const float total = attack + decay + release;
    // With attack 0.03, decay 0.05 and release 0.02 in a note of 0.05, the scale is 0.5 and the
    // parts become 0.015, 0.025 and 0.01.
    if (total > length) {
        const float scale = length / total;
        attack *= scale;
        decay *= scale;
        release *= scale;
    }
    const float sustain = std::clamp(envelope.Sustain, 0.0f, 1.0f);
    float level;
    // Neither division can be by zero: a time below the attack means the attack is positive, and
    // the next branch is reached only when the decay is.
    if (time < attack) {
        level = time / attack;
    } else if (time < attack + decay) {
        level = 1.0f - (1.0f - sustain) * (time - attack) / decay;
    } else {
        level = sustain;
    }
    const float releaseStart = length - release;
    // The release scales the level reached so far, so it fades from the sustain level and not from
    // full volume.
    if (time >= releaseStart && release > 0.0f) {
        level *= (length - time) / release;
    }
    return level;
}

void Synthesizer::AddTone(std::span<float> buffer, int sampleRate, const ToneLayer& tone) {
    NoiseSource noise(tone.Seed);
    AddVoice(buffer, sampleRate, ToSample(tone.Start, sampleRate), tone.Duration, tone.Wave, tone.Frequency,
             tone.FrequencyEnd, tone.Volume, tone.Duty, tone.Shape, noise);
}

void Synthesizer::AddSequence(std::span<float> buffer, int sampleRate, const NoteSequence& sequence) {
    // One generator serves the whole sequence, so noise notes and repeats continue the random
    // stream and do not all sound alike.
    NoiseSource noise(1);
    const double beatSeconds = 60.0 / sequence.Tempo;
    double at = sequence.Start;
    for (int round = 0; round < sequence.Repeat; ++round) {
        for (const Note& note : sequence.Notes) {
            const double length = note.Beats * beatSeconds;
            if (note.Frequency > 0.0f) {
                AddVoice(buffer, sampleRate, ToSample(static_cast<float>(at), sampleRate),
                         static_cast<float>(length), sequence.Wave, note.Frequency, note.Frequency,
                         sequence.Volume, sequence.Duty, sequence.Shape, noise);
            }
            // Rests move the position on too; they only skip the voice.
            at += length;
        }
    }
}

std::vector<float> Synthesizer::Render(const SoundRecipe& recipe) {
    std::vector<float> samples(SampleCount(recipe), 0.0f);
    for (const ToneLayer& tone : recipe.Tones) {
        AddTone(samples, recipe.SampleRate, tone);
    }
    for (const NoteSequence& sequence : recipe.Sequences) {
        AddSequence(samples, recipe.SampleRate, sequence);
    }
    float peak = 0.0f;
    for (float& sample : samples) {
        sample *= recipe.Gain;
        peak = std::max(peak, std::fabs(sample));
    }
    if (peak > 1.0f) {
        for (float& sample : samples) {
            sample /= peak;
        }
    }
    return samples;
}

std::shared_ptr<AudioClip> Synthesizer::MakeClip(const SoundRecipe& recipe) {
    return AudioClip::Create(recipe.Name, Render(recipe), recipe.SampleRate);
}

std::shared_ptr<AudioClip> Synthesizer::MakeClipOnDemand(SoundRecipe recipe) {
    const size_t count = SampleCount(recipe);
    std::string name = recipe.Name;
    const int sampleRate = recipe.SampleRate;
    return AudioClip::Deferred(
        std::move(name), count, [recipe = std::move(recipe)] { return Render(recipe); }, sampleRate);
}

size_t Synthesizer::SampleCount(const SoundRecipe& recipe) {
    return ToSample(recipe.Duration(), recipe.SampleRate);
}

} // namespace engine
