/*
 * Checks audio sources from the component side: settings go in through an AudioSource, and the
 * results are read back from its state or from the voice list that AudioSystem shares. Play starts
 * a voice there, which moves on either when the test mixes a buffer by hand or when FrameLoop runs
 * a frame. Loop and audio state are global, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
class AudioSourceTest : public ::testing::Test {
protected:
    // A power of two, so adding up frames gives exact times and the frame on which a voice ends
    // can be asserted without slack.
    static constexpr double Step = 1.0 / 64.0;

    void SetUp() override {
        FrameLoop::Reset();
        AudioSystem::Reset();
    }
    void TearDown() override {
        FrameLoop::Reset();
        AudioSystem::Reset();
    }

    AudioSource& NewSource() { return GameObject::Create("Speaker").AddComponent<AudioSource>(); }

    // A second of silence-free sound at 8 kHz.
    std::shared_ptr<AudioClip> _clip = AudioClip::Create("tone", std::vector<float>(8000, 0.5f), 8000);
};
} // namespace

// Gain is the source volume times the gain of its group and of each group above it. A level of
// -6.0206 dB halves the signal, so 0.8 becomes 0.4 with one group lowered and 0.2 with both. The
// last row repeats the first to show that silence leaves nothing behind.
TEST_F(AudioSourceTest, MixerDecibelsReachTheSourceGain) {
    AudioMixer mixer;
    AudioMixerGroup& sound = mixer.AddGroup("Sound");
    mixer.ExposeVolume("SoundVolume", sound);
    mixer.ExposeVolume("MasterVolume", mixer.Master());
    AudioSource& source = NewSource();
    source.SetOutputAudioMixerGroup(&sound);
    source.SetVolume(0.8f);

    struct Case {
        float SoundDb, MasterDb, Gain;
    };
    for (const Case test :
         {Case{0.0f, 0.0f, 0.8f}, Case{-80.0f, 0.0f, 0.0f}, Case{0.0f, -80.0f, 0.0f},
          Case{-6.0206f, 0.0f, 0.4f}, Case{-6.0206f, -6.0206f, 0.2f}, Case{0.0f, 0.0f, 0.8f}}) {
        ASSERT_TRUE(mixer.SetFloat("SoundVolume", test.SoundDb));
        ASSERT_TRUE(mixer.SetFloat("MasterVolume", test.MasterDb));
        EXPECT_NEAR(source.EffectiveGain(), test.Gain, 1e-4f) << test.SoundDb << " " << test.MasterDb;
    }

    // The playing voice is mixed at that gain too, and follows a change made while it plays.
    source.SetClip(_clip.get());
    source.Play();
    std::vector<float> output(4);
    // Mixing by hand takes the place of a device. The clip holds 0.5 throughout, so the first
    // sample is 0.5 times the gain.
    AudioSystem::Voices().Mix(output, 8000);
    EXPECT_NEAR(output[0], 0.5f * 0.8f, 1e-4f);
    mixer.SetFloat("SoundVolume", -80.0f);
    AudioSystem::Voices().Mix(output, 8000);
    EXPECT_EQ(output[0], 0.0f);
}

TEST_F(AudioSourceTest, VirtualVoicePlaysForLengthOverPitchOfRealTimeWhilePaused) {
    Time::SetTimeScale(0.0f);
    AudioSource& source = NewSource();
    source.SetClip(_clip.get());
    source.SetPitch(-2.0f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The clip lasts 8000 / 8000 = 1 s, and pitch -2 plays it in 0.5 s, which is 32 steps. This
    // loop runs 31 of them, so the next frame must be the one that ends it.
    for (int frame = 1; frame < 32; ++frame) { // 0.5 s
        FrameLoop::RunFrame(Step);
        ASSERT_TRUE(source.IsPlaying()) << frame;
    }
    FrameLoop::RunFrame(Step);
    EXPECT_FALSE(source.IsPlaying());

    // Play starts again from the start; Stop ends it at once.
    source.SetPitch(1.0f);
    source.Play();
    FrameLoop::RunFrame(0.25);
    EXPECT_NEAR(source.Time(), 0.25f, 1e-6f);
    source.Play();
    EXPECT_EQ(source.Time(), 0.0f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SettingsAreKeptSaneAndDeadReferencesPlayNothing) {
    AudioSource& source = NewSource();
    struct Case {
        float Given, Kept;
    };
    // The NaN row expects a real 0, since a NaN that was kept would compare unequal even to
    // itself.
    for (const Case test : {Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{NAN, 0.0f}}) {
        source.SetVolume(test.Given);
        EXPECT_EQ(source.Volume(), test.Kept) << test.Given;
    }

    // A destroyed clip counts as none: nothing plays.
    {
        // The inner block owns the clip, so it dies at the closing brace while the source still
        // refers to it.
        auto gone = AudioClip::Create("gone", std::vector<float>(10, 0.1f), 8000);
        source.SetClip(gone.get());
    }
    EXPECT_FALSE(source.Clip().alive());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());

    // A clip dropped while it sounds plays on safely; a dead group is unity gain.
    auto mixer = std::make_unique<AudioMixer>();
    source.SetOutputAudioMixerGroup(&mixer->Master());
    auto clip = AudioClip::Create("short", std::vector<float>(80, 0.1f), 8000);
    source.SetClip(clip.get());
    source.SetVolume(1.0f);
    source.Play();
    // The voice has to keep the samples alive by itself from here on. Its 80 samples at 8 kHz last
    // 10 ms, less than one step of about 15.6 ms, so a single frame ends it.
    clip.reset();
    mixer.reset();
    EXPECT_EQ(source.EffectiveGain(), 1.0f);
    EXPECT_TRUE(source.IsPlaying());
    FrameLoop::RunFrame(Step);
    EXPECT_FALSE(source.IsPlaying());

    // Pitch 0 never ends by itself.
    source.SetClip(_clip.get());
    source.SetPitch(0.0f);
    source.Play();
    // 200 steps are 3.125 s, over three times the length of the clip.
    for (int frame = 0; frame < 200; ++frame) {
        FrameLoop::RunFrame(Step);
    }
    EXPECT_TRUE(source.IsPlaying());
}

// A copy takes over volume, loop and clip but not the running voice, so the count stays at 1.
// Destruction takes effect at the end of a frame, hence the RunFrame before the last count. The
// voice loops, so it cannot have run out by itself.
TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsVoiceAndCopiesDoNotShareIt) {
    AudioSource& source = NewSource();
    source.SetClip(_clip.get());
    source.SetLoop(true);
    source.SetVolume(0.3f);
    source.Play();
    GameObject& copy = GameObject::Instantiate(source.gameObject());
    AudioSource* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->IsPlaying());
    EXPECT_EQ(copied->Volume(), 0.3f);
    EXPECT_TRUE(copied->Loop());
    EXPECT_EQ(copied->Clip(), source.Clip());

    EXPECT_EQ(AudioSystem::Voices().PlayingCount(), 1);
    Destroy(source.gameObject());
    FrameLoop::RunFrame(Step);
    EXPECT_EQ(AudioSystem::Voices().PlayingCount(), 0);
}
