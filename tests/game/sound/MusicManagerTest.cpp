/*
 * Plays short generated tracks through a real music object and judges the playlist by sampling its
 * audio source once per frame. Make builds the object and stores the source in _output, Run
 * advances the engine and returns the samples, and the tests read clip changes, volume slopes and
 * restarts out of them, so Make has to come before Run. The fixture keeps the clips alive, because
 * the playlists are given raw pointers to them. The engine's clock, audio and random state are
 * shared, so they are reset or seeded before they are relied on.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/Scripts/Core/MusicManager.h"

using Marrowick::Gorsefield::Sounds::MusicManager;

namespace {

// A power of two, so 64 steps add up to exactly 1.0 with no rounding drift in the frame times.
constexpr double Step = 1.0 / 64.0;

class MusicManagerTest : public ::testing::Test {
protected:
    // The engine is reached through static calls and its state outlives a fixture, so both parts
    // are reset before and after a test.
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::AudioSystem::Reset();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::AudioSystem::Reset();
    }

    std::shared_ptr<engine::AudioClip> Track(const std::string& name, double seconds) {
        // A constant signal at 8 kHz: 1.5 s gives 12000 samples. Rounding to nearest keeps a tiny
        // floating-point error from costing a sample.
        auto clip = engine::AudioClip::Create(
            name, std::vector<float>(static_cast<size_t>(std::lround(seconds * 8000)), 0.1f), 8000);
        _tracks.push_back(clip);
        return clip;
    }

    // The music object as a scene file makes it: settings first, then it wakes.
    MusicManager& Make(std::vector<engine::Ref<engine::AudioClip>> tracks, float fade, float volume,
                       uint32_t seed = 7) {
        // Seeded before the component exists, so the choice of the first track repeats for a given
        // seed.
        engine::Random::InitState(seed);
        engine::GameObject& object = engine::GameObject::Create("Music");
        object.SetActive(false);
        MusicManager& music = object.AddComponent<MusicManager>();
        music.SetBackgroundMusic(std::move(tracks));
        music.SetFadeDuration(fade);
        music.SetVolume(volume);
        // No source is added by hand here: GetComponent finds the one that comes with the
        // MusicManager component.
        music.SetSoundOutput(object.GetComponent<engine::AudioSource>());
        object.SetActive(true);
        _output = object.GetComponent<engine::AudioSource>();
        return music;
    }

    // Time is unscaled engine time in seconds, while PlayTime is the position inside the clip.
    // Clip is empty when the source has no live clip.
    struct Sample {
        double Time;
        std::string Clip;
        float Volume;
        bool Playing;
        float PlayTime;
    };
    // One sample after each frame.
    std::vector<Sample> Run(double seconds) {
        std::vector<Sample> samples;
        // Rounded to whole frames: 0.6 s is 38.4 steps and runs 38.
        const int frames = static_cast<int>(std::lround(seconds / Step));
        for (int i = 0; i < frames; ++i) {
            engine::FrameLoop::RunFrame(Step);
            samples.push_back({engine::Time::UnscaledTimeSinceStart(),
                               _output->Clip().alive() ? _output->Clip()->Name() : std::string(),
                               _output->Volume(), _output->IsPlaying(), _output->Time()});
        }
        return samples;
    }
    // Folds runs of equal names into one entry: first "a" with samples a, a, b, b, c gives a, b,
    // c. A first sample that differs from the given name adds an entry, so a wrong start shows up
    // too. A track that follows itself is not visible here.
    static std::vector<std::string> Order(const std::vector<Sample>& samples, const std::string& first) {
        std::vector<std::string> order{first};
        for (const Sample& sample : samples) {
            if (sample.Clip != order.back()) {
                order.push_back(sample.Clip);
            }
        }
        return order;
    }

    // Owns the clips for the length of the test; Track hands out a second shared pointer, which
    // the tests drop after taking the raw one.
    std::vector<std::shared_ptr<engine::AudioClip>> _tracks;
    // Null until Make sets it. Run uses it without a check.
    engine::AudioSource* _output = nullptr;
};

TEST_F(MusicManagerTest, PlaylistStartsAtTheGeneratorsDrawAndGoesOnInListOrder) {
    std::vector<engine::Ref<engine::AudioClip>> tracks{Track("a", 1.5).get(), Track("b", 1.5).get(),
                                                       Track("c", 1.5).get()};
    for (const int start : {0, 1, 2}) {
        SCOPED_TRACE(start);
        // A seed whose new generator picks this start.
        uint32_t seed = 1;
        // Tries seeds 1, 2, 3 and so on until the generator draws the wanted index. Make sets the
        // same seed again, so the manager repeats that draw.
        for (;; ++seed) {
            engine::Random::InitState(seed);
            engine::RandomGenerator generator = MusicManager::StartIndexGenerator();
            if (generator.Next(0, 3) == start) {
                break;
            }
        }
        engine::FrameLoop::Reset();
        MusicManager& music = Make(tracks, 0.25f, 1.0f, seed);
        EXPECT_EQ(music.CurrentClipIndex(), start);
        const std::string names = "abc";
        std::vector<std::string> expected;
        for (int i = 0; i < 5; ++i) {
            // The list wraps round: a start of 2 expects c, a, b, c, a.
            expected.emplace_back(1, names[static_cast<size_t>((start + i) % 3)]);
        }
        // Four tracks of 1.5 s end at 6 s, so after 6.5 s the fifth is playing and all five names
        // have been seen.
        EXPECT_EQ(Order(Run(4 * 1.5 + 0.5), expected[0]), expected);
    }
}

TEST_F(MusicManagerTest, ThePlaylistsStartDrawsNothingFromTheEnginesSequence) {
    engine::Random::InitState(7);
    const int32_t expected = engine::Random::Range(0, 1000000);
    // Make seeds with 7 again, which restarts the sequence. If choosing the first track took a
    // number from it, the next line would get the second number instead of the first.
    Make({Track("a", 1.5).get(), Track("b", 1.5).get()}, 0.25f, 1.0f, 7);
    EXPECT_EQ(engine::Random::Range(0, 1000000), expected);
}

TEST_F(MusicManagerTest, FadesRiseAndFallLinearlyAroundAnUnscaledWait) {
    // FullFrom is the capped level times Fade, since the rise is one per fade duration: 0.5 * 0.5
    // = 0.25 s. FullUntil adds the wait of Length minus two fades, at least 0: 0.25 + 2 = 2.25 s.
    // A negative FullUntil means that no fall is expected.
    struct Case {
        const char* Name;
        double Length;
        float Fade, Volume;
        double FullFrom, FullUntil; // seconds into the track at the authored level (capped at 1)
    };
    for (const Case& test : {
             Case{"the usual", 3.0, 0.5f, 1.0f, 0.5, 2.5},
             Case{"a quieter level is reached sooner, so all comes earlier", 3.0, 0.5f, 0.5f, 0.25, 2.25},
             Case{"a level above 1 plays at 1", 3.0, 0.5f, 1.5f, 0.5, 2.5},
             Case{"a track of exactly two fades", 1.0, 0.5f, 1.0f, 0.5, 0.5},
             Case{"a track shorter than two fades waits 0", 0.75, 0.5f, 1.0f, 0.5, 0.5},
             Case{"no fades: the track starts again at once", 2.0, 0.0f, 0.8f, 0.0, -1.0},
         }) {
        SCOPED_TRACE(test.Name);
        // The sample times are compared directly with times inside the track, so the clock has to
        // start from 0 again for each case.
        engine::FrameLoop::Reset();
        engine::ScopedLogCapture log;
        Make({Track("only", test.Length).get()}, test.Fade, test.Volume);
        const float level = std::min(test.Volume, 1.0f);
        const auto samples = Run(test.Length + 2 * test.Fade + 0.5);
        // Rising by one per fade duration of scaled time, then flat, then falling to 0 at the end.
        double fullAt = -1.0, fallAt = -1.0;
        for (size_t i = 0; i < samples.size(); ++i) {
            // fullAt is the first sample at the level and fallAt the first one below it after
            // that; both stay at -1 until they are found.
            const Sample& now = samples[i];
            if (fullAt < 0.0 && now.Volume >= level) {
                fullAt = now.Time;
            }
            if (fullAt >= 0.0 && fallAt < 0.0 && now.Volume < level) {
                fallAt = now.Time;
            }
            // Needs an earlier sample and a fade that is not 0. With a fade of 0.5 s a frame adds
            // 0.03125. The frame that reaches the level has set fullAt already, so its shorter,
            // capped step is not measured.
            if (fullAt < 0.0 && i > 0 && test.Fade > 0.0f) {
                ASSERT_NEAR(now.Volume - samples[i - 1].Volume, Step / test.Fade, 1e-4) << now.Time;
            }
        }
        ASSERT_GE(fullAt, 0.0);
        EXPECT_NEAR(fullAt, test.FullFrom, 1.5 * Step);
        if (test.FullUntil >= 0.0) {
            // The fall shows in the first sample below the level, one frame after the wait ends,
            // hence the extra Step.
            EXPECT_NEAR(fallAt, test.FullUntil + Step, 2.5 * Step);
        } else {
            EXPECT_LT(fallAt, 0.0);
        }
        // The fade-out ends with the source stopped and the next track playing from its start.
        double restartAt = -1.0;
        for (size_t i = 1; i < samples.size() && restartAt < 0.0; ++i) {
            // There is a single track, so its name cannot reveal a restart; a position that jumps
            // back or a source that was stopped can.
            const bool again = samples[i].PlayTime < samples[i - 1].PlayTime || !samples[i - 1].Playing;
            if (samples[i].Playing && again) {
                restartAt = samples[i].Time;
            }
        }
        // The fade-out takes the whole fade duration even from a lower level, so the quieter case
        // restarts at 2.25 + 0.5 = 2.75 s. Without fades the restart comes at the track's length.
        const double end = test.FullUntil >= 0.0 ? test.FullUntil + test.Fade : test.Length;
        EXPECT_NEAR(restartAt, end, 3 * Step);
        EXPECT_TRUE(log->Entries().empty());
    }
}

TEST_F(MusicManagerTest, WaitRunsInRealTimeWhileTheFadesStandStillAtTimeScaleZero) {
    Make({Track("a", 3.0).get(), Track("b", 3.0).get()}, 0.5f, 1.0f);
    const std::string first = _output->Clip()->Name();
    Run(0.75);
    EXPECT_EQ(_output->Volume(), 1.0f);
    engine::Time::SetTimeScale(0.0f);
    Run(1.5); // the wait ends at 2.5 s of real time
    EXPECT_EQ(_output->Volume(), 1.0f);
    // Goes from 2.25 s to 3.25 s, past the end of the wait; the fade-out then has no scaled time
    // to move in, so the volume stays at exactly 1.
    const auto paused = Run(1.0);
    for (const Sample& sample : paused) {
        ASSERT_EQ(sample.Volume, 1.0f) << sample.Time;
    }
    engine::Time::SetTimeScale(1.0f);
    // 38 frames are about 0.59 s: 0.5 s finish the fade-out and the rest brings the next track to
    // a volume of about 0.19.
    const auto resumed = Run(0.6);
    EXPECT_EQ(resumed.back().Clip == first, false);
    EXPECT_LT(resumed.back().Volume, 0.25f); // the next track's fade-in has just begun
}

TEST_F(MusicManagerTest, StopMusicSilencesTheTrackAndThePlaylistGoesOn) {
    Make({Track("a", 2.0).get(), Track("b", 2.0).get()}, 0.25f, 1.0f);
    const std::string first = _output->Clip()->Name();
    Run(0.5);
    MusicManager* music = _output->gameObject().GetComponent<MusicManager>();
    music->StopMusic();
    EXPECT_FALSE(_output->IsPlaying());
    // Brings the total to 2.25 s, past the 2 s at which the first track's turn ends, so the flow
    // kept its timing although the source was stopped.
    const auto after = Run(1.75);
    EXPECT_NE(after.back().Clip, first);
    EXPECT_TRUE(after.back().Playing);
}

TEST_F(MusicManagerTest, AnEmptyPlaylistEndsQuietlyWithAWarning) {
    // Opened before Make, so a warning logged while the object wakes is caught as well.
    engine::ScopedLogCapture log;
    Make({}, 1.0f, 1.0f);
    Run(1.0);
    EXPECT_FALSE(_output->IsPlaying());
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].Level, engine::LogLevel::Warning);
    EXPECT_EQ(log->Entries()[0].Message, "MusicManager has no tracks to play.");
}

TEST_F(MusicManagerTest, DestroyingTheComponentEndsTheFlowQuietly) {
    for (const double destroyAt :
         {0.1 /* in the fade-in */, 1.0 /* in the wait */, 2.8 /* in the fade-out */}) {
        SCOPED_TRACE(destroyAt);
        engine::FrameLoop::Reset();
        engine::ScopedLogCapture log;
        Make({Track("a", 3.0).get(), Track("b", 3.0).get()}, 0.5f, 1.0f);
        Run(destroyAt);
        engine::Destroy(*_output->gameObject().GetComponent<MusicManager>());
        // One frame passes before the reference values are taken, so a change within the frame of
        // the destruction does not count.
        Run(Step);
        const float volume = _output->Volume();
        const std::string clip = _output->Clip()->Name();
        // Longer than both 3 s tracks together, so a flow that was still running would have
        // changed the volume or the clip.
        const auto later = Run(8.0);
        for (const Sample& sample : later) {
            ASSERT_EQ(sample.Volume, volume);
            ASSERT_EQ(sample.Clip, clip);
        }
        EXPECT_TRUE(log->Entries().empty());
    }
}

} // namespace
