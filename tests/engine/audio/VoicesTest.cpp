#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
std::shared_ptr<const std::vector<float>> Ramp(size_t count) {
    auto samples = std::make_shared<std::vector<float>>(count);
    for (size_t i = 0; i < count; ++i) {
        (*samples)[i] = static_cast<float>(i) / 100.0f;
    }
    return samples;
}

std::shared_ptr<const std::vector<float>> Constant(float value, size_t count) {
    return std::make_shared<const std::vector<float>>(count, value);
}

// One frame as the loop runs it, as far as audio is concerned: the clock, then the input hooks.
void RunFrame(double seconds) {
    Time::BeginFrame(seconds);
    for (FrameSystem* system : FrameSystems::All()) {
        system->OnInput();
    }
}

class VoicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Reset();
        Time::Reset();
    }
    void TearDown() override {
        AudioSystem::Reset();
        Time::Reset();
    }
};
} // namespace

TEST_F(VoicesTest, VirtualVoicePlaysForLengthOverPitchOfRealTime) {
    constexpr double Step = 1.0 / 64.0; // exact in binary, so the expected frame counts are exact
    struct Case {
        float Pitch;
        float TimeScale;
        double Seconds; // 1 s clip
    };
    for (const Case test : {Case{1.0f, 1.0f, 1.0}, Case{2.0f, 1.0f, 0.5}, Case{-2.0f, 1.0f, 0.5},
                            Case{0.5f, 1.0f, 2.0}, Case{1.0f, 0.0f, 1.0}, Case{-1.0f, 0.0f, 1.0}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << test.Pitch << " time scale " << test.TimeScale);
        Time::SetTimeScale(test.TimeScale);
        AudioVoices& voices = AudioSystem::Voices();
        const VoiceId id = voices.Start({Constant(0.1f, 8000), 8000, 1.0f, test.Pitch, false, nullptr});
        const int frames = static_cast<int>(test.Seconds / Step);
        for (int frame = 1; frame < frames; ++frame) {
            RunFrame(Step);
            ASSERT_TRUE(voices.IsPlaying(id)) << "ended early at frame " << frame;
        }
        RunFrame(Step);
        EXPECT_FALSE(voices.IsPlaying(id));
        EXPECT_EQ(voices.PlayingCount(), 0);
    }
}

TEST_F(VoicesTest, PitchZeroNeverEndsAndLoopingKeepsGoingUntilStopped) {
    AudioVoices& voices = AudioSystem::Voices();
    const VoiceId frozen = voices.Start({Constant(0.1f, 100), 100, 1.0f, 0.0f, false, nullptr});
    const VoiceId looping = voices.Start({Constant(0.1f, 100), 100, 1.0f, 1.0f, true, nullptr});
    for (int frame = 0; frame < 600; ++frame) {
        RunFrame(1.0 / 60.0);
    }
    EXPECT_TRUE(voices.IsPlaying(frozen));
    EXPECT_TRUE(voices.IsPlaying(looping));
    voices.Stop(frozen);
    voices.SetLoop(looping, false);
    RunFrame(1.0);
    EXPECT_FALSE(voices.IsPlaying(frozen));
    EXPECT_FALSE(voices.IsPlaying(looping));
    EXPECT_EQ(voices.Start({Constant(0.1f, 0), 100, 1.0f, 1.0f, false, nullptr}), 0u) << "empty clip";
    EXPECT_FALSE(voices.IsPlaying(0));
}

TEST_F(VoicesTest, MixResamplesForPitchAndEndsVoicesMidBuffer) {
    AudioVoices voices;
    std::vector<float> output(8);

    // Pitch 2 reads every other sample; pitch 0.5 interpolates between neighbours.
    voices.Start({Ramp(100), 1000, 1.0f, 2.0f, false, nullptr});
    voices.Mix(output, 1000);
    EXPECT_EQ(output, (std::vector<float>{0.0f, 0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.12f, 0.14f}));
    voices.StopAll();
    voices.Start({Ramp(100), 1000, 1.0f, 0.5f, false, nullptr});
    voices.Mix(output, 1000);
    for (size_t i = 0; i < output.size(); ++i) {
        EXPECT_NEAR(output[i], 0.005f * static_cast<float>(i), 1e-6f);
    }
    voices.StopAll();

    // The clip rate is converted to the output rate: a 500 Hz clip at pitch 1 on a 1000 Hz output.
    voices.Start({Ramp(100), 500, 1.0f, 1.0f, false, nullptr});
    voices.Mix(output, 1000);
    EXPECT_NEAR(output[3], 0.015f, 1e-6f);
    voices.StopAll();

    // A 3-sample voice ends after 3 frames; the rest of the buffer is silent and it stops playing.
    const VoiceId shortVoice = voices.Start({Constant(0.25f, 3), 1000, 1.0f, 1.0f, false, nullptr});
    voices.Start({Constant(0.5f, 100), 1000, 0.5f, 1.0f, false, nullptr});
    voices.Mix(output, 1000);
    EXPECT_EQ(output, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}));
    EXPECT_FALSE(voices.IsPlaying(shortVoice));
    EXPECT_EQ(voices.PlayingCount(), 1);

    // Loud sums are clamped; every channel of a frame gets the same sample.
    voices.Start({Constant(0.9f, 100), 1000, 1.0f, 1.0f, false, nullptr});
    std::vector<float> stereo(4);
    voices.Mix(stereo, 1000, 2);
    EXPECT_EQ(stereo, (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));

    // Reversed playback starts at the end.
    voices.StopAll();
    voices.Start({Ramp(100), 1000, 1.0f, -1.0f, false, nullptr});
    voices.Mix(output, 1000);
    EXPECT_NEAR(output[0], 0.99f, 1e-6f);
    EXPECT_NEAR(output[1], 0.99f, 1e-6f);
    EXPECT_NEAR(output[2], 0.98f, 1e-6f);
}

TEST_F(VoicesTest, SdlCallbackFillsTheStreamWithTheMix) {
    AudioVoices voices;
    voices.Start({Constant(0.5f, 1000), 1000, 0.5f, 1.0f, false, nullptr});
    // An odd offset: SDL only promises a byte pointer.
    std::vector<uint8_t> bytes(1 + 16 * sizeof(float), 0xFF);
    SdlAudioBackend::FillBuffer(voices, bytes.data() + 1, 16 * sizeof(float), 1000, 1);
    for (int i = 0; i < 16; ++i) {
        float sample;
        std::memcpy(&sample, bytes.data() + 1 + i * sizeof(float), sizeof(float));
        EXPECT_EQ(sample, 0.25f);
    }
    EXPECT_EQ(bytes[0], 0xFF);
}

TEST_F(VoicesTest, SdlDeviceOnTheDummyDriverPlaysVoicesToTheirEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = SdlAudioBackend::Open(AudioSystem::Voices());
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->HasDevice());
    AudioSystem::SetBackend(std::move(backend));
    const VoiceId id = AudioSystem::Voices().Start({Constant(0.5f, 441), 44100, 1.0f, 1.0f, false, nullptr});
    // The device, not the frame clock, moves it on: 10 ms of sound, allowed up to 10 s of waiting.
    for (int i = 0; i < 1000 && AudioSystem::Voices().IsPlaying(id); ++i) {
        SDL_Delay(10);
    }
    EXPECT_FALSE(AudioSystem::Voices().IsPlaying(id));
    AudioSystem::Reset();
    EXPECT_FALSE(AudioSystem::Backend().HasDevice());
}
