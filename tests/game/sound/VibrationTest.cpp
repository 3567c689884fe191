/*
 * Tests the vibration switch and the rule that the first manager of a type to wake is the
 * registered one. VibrationManager takes its on/off state from PlayerPrefs and passes a kind on to
 * Haptics, whose recorded requests the tests read back. The registration tests are function
 * templates run on small probe types, once for each of the two SingletonBehaviour templates.
 * Registration outlives a scene, so these tests use separate probe types, and the check for a
 * missing instance runs in a process of its own.
 */
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Haptics.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Utils/VibrationManager.h"
#include "tests/support/TempDir.h"

using engine::services::HapticKind;
using engine::services::HapticRequest;
using engine::services::Haptics;

namespace {

class VibrationTest : public ::testing::Test {
protected:
    // Preferences and recorded requests are shared by the whole process, so they are cleared here
    // and again after the test. The data path is set before PlayerPrefs is reset, so that the next
    // read goes to the temporary directory.
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::Application::SetPersistentDataPath(_dir.Path());
        engine::PlayerPrefs::Reset();
        Haptics::ClearRequests();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::PlayerPrefs::Reset();
        Haptics::ClearRequests();
    }

    testsupport::TempDir _dir;
};

// A fresh type per use, so each test starts with nothing registered.
template <int N> class Probe : public SingletonBehaviour<Probe<N>> {};
// SingletonBehaviour exists twice, in the global namespace and in Quietwell. The qualified base
// picks the second, and each N makes a separate class with a registered instance of its own.
template <int N> class SoundProbe : public Quietwell::SingletonBehaviour<SoundProbe<N>> {};

TEST_F(VibrationTest, PreferenceReadsOnOnlyForOneOrMissingAndSurvivesARestart) {
    struct Case {
        std::optional<int32_t> Stored;
        bool Enabled;
    };
    VibrationManager& vibration = engine::GameObject::Create("Vibration").AddComponent<VibrationManager>();
    for (const Case& test : {Case{std::nullopt, true}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        // The component is created once and the preference changes beneath it, so it has to follow
        // the stored value and not one remembered from its start. A stored 2 counts as off
        // although it is not zero.
        engine::PlayerPrefs::DeleteAll();
        if (test.Stored) {
            engine::PlayerPrefs::SetInt(VibrationManager::VibrationKey, *test.Stored);
        }
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Reset(); // a new process reads the file again
        EXPECT_EQ(vibration.IsVibrationEnabled(), test.Enabled) << test.Stored.value_or(-1);
        Haptics::ClearRequests();
        vibration.Vibrate(HapticKind::MediumImpact);
        EXPECT_EQ(Haptics::Requests().size(), test.Enabled ? 1u : 0u);
    }

    // Writing stores 0 or 1 and is on disk at once, with no Save of the caller's.
    for (const bool enabled : {false, true, false}) {
        vibration.SetIsVibrationEnabled(enabled);
        EXPECT_FALSE(engine::PlayerPrefs::IsDirty());
        engine::PlayerPrefs::Reset();
        // The fallback of -1 tells a missing key apart from a stored 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(VibrationManager::VibrationKey, -1), enabled ? 1 : 0);
        EXPECT_EQ(vibration.IsVibrationEnabled(), enabled);
    }
}

TEST_F(VibrationTest, VibrateHandsTheKindOnWithoutFallbackRumbleOrHost) {
    VibrationManager& vibration = engine::GameObject::Create("Vibration").AddComponent<VibrationManager>();
    vibration.Vibrate(HapticKind::MediumImpact);
    vibration.Vibrate(HapticKind::Success);
    // Whole requests are compared in order, so a third request or a swapped pair fails too.
    const std::vector<HapticRequest> expected{{HapticKind::MediumImpact, false, false, nullptr, -1},
                                              {HapticKind::Success, false, false, nullptr, -1}};
    EXPECT_EQ(Haptics::Requests(), expected);
}

template <class P> void FirstToWakeStaysRegistered() {
    P& registered = engine::GameObject::Create("First").AddComponent<P>();
    engine::GameObject& second = engine::GameObject::Create("Second");
    second.AddComponent<engine::AudioSource>();
    // The second component is marked for destruction as it is added but exists until the frame has
    // run, so extra must not be used after RunFrame. Its object and the AudioSource beside it
    // stay.
    P& extra = second.AddComponent<P>();
    EXPECT_EQ(P::Instance().get(), &registered);
    EXPECT_TRUE(extra.IsDestroyRequested());
    engine::FrameLoop::RunFrame(0.1);
    EXPECT_EQ(second.GetComponent<P>(), nullptr);
    EXPECT_NE(second.GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_FALSE(second.IsDestroyRequested());
    EXPECT_EQ(P::Instance().get(), &registered);
}

template <class P> void DestroyedInstanceIsReturnedUntilTheNextWakes() {
    engine::SceneManager::SetBuildList({"Town", "Empty"});
    engine::SceneManager::RegisterBuilder("Town", [](engine::Scene& scene) {
        engine::GameObject::Create("Managers", scene).AddComponent<P>();
    });
    engine::SceneManager::RegisterBuilder("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Town");
    engine::FrameLoop::RunFrame(0.1);
    engine::Ref<P> old = P::Instance();
    ASSERT_TRUE(old.alive());

    engine::SceneManager::LoadScene("Empty");
    engine::FrameLoop::RunFrame(0.1);
    EXPECT_FALSE(old.alive());
    // A reference still compares equal to another one to the same object after that object is
    // gone; calling through it throws DeadReferenceError.
    EXPECT_TRUE(P::Instance() == old);
    EXPECT_THROW(P::Instance()->HasWoken(), engine::DeadReferenceError);

    engine::SceneManager::LoadScene("Town");
    engine::FrameLoop::RunFrame(0.1);
    ASSERT_TRUE(P::Instance().alive());
    EXPECT_FALSE(P::Instance() == old);
}

TEST_F(VibrationTest, FirstToWakeStaysRegisteredAndASecondLosesOnlyItsComponent) {
    FirstToWakeStaysRegistered<Probe<1>>();
    FirstToWakeStaysRegistered<SoundProbe<1>>();
}

TEST_F(VibrationTest, AcrossScenesTheDestroyedInstanceIsReturnedUntilTheNextWakes) {
    DestroyedInstanceIsReturnedUntilTheNextWakes<Probe<2>>();
    engine::FrameLoop::Reset();
    DestroyedInstanceIsReturnedUntilTheNextWakes<SoundProbe<2>>();
}

// Run in a new process (the thread-safe style re-executes the program), so nothing has registered.
TEST(SingletonDeathTest, InstanceBeforeAnyRegistrationFailsWithTheTypesShortName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process exits with 0 only if both messages match exactly. The second text says
    // SoundManager without its namespace, which is the short name the test asks for.
    EXPECT_EXIT(
        {
            auto message = [](auto instance) {
                try {
                    instance();
                } catch (const engine::InvalidOperation& error) {
                    return std::string(error.what());
                }
                // Reached when nothing was thrown; it matches neither expected text, so the child
                // exits with 1.
                return std::string("no error");
            };
            const bool ok = message([] { return VibrationManager::Instance(); }) ==
                                "Pre-instantiation missing. An instance of VibrationManager is required to "
                                "exist in the scene." &&
                            message([] { return Quietwell::SoundManager::Instance(); }) ==
                                "Pre-instantiation missing. An instance of SoundManager is required to exist "
                                "in the scene.";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
