/*
 * Checks where a pooled player stands while it sounds and what stopping it early does. The fixture
 * builds one default manager before each test; sounds are started at a point, on a moving object
 * or with no place given, frames are run, and the source's position is compared with what was
 * asked. Hear supplies callbacks that collect finished kinds in _heard, which shows how often and
 * in what order playbacks ended. Because the player freed last is reused first, a sound started
 * from a callback lands on the player that has just finished.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/sound/SoundFixture.h"

using engine::Vector3;
using Quietwell::SoundManagerInspector;

namespace {

class SoundPlayerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        _manager = &MakeDefault();
    }
    static Vector3 Where(const engine::Ref<engine::AudioSource>& output) {
        return output->transform().Position();
    }

    SoundManager* _manager = nullptr;
    std::vector<GameSound> _heard;
    // The callback holds the fixture's this pointer, so it may only run while the test object
    // exists.
    SoundManager::PlayFinishedCallback Hear() {
        return [this](GameSound kind) {
            _heard.push_back(kind);
        };
    }
};

const Vector3 Origin{0.0f, 0.0f, 0.0f};

// The player must return to its earlier place before the callback runs. Otherwise the new sound,
// started from that callback at about 0.55 s, would play at the point or be moved by a late
// restore.
TEST_F(SoundPlayerTest, PositionedStandsAtThePointAndIsBackBeforeTheNextSoundTakesIt) {
    const Vector3 point{5.0f, 1.0f, -2.0f};
    engine::Ref<engine::AudioSource> second;
    engine::Ref<engine::AudioSource> output =
        _manager->PlaySoundPositioned(GameSound::NewStar, point, [this, &second](GameSound kind) {
            _heard.push_back(kind);
            second = _manager->PlaySound(GameSound::Upgrade, Hear());
        });
    EXPECT_EQ(Where(output), point);
    Advance(0.5);
    EXPECT_EQ(Where(output), point);
    Advance(0.1);
    // Released: the callback's simple sound took the same player, at the place the player stood.
    ASSERT_TRUE(second.alive());
    EXPECT_EQ(second.get(), output.get());
    EXPECT_EQ(Where(output), Origin);
    Advance(0.25);
    EXPECT_EQ(Where(output), Origin);
    EXPECT_TRUE(output->IsPlaying());
    Advance(0.5);
    EXPECT_EQ(_heard, (std::vector<GameSound>{GameSound::NewStar, GameSound::Upgrade}));
    EXPECT_EQ(SoundManagerInspector::IdleCount(*_manager), 10u);
}

TEST_F(SoundPlayerTest, TrackingFollowsEveryFrameAndLetsGoOnceReleased) {
    engine::GameObject& truck = engine::GameObject::Create("Truck");
    truck.transform().SetPosition({1.0f, 0.0f, 0.0f});
    engine::Ref<engine::AudioSource> second;
    engine::Ref<engine::AudioSource> output =
        _manager->PlaySoundPositioned(GameSound::TruckAdded, &truck, [this, &second](GameSound kind) {
            _heard.push_back(kind);
            second = _manager->PlaySound(GameSound::Upgrade, Hear());
        });
    EXPECT_EQ(Where(output), truck.transform().Position()); // from the frame the sound starts
    // The truck moves before each frame runs and the player must match it right after, so the
    // following may not lag by a frame. All 35 frames have to lie before the release, or the
    // comparison would meet the player back at its old place.
    for (int frame = 1; frame <= 35; ++frame) {
        truck.transform().SetPosition({1.0f + frame * 0.25f, 0.0f, 2.0f});
        engine::FrameLoop::RunFrame(Step);
        ASSERT_EQ(Where(output), truck.transform().Position()) << frame;
    }
    // Released at 0.55 s; the same player plays the callback's sound where it stood before, and the
    // old following does not drag it after the truck.
    for (int frame = 36; frame <= 60 && !second.alive(); ++frame) {
        truck.transform().SetPosition({1.0f + frame * 0.25f, 0.0f, 2.0f});
        engine::FrameLoop::RunFrame(Step);
    }
    ASSERT_TRUE(second.alive());
    EXPECT_EQ(second.get(), output.get());
    // The truck now stands at x = -3, away from the origin in every frame, so a following left
    // over from the first sound would show at once.
    for (int frame = 0; frame < 10; ++frame) {
        truck.transform().SetPosition({-3.0f, 0.0f, frame * 1.0f});
        engine::FrameLoop::RunFrame(Step);
        ASSERT_EQ(Where(output), Origin) << frame;
    }
    Advance(1.0);
    EXPECT_EQ(_heard, (std::vector<GameSound>{GameSound::TruckAdded, GameSound::Upgrade}));
}

// A sound without a target plays to its end where the player stands. When a target is destroyed,
// the player returns to its earlier place on the next frame, but the sound plays on and its
// callback still comes.
TEST_F(SoundPlayerTest, AMissingOrDestroyedTargetEndsTheFollowingWithoutTouchingIt) {
    engine::ScopedLogCapture log;
    // None from the start.
    engine::Ref<engine::AudioSource> lonely =
        _manager->PlaySoundPositioned(GameSound::NewStar, engine::Ref<engine::GameObject>(), Hear());
    EXPECT_EQ(Where(lonely), Origin);

    engine::GameObject& truck = engine::GameObject::Create("Truck");
    truck.transform().SetPosition({4.0f, 0.0f, 4.0f});
    engine::Ref<engine::AudioSource> output =
        _manager->PlaySoundPositioned(GameSound::TruckAdded, &truck, Hear());
    Advance(0.25);
    EXPECT_EQ(Where(output), (Vector3{4.0f, 0.0f, 4.0f}));
    engine::Destroy(truck);
    Advance(Step);
    EXPECT_EQ(Where(output), Origin);
    Advance(0.5);
    EXPECT_EQ(_heard, (std::vector<GameSound>{GameSound::NewStar, GameSound::TruckAdded}));
    EXPECT_TRUE(log->Entries().empty());
    EXPECT_EQ(SoundManagerInspector::IdleCount(*_manager), 10u);
}

TEST_F(SoundPlayerTest, StopImmediateReleasesOnceAndLeavesThePlayerWhereAsked) {
    engine::GameObject& truck = engine::GameObject::Create("Truck");
    truck.transform().SetPosition({4.0f, 0.0f, 4.0f});
    // Differs from the origin, the fixed point and the truck's place, so only the position handed
    // to StopImmediate can satisfy the checks.
    const Vector3 restore{1.0f, 2.0f, 3.0f};
    struct Case {
        const char* Mode;
        engine::Ref<engine::AudioSource> (*Start)(SoundManager&, engine::GameObject&,
                                                  SoundManager::PlayFinishedCallback);
    };
    for (const Case& test : {
             Case{"simple",
                  [](SoundManager&m, engine::GameObject&, SoundManager::PlayFinishedCallback cb) {
                      return m.PlaySound(GameSound::NewStar, std::move(cb));
                  }},
             Case{"positioned",
                  [](SoundManager&m, engine::GameObject&, SoundManager::PlayFinishedCallback cb) {
                      return m.PlaySoundPositioned(GameSound::NewStar, Vector3{9.0f, 9.0f, 9.0f},
                                                   std::move(cb));
                  }},
             Case{"tracking",
                  [](SoundManager&m, engine::GameObject&target, SoundManager::PlayFinishedCallback cb) {
                      return m.PlaySoundPositioned(GameSound::NewStar, &target, std::move(cb));
                  }},
         }) {
        SCOPED_TRACE(test.Mode);
        _heard.clear();
        engine::Ref<engine::AudioSource> output = test.Start(*_manager, truck, Hear());
        Advance(0.1);
        EXPECT_EQ(SoundManagerInspector::IdleCount(*_manager), 9u);
        // No frame runs between the stop and the checks: silence, position, callback and return to
        // the pool must all be done when the call returns.
        SoundManagerInspector::StopImmediate(*_manager, *output, restore);
        EXPECT_FALSE(output->IsPlaying());
        EXPECT_EQ(Where(output), restore);
        EXPECT_EQ(_heard, std::vector<GameSound>{GameSound::NewStar});
        EXPECT_EQ(SoundManagerInspector::IdleCount(*_manager), 10u);
        Advance(1.0); // past the old release time: nothing is released or moved again
        EXPECT_EQ(SoundManagerInspector::IdleCount(*_manager), 10u);
        EXPECT_EQ(Where(output), restore);
        EXPECT_EQ(_heard, std::vector<GameSound>{GameSound::NewStar});
        // The first stop removed the playback, so a second one for the same source has nothing to
        // end and throws.
        EXPECT_THROW(SoundManagerInspector::StopImmediate(*_manager, *output, restore),
                     engine::InvalidOperation);
        // This player now lies on top of the idle ones and serves the next mode, so it is put back
        // at the origin first.
        output->transform().SetPosition(Origin);
    }
    // Two sounds at once get two players.
    EXPECT_NE(_manager->PlaySound(GameSound::NewStar).get(), _manager->PlaySound(GameSound::NewStar).get());
}

TEST_F(SoundPlayerTest, StopImmediateWithoutAPlaybackFails) {
    engine::Ref<engine::AudioSource> output = _manager->PlaySound(GameSound::NewStar);
    // The sound ends by itself after about 0.55 s, so its playback is gone by now although the
    // output still refers to the player.
    Advance(1.0);
    try {
        SoundManagerInspector::StopImmediate(*_manager, *output, Origin);
        FAIL();
    } catch (const engine::InvalidOperation& error) {
        EXPECT_STREQ(error.what(), "Cannot stop, no active playback is registered.");
    }
}

} // namespace
