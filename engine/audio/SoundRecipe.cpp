#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/core/TextFile.h"

namespace engine {

namespace {
// Limits that keep one recipe's synthesis within a second or so and its clip within tens of MB.
constexpr float MaxSeconds = 300.0f;
constexpr int MaxSampleRate = 48000;
constexpr size_t MaxLayers = 32;
constexpr float MaxLayerSeconds = 1200.0f; // the layers' lengths added up
// The order must match the Waveform enum: Wave casts an index in this table to the enum, and
// WaveformName indexes the table with the enum.
constexpr std::array<std::string_view, 5> WaveNames{"sine", "square", "triangle", "saw", "noise"};

[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw SoundRecipeError(path + ": " + message);
}

// Members of one JSON object, checked against the names the reader knows.
class Reader {
public:
    // The reader keeps a reference to the JSON value, so that value must outlive it. Unknown
    // members are refused so that a misspelt name is reported instead of silently leaving the
    // default in place.
    Reader(const nlohmann::json& json, std::string path, std::initializer_list<std::string_view> known)
        : _json(json), _path(std::move(path)) {
        if (!json.is_object()) {
            Fail(_path, "expected an object");
        }
        for (const auto& [key, value] : json.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Fail(_path, "unknown member '" + key + "'");
            }
        }
    }

    // "envelope" under "tones[0]" gives "tones[0].envelope"; the root has an empty path, so its
    // members get no leading dot.
    std::string Path(std::string_view member) const {
        return _path.empty() ? std::string(member) : _path + "." + std::string(member);
    }
    // Null only when the member is absent. A member written as JSON null still gives a pointer and
    // then fails the caller's type check.
    const nlohmann::json* Get(std::string_view member) const {
        auto it = _json.find(member);
        return it == _json.end() ? nullptr : &*it;
    }

    // Both limits are allowed values. The fallback is returned without a range check, so callers
    // must pass one that is valid.
    float Number(std::string_view member, float fallback, float min, float max) const {
        const nlohmann::json* value = Get(member);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_number()) {
            Fail(Path(member), "expected a number");
        }
        const double number = value->get<double>();
        // Negated so that NaN fails too. The comparison is made on the double, before narrowing:
        // 1.00000001 is over a limit of 1, though as a float it would round to 1.
        if (!(number >= min && number <= max)) {
            Fail(Path(member), "must be between " + Text(min) + " and " + Text(max));
        }
        return static_cast<float>(number);
    }

    int Integer(std::string_view member, int fallback, int min, int max) const {
        const nlohmann::json* value = Get(member);
        if (value == nullptr) {
            return fallback;
        }
        // The range is checked at 64 bits, before the cast to int, so 4294967297 is refused and
        // not cut down to 1. A number written as 3.0 is not an integer here.
        if (!value->is_number_integer() || value->get<int64_t>() < min || value->get<int64_t>() > max) {
            Fail(Path(member),
                 "expected a whole number between " + std::to_string(min) + " and " + std::to_string(max));
        }
        return static_cast<int>(value->get<int64_t>());
    }

    // Names match exactly, case included. A value that is not a string takes the same way out as
    // an unknown name.
    Waveform Wave(std::string_view member, Waveform fallback) const {
        const nlohmann::json* value = Get(member);
        if (value == nullptr) {
            return fallback;
        }
        if (value->is_string()) {
            const auto& name = value->get_ref<const std::string&>();
            for (size_t i = 0; i < WaveNames.size(); ++i) {
                if (WaveNames[i] == name) {
                    return static_cast<Waveform>(i);
                }
            }
        }
        Fail(Path(member), "expected one of sine, square, triangle, saw, noise");
    }

    // An envelope may be partial: members left out keep their defaults, and an absent envelope is
    // all defaults.
    Envelope Shape(std::string_view member) const {
        Envelope envelope;
        const nlohmann::json* value = Get(member);
        if (value == nullptr) {
            return envelope;
        }
        Reader reader(*value, Path(member), {"attack", "decay", "sustain", "release"});
        envelope.Attack = reader.Number("attack", envelope.Attack, 0.0f, MaxSeconds);
        envelope.Decay = reader.Number("decay", envelope.Decay, 0.0f, MaxSeconds);
        envelope.Sustain = reader.Number("sustain", envelope.Sustain, 0.0f, 1.0f);
        envelope.Release = reader.Number("release", envelope.Release, 0.0f, MaxSeconds);
        return envelope;
    }

