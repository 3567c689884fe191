#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack rises 0 -> 1, decay falls to the sustain level, which holds until the release brings it
// to 0 at the end of the note. Times in seconds; they are squeezed to fit a shorter note.
struct Envelope {
    float Attack = 0.005f;
    float Decay = 0.0f;
    float Sustain = 1.0f;
    float Release = 0.005f;
};

// One tone: a waveform whose frequency slides linearly from Frequency to FrequencyEnd over its
// duration. For noise, Frequency is the rate at which a new random value is drawn (0: every sample).
struct ToneLayer {
    Waveform Wave = Waveform::Sine;
    float Frequency = 440.0f;
    float FrequencyEnd = 440.0f;
    float Start = 0.0f;
    float Duration = 0.1f;
    float Volume = 1.0f;
    float Duty = 0.5f; // square only: the part of a period spent high
    uint32_t Seed = 1; // noise only
    Envelope Shape;
};

// A note of a sequence; Frequency 0 is a rest.
struct Note {
    float Frequency = 0.0f;
    float Beats = 1.0f;
};

// Notes one after the other at a tempo, each shaped by the envelope; repeated Repeat times.
struct NoteSequence {
    Waveform Wave = Waveform::Square;
    float Tempo = 120.0f; // beats per minute
    float Start = 0.0f;
    float Volume = 1.0f;
    float Duty = 0.5f;
    int Repeat = 1;
    Envelope Shape;
    std::vector<Note> Notes;

    float Duration() const;
};

// A sound made of layers mixed together. Length 0 means "until the last layer ends". The mix is
// scaled by Gain, then scaled down as a whole if it would leave -1..1 (never clipped).
struct SoundRecipe {
    std::string Name;
    int SampleRate = 44100;
    float Length = 0.0f;
    float Gain = 1.0f;
    std::vector<ToneLayer> Tones;
    std::vector<NoteSequence> Sequences;

    // Seconds of the rendered sound.
    float Duration() const;

    // Reads a recipe from JSON; a broken one throws SoundRecipeError naming the member at fault.
    static SoundRecipe FromJson(const nlohmann::json& json);
    static SoundRecipe Parse(std::string_view text);
    // A recipe file; errors start with the file's path.
    static SoundRecipe Load(const std::filesystem::path& path);
};

class SoundRecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "A4" -> 440 Hz; sharps '#', flats 'b', octaves -1..9. Throws SoundRecipeError on anything else.
float NoteFrequency(std::string_view name);

std::string_view WaveformName(Waveform wave);

} // namespace engine
