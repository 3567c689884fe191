/*
 * Checks that purchase feedback with nothing replaced is routed to scene components: the sound
 * call throws while its manager is missing, and a vibration is recorded by the haptics service
 * once a VibrationManager exists. The fixture clears the global state these calls share before and
 * after a test.
 */
#include "game/Scripts/Utils/PurchaseFeedback.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/services/Haptics.h"
#include "game/Scripts/Utils/VibrationManager.h"
#include "tests/support/TempDir.h"

namespace {

using engine::services::HapticKind;
using engine::services::Haptics;

class PurchaseFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::Application::SetPersistentDataPath(dir.Path());
        engine::PlayerPrefs::Reset();
        Haptics::ClearRequests();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::PlayerPrefs::Reset();
        Haptics::ClearRequests();
    }
    testsupport::TempDir dir;
};

TEST_F(PurchaseFeedbackTest, ByDefaultItGoesToTheManagers) {
    // No sound-effect manager in the scene: the missing singleton is an error, as for every sound.
    EXPECT_THROW(PurchaseFeedback::PlayUpgrade(), std::logic_error);

    engine::GameObject::Create("Vibration").AddComponent<VibrationManager>();
    // No frame runs after the component is added, so the manager has to be usable at once.
    PurchaseFeedback::Vibrate();
    ASSERT_EQ(Haptics::Requests().size(), 1u);
    EXPECT_EQ(Haptics::Requests()[0].Kind, HapticKind::MediumImpact);
}

} // namespace