    // Null means the member is absent, which callers treat like an empty array.
    const nlohmann::json* Array(std::string_view member) const {
        const nlohmann::json* value = Get(member);
        if (value != nullptr && !value->is_array()) {
            Fail(Path(member), "expected an array");
        }
        return value;
    }

private:
    // Shortens a limit for error messages: std::to_string gives "22050.000000", the trailing zeros
    // go, then the bare dot, leaving "22050". The zeros of a whole number such as 600 survive
    // because the search stops at the dot.
    static std::string Text(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
        return text;
    }

    const nlohmann::json& _json;
    std::string _path;
};

ToneLayer ReadTone(const nlohmann::json& json, const std::string& path, int sampleRate) {
    // Half the sample rate is the highest frequency the samples can represent; a higher one would
    // be heard as a different, lower pitch.
    const float nyquist = static_cast<float>(sampleRate) / 2.0f;
    Reader reader(
        json, path,
        {"wave", "frequency", "frequencyEnd", "start", "duration", "volume", "duty", "seed", "envelope"});
    ToneLayer tone;
    tone.Wave = reader.Wave("wave", tone.Wave);
    tone.Frequency = reader.Number("frequency", tone.Frequency, 0.0f, nyquist);
    // Falls back to the frequency just read, not to the struct's default, so a tone that gives
    // only "frequency" holds its pitch. This line must stay after the one that reads it.
    tone.FrequencyEnd = reader.Number("frequencyEnd", tone.Frequency, 0.0f, nyquist);
    tone.Start = reader.Number("start", tone.Start, 0.0f, MaxSeconds);
    tone.Duration = reader.Number("duration", tone.Duration, 0.0f, MaxSeconds);
    tone.Volume = reader.Number("volume", tone.Volume, 0.0f, 1.0f);
    tone.Duty = reader.Number("duty", tone.Duty, 0.0f, 1.0f);
    // Integer returns an int, so seeds stop at the largest int although the field is unsigned.
    tone.Seed = static_cast<uint32_t>(reader.Integer("seed", static_cast<int>(tone.Seed), 0, 2147483647));
    tone.Shape = reader.Shape("envelope");
    return tone;
}

