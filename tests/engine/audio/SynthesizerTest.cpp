#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "engine/audio/Synthesizer.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {
// Takes absolute values, so a waveform that swings further below zero than above it is measured
// correctly.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}
} // namespace

TEST(SynthesizerTest, RecipesRenderToTheirLengthAudibleAndBounded) {
    struct Case {
        const char* Json;
        size_t Samples;
    };
    // Sample counts are the end of the last sound times the rate, which is 44100 unless the recipe
    // sets one: a tone starting at 0.1 s and lasting 0.1 s gives 0.2 * 44100 = 8820. In the
    // sequence a note without a length takes one beat, so 1 + 0.5 + 0.5 + 1 + 1 makes the 4 beats.
    // An explicit length wins over the tones: 0.3 * 44100 = 13230, though they end at 0.1 s.
    const Case cases[] = {
        {R"({"tones":[{"wave":"sine","frequency":440,"duration":0.25}]})", 11025},
        {R"({"sampleRate":22050,"tones":[{"wave":"square","frequency":220,"frequencyEnd":880,"duration":0.5,
             "duty":0.25,"envelope":{"attack":0.01,"decay":0.1,"sustain":0.5,"release":0.2}}]})",
         11025},
        {R"({"tones":[{"wave":"triangle","frequency":330,"start":0.1,"duration":0.1}]})", 8820},
        {R"({"tones":[{"wave":"saw","frequency":110,"duration":0.2,"volume":0.5}]})", 8820},
        {R"({"tones":[{"wave":"noise","frequency":0,"duration":0.1,"seed":7},
                      {"wave":"noise","frequency":2000,"duration":0.1}]})",
         4410},
        // 4 beats at 120 bpm, twice: 4 s; a rest inside.
        {R"({"sampleRate":8000,"sequences":[{"wave":"triangle","tempo":120,"repeat":2,
             "notes":["C4","E4:0.5","-:0.5",{"note":"G4","beats":1},{"frequency":523.25}]}]})",
         32000},
        // Loud layers on top of each other are scaled down, never clipped; length given explicitly.
        {R"({"length":0.3,"gain":4,"tones":[{"wave":"square","duration":0.1},{"wave":"saw","duration":0.1}]})",
         13230},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Json);
        const SoundRecipe recipe = SoundRecipe::Parse(test.Json);
        const std::vector<float> samples = Synthesizer::Render(recipe);
        EXPECT_EQ(samples.size(), test.Samples);
        // A lower bound on the peak keeps an all-silent result from passing the checks on length
        // and range.
        EXPECT_GT(Peak(samples), 0.1f);
        EXPECT_LE(Peak(samples), 1.0f);
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }));
        // This covers noise as well, including the tone that gives no seed, so its random values
        // must be the same on each render.
        EXPECT_EQ(Synthesizer::Render(recipe), samples) << "rendering is repeatable";
    }
}

// The length counts from time zero and includes the silence before the tone: 0.25 + 0.5 = 0.75 s.
// The tone begins near sample 5512, so sample 5000 is still silent.
TEST(SynthesizerTest, ClipCarriesNameRateAndLength) {
    const auto clip = Synthesizer::MakeClip(SoundRecipe::Parse(
        R"({"name":"coin","sampleRate":22050,"tones":[{"frequency":880,"start":0.25,"duration":0.5}]})"));
    EXPECT_EQ(clip->Name(), "coin");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_NEAR(clip->Length(), 0.75f, 1e-4f);
    // Silent before its start; the envelope starts and ends at 0.
    const auto samples = clip->Samples();
    EXPECT_EQ(samples[0], 0.0f);
    EXPECT_EQ(samples[5000], 0.0f);
    EXPECT_NEAR(samples.back(), 0.0f, 0.01f);
}

