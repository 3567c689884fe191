/*
 * Checks how decibel levels turn into the gain a voice is mixed with. Levels are set on a mixer
 * through exposed parameter names, each bound to one group, and a group's effective gain includes
 * those of its parents. A voice takes a group's gain node when it starts and follows it from then
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoices.h"
#include "engine/audio/Decibels.h"

using namespace engine;

namespace {
std::shared_ptr<const std::vector<float>> Constant(float value, size_t count) {
    return std::make_shared<const std::vector<float>>(count, value);
}
} // namespace

// Gain is 10^(dB / 20), so -20 dB gives 0.1. From -80 dB down the result is silence, and NaN
// counts as silence too.
TEST(MixerTest, DecibelsToGain) {
    struct Case {
        float Decibels, Gain;
    };
    for (const Case test : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{6.0206f, 2.0f},
                            Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}, Case{NAN, 0.0f}}) {
        EXPECT_NEAR(DecibelsToGain(test.Decibels), test.Gain, 1e-4f) << test.Decibels;
    }
}

TEST(MixerTest, ExposedParametersSetAndGetGroupVolumes) {
    AudioMixer mixer;
    AudioMixerGroup& music = mixer.AddGroup("Music");
    AudioMixerGroup& sound = mixer.AddGroup("Sound");
    mixer.ExposeVolume("MusicVolume", music);
    mixer.ExposeVolume("SoundVolume", sound);

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80.0f));
    float value = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -80.0f);
    // Exactly 0, where the plain formula would still leave 0.0001 at -80 dB.
    EXPECT_EQ(music.EffectiveGain(), 0.0f);
    EXPECT_EQ(sound.EffectiveGain(), 1.0f);

    // Unknown names and NaN change nothing; levels are kept in range.
    EXPECT_FALSE(mixer.SetFloat("Volume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("Volume", value));
    EXPECT_FALSE(mixer.SetFloat("SoundVolume", NAN));
    EXPECT_TRUE(mixer.SetFloat("SoundVolume", -500.0f));
    EXPECT_TRUE(mixer.GetFloat("SoundVolume", value));
    EXPECT_EQ(value, MinDecibels);

    AudioMixer other;
    // A mixer refuses to expose a group that belongs to another one.
    EXPECT_THROW(other.ExposeVolume("MusicVolume", music), std::invalid_argument);
    EXPECT_EQ(mixer.FindGroup("Sound"), &sound);
    EXPECT_EQ(mixer.FindGroup("Nope"), nullptr);
}

TEST(MixerTest, GroupDecibelsReachTheVoiceGain) {
    AudioMixer mixer;
    AudioMixerGroup& effects = mixer.AddGroup("Effects");
    // The voice plays through this child, whose own level stays untouched, so any change heard
    // must come from its parents. With both at -6.0206 dB the 0.5 signal becomes 0.5 * 0.5 * 0.5 =
    // 0.125.
    AudioMixerGroup& ui = mixer.AddGroup("UI", &effects);
    mixer.ExposeVolume("Master", mixer.Master());
    mixer.ExposeVolume("Effects", effects);

    struct Case {
        float MasterDb, EffectsDb, Volume, Expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 0.5f},    {0.0f, -6.0206f, 1.0f, 0.25f}, {-6.0206f, -6.0206f, 1.0f, 0.125f},
        {0.0f, -80.0f, 1.0f, 0.0f},  {-80.0f, 0.0f, 1.0f, 0.0f},    {0.0f, 0.0f, 0.5f, 0.25f},
        {0.0f, 6.0206f, 1.0f, 1.0f},
    };
    AudioVoices voices;
    std::vector<float> output(64);
    for (const Case& test : cases) {
        mixer.SetFloat("Master", test.MasterDb);
        mixer.SetFloat("Effects", test.EffectsDb);
        // Voices add up in the mix, so the one from the previous case must go first.
        voices.StopAll();
        voices.Start({Constant(0.5f, 1000), 44100, test.Volume, 1.0f, false, ui.GainNode()});
        voices.Mix(output, 44100);
        EXPECT_NEAR(output[10], test.Expected, 1e-4f) << test.MasterDb << " " << test.EffectsDb;
        EXPECT_NEAR(ui.EffectiveGain() * test.Volume * 0.5f, test.Expected, 1e-4f);
    }

    // A change made while the voice plays is heard in the next buffer.
    mixer.SetFloat("Effects", -80.0f);
    voices.Mix(output, 44100);
    EXPECT_EQ(output[0], 0.0f);
}