// A note is either a string, a name with an optional beat count ("C5:2" is C5 for two beats), or
// an object with separate members.
Note ReadNote(const nlohmann::json& json, const std::string& path, float nyquist) {
    Note note;
    if (json.is_string()) {
        std::string_view text = json.get_ref<const std::string&>();
        if (size_t colon = text.find(':'); colon != std::string_view::npos) {
            const std::string beats(text.substr(colon + 1));
            size_t used = 0;
            try {
                note.Beats = std::stof(beats, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // std::stof stops at the first character it cannot use, so the count of used
            // characters must cover the text: "2x" uses one of two and fails. The negated range
            // also turns away "nan", which stof accepts.
            if (used != beats.size() || !(note.Beats > 0.0f && note.Beats <= 1000.0f)) {
                Fail(path, "bad beat count in '" + std::string(text) + "'");
            }
            text = text.substr(0, colon);
        }
        try {
            // NoteFrequency knows only the name, so its error is caught and thrown again with the
            // note's place in the recipe.
            note.Frequency = text == "-" || text == "rest" ? 0.0f : NoteFrequency(text);
        } catch (const SoundRecipeError& error) {
            Fail(path, error.what());
        }
    } else {
        Reader reader(json, path, {"note", "frequency", "beats"});
        if (const nlohmann::json* name = reader.Get("note")) {
            if (!name->is_string()) {
                Fail(reader.Path("note"), "expected a note name");
            }
            try {
                note.Frequency = NoteFrequency(name->get_ref<const std::string&>());
            } catch (const SoundRecipeError& error) {
                Fail(reader.Path("note"), error.what());
            }
        }
        // An explicit frequency wins over the note name; without one, the name's frequency (or 0,
        // a rest) stays.
        note.Frequency = reader.Number("frequency", note.Frequency, 0.0f, nyquist);
        note.Beats = reader.Number("beats", note.Beats, 0.0f, 1000.0f);
    }
    // Frequencies that came from a note name have not passed a range check yet. At a sample rate
    // of 8000 the limit is 4000 Hz, so C8 at about 4186 Hz is refused.
    if (note.Frequency > nyquist) {
        Fail(path, "note is above half the sample rate");
    }
    return note;
}

NoteSequence ReadSequence(const nlohmann::json& json, const std::string& path, int sampleRate) {
    Reader reader(json, path, {"wave", "tempo", "start", "volume", "duty", "repeat", "envelope", "notes"});
    NoteSequence sequence;
    sequence.Wave = reader.Wave("wave", sequence.Wave);
    // The minimum of 1 also protects Duration, which divides by the tempo.
    sequence.Tempo = reader.Number("tempo", sequence.Tempo, 1.0f, 2000.0f);
    sequence.Start = reader.Number("start", sequence.Start, 0.0f, MaxSeconds);
    sequence.Volume = reader.Number("volume", sequence.Volume, 0.0f, 1.0f);
    sequence.Duty = reader.Number("duty", sequence.Duty, 0.0f, 1.0f);
    sequence.Repeat = reader.Integer("repeat", sequence.Repeat, 1, 1000);
    sequence.Shape = reader.Shape("envelope");
    if (const nlohmann::json* notes = reader.Array("notes")) {
        for (size_t i = 0; i < notes->size(); ++i) {
            sequence.Notes.push_back(ReadNote((*notes)[i],
                                              reader.Path("notes") + "[" + std::to_string(i) + "]",
                                              static_cast<float>(sampleRate) / 2.0f));
        }
    }
    // Checked last because Duration needs the tempo, the repeats and all the notes. Limits on the
    // single members do not bound their product.
    if (sequence.Start + sequence.Duration() > MaxSeconds) {
        Fail(path,
             "the sequence is longer than " + std::to_string(static_cast<int>(MaxSeconds)) + " seconds");
    }
    return sequence;
}
} // namespace

// Throws std::out_of_range for a value outside the enum.
std::string_view WaveformName(Waveform wave) {
    return WaveNames.at(static_cast<size_t>(wave));
}

// Counts semitones from C within the octave, adds the octave, and converts from the MIDI note
// number. For "Bb3", B is 11, the flat makes it 10, and (3 + 1) * 12 + 10 = 58, about 233.1 Hz.
float NoteFrequency(std::string_view name) {
    static constexpr std::array<int, 7> Semitones{9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    const std::string quoted = "'" + std::string(name) + "'";
    if (name.empty()) {
        throw SoundRecipeError("empty note name");
    }
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') {
        throw SoundRecipeError("unknown note " + quoted);
    }
    int semitone = Semitones[static_cast<size_t>(letter - 'A')];
    size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        // This may leave 0..11, and the sum below carries it into the next octave: "Cb4" gives 59,
        // the same as B3, and "B#4" gives 72, the same as C5.
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // All that is left must be the octave, one digit or "-1", so "A10" and "A4x" are refused.
    const std::string_view octaveText = name.substr(at);
    int octave = 0;
    if (octaveText == "-1") {
        octave = -1;
    } else if (octaveText.size() == 1 && octaveText[0] >= '0' && octaveText[0] <= '9') {
        octave = octaveText[0] - '0';
    } else {
        throw SoundRecipeError("unknown note " + quoted);
    }
    // Octave -1 starts at MIDI note 0. Note 69 is A4 at 440 Hz, and each 12 semitones double the
    // frequency.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Leaves out Start, which callers add. Eight beats at tempo 120 last 4 seconds, and 8 seconds with
// Repeat 2.
float NoteSequence::Duration() const {
    float beats = 0.0f;
    for (const Note& note : Notes) {
        beats += note.Beats;
    }
    return beats * 60.0f / Tempo * static_cast<float>(Repeat);
}

// A positive Length wins even when layers run past it; rendering then cuts them off. With neither
// a length nor layers the result is 0.
float SoundRecipe::Duration() const {
    if (Length > 0.0f) {
        return Length;
    }
    float end = 0.0f;
    for (const ToneLayer& tone : Tones) {
        end = std::max(end, tone.Start + tone.Duration);
    }
    for (const NoteSequence& sequence : Sequences) {
        end = std::max(end, sequence.Start + sequence.Duration());
    }
    return end;
}

SoundRecipe SoundRecipe::FromJson(const nlohmann::json& json) {
    Reader reader(json, "", {"name", "sampleRate", "length", "gain", "tones", "sequences"});
    SoundRecipe recipe;
    if (const nlohmann::json* name = reader.Get("name")) {
        if (!name->is_string()) {
            Fail("name", "expected a text");
        }
        recipe.Name = name->get<std::string>();
    }
    recipe.SampleRate = reader.Integer("sampleRate", recipe.SampleRate, 8000, MaxSampleRate);
    recipe.Length = reader.Number("length", recipe.Length, 0.0f, MaxSeconds);
    recipe.Gain = reader.Number("gain", recipe.Gain, 0.0f, 16.0f);
    const nlohmann::json* tones = reader.Array("tones");
    const nlohmann::json* sequences = reader.Array("sequences");
    const size_t layers = (tones ? tones->size() : 0) + (sequences ? sequences->size() : 0);
    if (layers > MaxLayers) {
        Fail("tones and sequences", std::to_string(layers) + " layers, more than the " +
                                        std::to_string(MaxLayers) + " a sound may have");
    }
    if (tones != nullptr) {
        for (size_t i = 0; i < tones->size(); ++i) {
            const std::string path = "tones[" + std::to_string(i) + "]";
            recipe.Tones.push_back(ReadTone((*tones)[i], path, recipe.SampleRate));
            if (recipe.Tones.back().Start + recipe.Tones.back().Duration > MaxSeconds) {
                Fail(path,
                     "the tone ends after " + std::to_string(static_cast<int>(MaxSeconds)) + " seconds");
            }
        }
    }
    if (sequences != nullptr) {
        for (size_t i = 0; i < sequences->size(); ++i) {
            recipe.Sequences.push_back(
                ReadSequence((*sequences)[i], "sequences[" + std::to_string(i) + "]", recipe.SampleRate));
        }
    }
    float layerSeconds = 0.0f;
    for (const ToneLayer& tone : recipe.Tones) {
        layerSeconds += tone.Duration;
    }
    for (const NoteSequence& sequence : recipe.Sequences) {
        layerSeconds += sequence.Duration();
    }
    if (layerSeconds > MaxLayerSeconds) {
        Fail("tones and sequences", "the layers add up to " + std::to_string(static_cast<int>(layerSeconds)) +
                                        " seconds of sound, more than " +
                                        std::to_string(static_cast<int>(MaxLayerSeconds)));
    }
    return recipe;
}

SoundRecipe SoundRecipe::Parse(std::string_view text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Syntax errors and numbers out of range (1e400) alike.
        throw SoundRecipeError(std::string("not valid JSON: ") + error.what());
    }
    // Outside the try block, since FromJson reports its own errors as SoundRecipeError.
    return FromJson(json);
}

SoundRecipe SoundRecipe::Load(const std::filesystem::path& path) {
    TextFile::Result read = TextFile::Read(path);
    if (!read.Text) {
        throw SoundRecipeError(path.string() + ": cannot be read (" + read.Reason() + ")");
    }
    // Puts the file in front of the member path, as in "beep.json: tones[0].volume: must be
    // between 0 and 1".
    try {
        return Parse(*read.Text);
    } catch (const SoundRecipeError& error) {
        throw SoundRecipeError(path.string() + ": " + error.what());
    }
}

} // namespace engine
