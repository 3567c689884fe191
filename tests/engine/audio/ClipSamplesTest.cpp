#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoices.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/Synthesizer.h"

using namespace engine;

namespace {

// A clip whose making is counted: its samples are 0, 0.01, 0.02, ...
struct CountedClip {
    std::shared_ptr<std::atomic<int>> Made = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<AudioClip> Clip;

    explicit CountedClip(size_t count, int sampleRate = 1000) {
        Clip = AudioClip::Deferred(
            "counted", count,
            [made = Made, count] {
                ++*made;
                std::vector<float> samples(count);
                for (size_t i = 0; i < count; ++i) {
                    samples[i] = static_cast<float>(i) / 100.0f;
                }
                return samples;
            },
            sampleRate);
    }

    VoiceSettings Voice() const {
        return {nullptr, Clip->SampleRate(), 1.0f, 1.0f, false, nullptr, Clip->SharedSamples()};
    }
};

// Mixes until the voices sound (the samples are made on a thread of their own), at most two seconds.
std::vector<float> MixUntilHeard(AudioVoices& voices, size_t frames) {
    std::vector<float> output(frames);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    do {
        voices.Mix(output, 1000);
        for (float sample : output) {
            if (sample != 0.0f) {
                return output;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < giveUp);
    return output;
}

} // namespace

TEST(ClipSamplesTest, RecipeClipsMadeOnDemandMatchTheirRenderAndKnowTheirLengthAtOnce) {
    for (
        const char* json : {
            R"({"name":"coin","sampleRate":22050,"tones":[{"frequency":880,"start":0.25,"duration":0.5}]})",
            R"({"tones":[{"wave":"noise","frequency":0,"duration":0.1,"seed":7}]})",
            R"({"sampleRate":8000,"sequences":[{"wave":"triangle","tempo":120,"repeat":2,
                 "notes":["C4","E4:0.5","-:0.5",{"note":"G4","beats":1}]}]})",
            R"({"length":0.3,"gain":4,"tones":[{"wave":"square","duration":0.1},{"wave":"saw","duration":0.1}]})",
        }) {
        SCOPED_TRACE(json);
        const SoundRecipe recipe = SoundRecipe::Parse(json);
        const auto made = Synthesizer::MakeClip(recipe);
        const auto deferred = Synthesizer::MakeClipOnDemand(recipe);
        EXPECT_EQ(deferred->Name(), made->Name());
        EXPECT_EQ(deferred->SampleRate(), made->SampleRate());
        EXPECT_EQ(deferred->SampleCount(), made->SampleCount());
        EXPECT_EQ(deferred->Length(), made->Length());
        EXPECT_FALSE(deferred->SharedSamples()->Ready()) << "nothing made before it is needed";
        const auto samples = deferred->Samples();
        EXPECT_TRUE(
            std::equal(samples.begin(), samples.end(), made->Samples().begin(), made->Samples().end()));
    }
}

TEST(ClipSamplesTest, VoicesWithoutADeviceNeverMakeTheSamples) {
    const CountedClip clip(100);
    AudioVoices voices;
    const VoiceId id = voices.Start(clip.Voice());
    ASSERT_NE(id, 0u);
    voices.Advance(0.05);
    EXPECT_DOUBLE_EQ(voices.Time(id), 0.05);
    voices.Advance(0.05);
    EXPECT_FALSE(voices.IsPlaying(id)) << "ends after its length, as a made clip does";
    EXPECT_EQ(*clip.Made, 0);
    EXPECT_EQ(clip.Clip->Length(), 0.1f);
}

TEST(ClipSamplesTest, AMixedVoiceWaitsForItsSamplesThenSoundsAsAMadeClip) {
    const CountedClip clip(100);
    AudioVoices voices;
    const VoiceId id = voices.Start(clip.Voice());
    const std::vector<float> heard = MixUntilHeard(voices, 8);
    // It waited at the start, so the first buffer heard is the clip's beginning.
    const std::vector<float> expected{0.0f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f};
    for (size_t i = 1; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(heard[i], expected[i]) << i;
    }
    EXPECT_DOUBLE_EQ(voices.Time(id), 0.008);
    EXPECT_EQ(*clip.Made, 1);

    // Started again once made, it sounds at once.
    voices.StopAll();
    voices.Start(clip.Voice());
    std::vector<float> output(8);
    voices.Mix(output, 1000);
    EXPECT_FLOAT_EQ(output[3], 0.03f);
    EXPECT_EQ(*clip.Made, 1);
}

TEST(ClipSamplesTest, SamplesAskedForOnManyThreadsAreMadeOnce) {
    const CountedClip clip(20000);
    std::vector<const float*> seen(4, nullptr);
    {
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < seen.size(); ++i) {
            threads.emplace_back([&clip, &seen, i] { seen[i] = clip.Clip->Samples().data(); });
        }
        clip.Clip->SharedSamples()->MakeSoon();
    }
    EXPECT_EQ(*clip.Made, 1);
    for (const float* data : seen) {
        EXPECT_EQ(data, clip.Clip->Samples().data());
    }
    EXPECT_FLOAT_EQ(clip.Clip->Samples()[150], 1.5f);
}

TEST(ClipSamplesTest, OnADeviceTheSamplesAreMadeOffTheAudioThreadAndTheVoicePlaysToItsEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem::Reset();
    auto backend = SdlAudioBackend::Open(AudioSystem::Voices());
    ASSERT_NE(backend, nullptr);
    AudioSystem::SetBackend(std::move(backend));
    const CountedClip clip(441, 44100);
    const VoiceId id = AudioSystem::Voices().Start(clip.Voice());
    for (int i = 0; i < 1000 && AudioSystem::Voices().IsPlaying(id); ++i) {
        SDL_Delay(10);
    }
    EXPECT_FALSE(AudioSystem::Voices().IsPlaying(id));
    EXPECT_EQ(*clip.Made, 1);
    AudioSystem::Reset();
}

TEST(ClipSamplesTest, AMakingThatFailsLeavesSilenceOfTheClipsLength) {
    const auto clip = AudioClip::Deferred(
        "broken", 50, []() -> std::vector<float> { throw std::runtime_error("no samples"); }, 1000);
    ASSERT_EQ(clip->Samples().size(), 50u);
    EXPECT_TRUE(
        std::all_of(clip->Samples().begin(), clip->Samples().end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(clip->Length(), 0.05f);
}