// The fields are attack, decay, sustain level and release. For a 1 s note the level climbs to 1 at
// 0.1 s and falls to 0.5 at 0.2 s, passing 0.75 halfway. Release takes the last 0.2 s, so at 0.9 s
// half of the sustain level is left, 0.25.
TEST(SynthesizerTest, EnvelopeFollowsAttackDecaySustainRelease) {
    const Envelope envelope{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case {
        float Time, Level;
    };
    for (const Case test : {Case{0.0f, 0.0f}, Case{0.05f, 0.5f}, Case{0.1f, 1.0f}, Case{0.15f, 0.75f},
                            Case{0.5f, 0.5f}, Case{0.9f, 0.25f}, Case{1.0f, 0.0f}}) {
        EXPECT_NEAR(Synthesizer::EnvelopeLevel(envelope, test.Time, 1.0f), test.Level, 1e-4f) << test.Time;
    }
    // A note shorter than attack + decay + release squeezes them and still ends at 0.
    EXPECT_NEAR(Synthesizer::EnvelopeLevel(envelope, 0.02f, 0.2f), 0.4f, 1e-3f);
    // The phases need 0.4 s but the note has 0.2 s, so each is halved. Attack then takes 0.05 s,
    // which puts the level at 0.02 / 0.05 = 0.4 above, and release runs from 0.1 s to the end.
    EXPECT_NEAR(Synthesizer::EnvelopeLevel(envelope, 0.1999f, 0.2f), 0.0f, 1e-2f);
}

// Each octave doubles the frequency and is split into 12 equal steps. C4 lies 9 steps below A4,
// 440 * 2^(-9/12) = 261.626, and A-1 lies five octaves below, 440 / 32 = 13.75.
TEST(SynthesizerTest, NoteNamesGiveEqualTemperedFrequencies) {
    EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440.0f);
    EXPECT_NEAR(NoteFrequency("C4"), 261.626f, 0.01f);
    EXPECT_NEAR(NoteFrequency("C#4"), NoteFrequency("Db4"), 1e-3f);
    EXPECT_NEAR(NoteFrequency("A-1"), 13.75f, 1e-3f);
    // The letter must be an upper-case A to G, and the octave is required.
    for (const char* bad : {"", "H4", "A", "A10", "Ax4", "a4"}) {
        EXPECT_THROW(NoteFrequency(bad), SoundRecipeError) << bad;
    }
}

namespace {
// A recipe's opening with n tones of this text; the caller closes the object.
std::string Tones(int n, const std::string& tone) {
    std::string list;
    for (int i = 0; i < n; ++i) {
        list += (i == 0 ? "" : ",") + tone;
    }
    return R"({"tones":[)" + list + "]";
}
} // namespace

TEST(SynthesizerTest, BrokenRecipesNameTheMemberAtFault) {
    struct Case {
        std::string Json;
        const char* Message;
    };
    const Case cases[] = {
        {R"({"tones":[{"wave":"sqare"}]})", "tones[0].wave"},
        {R"({"tones":[{},{"duration":-1}]})", "tones[1].duration"},
        {R"({"tones":[{"frequncy":440}]})", "unknown member 'frequncy'"},
        {R"({"tones":[{"frequency":30000}]})", "tones[0].frequency"},
        {R"({"tones":[{"envelope":{"sustain":2}}]})", "tones[0].envelope.sustain"},
        {R"({"sampleRate":0})", "sampleRate"},
        // Too much to synthesise: refused before any sample is made.
        {R"({"sampleRate":96000})", "sampleRate: expected a whole number between 8000 and 48000"},
        {R"({"length":301})", "length: must be between 0 and 300"},
        {Tones(33, "{}") + "}", "tones and sequences: 33 layers, more than the 32 a sound may have"},
        {Tones(5, R"({"duration":300})") + "}",
         "tones and sequences: the layers add up to 1500 seconds of sound, more than 1200"},
        {Tones(20, R"({"duration":600})") + R"(,"sampleRate":96000})", "sampleRate"},
        {R"({"sequences":[{"notes":["C4","Q4"]}]})", "sequences[0].notes[1]"},
        {R"({"sequences":[{"notes":["C4:x"]}]})", "sequences[0].notes[0]"},
        {R"({"sequences":[{"tempo":1,"repeat":1000,"notes":["C4"]}]})", "sequences[0]"},
        {R"({"tones":{}})", "tones: expected an array"},
        {R"([1])", "expected an object"},
        {R"({"tones":[)", "not valid JSON"},
        // Out of the reader's range: refused as JSON, never its own exception.
        {R"({"gain":1e400})", "not valid JSON"},
        {R"({"tones":[{"frequency":-1e400}]})", "not valid JSON"},
    };
    for (const Case& test : cases) {
        try {
            SoundRecipe::Parse(test.Json);
            ADD_FAILURE() << "accepted " << test.Json;
        } catch (const SoundRecipeError& error) {
            EXPECT_NE(std::string(error.what()).find(test.Message), std::string::npos)
                << test.Json << " -> " << error.what();
        }
    }
}

TEST(SynthesizerTest, RecipeFilesLoadAndTheirErrorsNameTheFile) {
    testsupport::TempDir dir;
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it.
    std::ofstream(dir.Path() / "good.json") << R"({"name":"pop","tones":[{"duration":0.5}]})";
    std::ofstream(dir.Path() / "bad.json") << R"({"tones":[{"wave":"hum"}]})";
    EXPECT_EQ(SoundRecipe::Load(dir.Path() / "good.json").Name, "pop");
    // A file that cannot be read and one with bad content raise the same error type, so callers
    // need a single handler.
    for (const char* name : {"bad.json", "missing.json"}) {
        try {
            SoundRecipe::Load(dir.Path() / name);
            ADD_FAILURE() << name;
        } catch (const SoundRecipeError& error) {
            EXPECT_NE(std::string(error.what()).find((dir.Path() / name).string()), std::string::npos);
        }
    }
}
