// The tutorial's sequence on a fixture scene: four steps whose conditions the test sets, a hand,
// the controller bound as the level binds it, and the level's completed-step record.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "game/Scripts/Tutorials/TutorialHand.h"
#include "tests/game/tutorials/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Strings = std::vector<std::string>;

class TutorialSequenceTest : public TutorialSceneTest {};

TEST_F(TutorialSequenceTest, RecordedStepsArePassedOverWithinTheInitialiseCall) {
    TutorialTestInstaller::Recorded = {"welcome", "roads", "trucks"};
    Open("Steps.json");

    // Opening ran the container's initialise: the fourth step already has its turn, untested yet.
    EXPECT_EQ(Controller().CurrentStepIndex(), 3);
    EXPECT_EQ(Flag("Coins").StartTests, 0);
    for (const char* name : {"Welcome", "Roads", "Trucks"}) {
        EXPECT_EQ(Flag(name).StartTests, 0) << name;
        EXPECT_FALSE(Panel(name).BlocksRaycasts()) << name;
    }
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());

    harness.Frames(1);
    EXPECT_EQ(Flag("Coins").StartTests, 1);
    EXPECT_TRUE(Panel("Coins").BlocksRaycasts());
    EXPECT_TRUE(InputBlocker::IsCameraBlocked());
    EXPECT_FALSE(harness.Find("Tutorial/Hand/Picture")->ActiveSelf());
    EXPECT_TRUE(Reported().empty()); // passed-over steps send nothing
}

TEST_F(TutorialSequenceTest, AStepRunsToItsEndAndTheNextOneStartsBeforeItIsReported) {
    TutorialTestInstaller::Recorded = {"roads", "trucks"};
    Open("Steps.json");
    Flag("Welcome").StartReady = false;
    harness.Frames(3);
    EXPECT_EQ(Flag("Welcome").StartTests, 3);
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());

    Flag("Welcome").StartReady = true;
    harness.Frames(1);
    EXPECT_TRUE(InputBlocker::IsCameraBlocked());
    EXPECT_TRUE(Panel("Welcome").BlocksRaycasts());
    harness.Seconds(0.5);
    EXPECT_FLOAT_EQ(Panel("Welcome").Alpha(), 1.0f);

    Flag("Welcome").EndReady = true;
    harness.Frames(1);
    // The controller's handler comes before the journal's on each step, and starts the next step
    // from inside it: the recorded steps behind Welcome passed, innermost first, before Welcome's
    // own event went out.
    EXPECT_EQ(Journal, (Strings{"ended Trucks", "ended Roads", "ended Welcome", "sent Welcome"}));
    EXPECT_EQ(Controller().CurrentStepIndex(), 3);
    EXPECT_EQ(Recorded(), (Strings{"roads", "trucks", "welcome"}));
    EXPECT_FALSE(Panel("Welcome").BlocksRaycasts());
    // Coins had its turn within that frame; its start is tested from the next one.
    EXPECT_EQ(Flag("Coins").StartTests, 0);
    harness.Seconds(0.5);
    EXPECT_FLOAT_EQ(Panel("Welcome").Alpha(), 0.0f);
    EXPECT_EQ(Reported(), (Strings{"Welcome"}));
    EXPECT_TRUE(InputBlocker::IsCameraBlocked()); // Coins is shown now
}

TEST_F(TutorialSequenceTest, AStepCountedDoneAtOnceIsReportedButNotRecorded) {
    Open("Steps.json");
    Flag("Welcome").Instant = true;
    harness.Frames(1);
    EXPECT_EQ(Journal, (Strings{"ended Welcome", "sent Welcome"}));
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(Panel("Welcome").Alpha(), 0.0f);
    EXPECT_FALSE(Panel("Welcome").BlocksRaycasts());
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());
    EXPECT_EQ(Controller().CurrentStepIndex(), 1);
    harness.Frames(1);
    EXPECT_EQ(Reported(), (Strings{"Welcome"}));

    // At the next level start the step waits for its start condition again.
    TutorialTestInstaller::Recorded = Recorded();
    Open("Steps.json");
    EXPECT_EQ(Controller().CurrentStepIndex(), 0);
    harness.Frames(1);
    EXPECT_EQ(Flag("Welcome").StartTests, 1);
    EXPECT_TRUE(Panel("Welcome").BlocksRaycasts());
}

TEST_F(TutorialSequenceTest, AStepWhoseEndAlreadyHoldsEndsOneFrameAfterItIsShownAndEndsHidden) {
    Open("Steps.json");
    Flag("Welcome").EndReady = true;
    harness.Frames(1);
    EXPECT_TRUE(Panel("Welcome").BlocksRaycasts());
    EXPECT_GT(Panel("Welcome").Alpha(), 0.0f); // the fade in has begun
    EXPECT_TRUE(Recorded().empty());

    harness.Frames(1);
    EXPECT_EQ(Recorded(), (Strings{"welcome"}));
    EXPECT_FALSE(Panel("Welcome").BlocksRaycasts());
    harness.Seconds(0.5);
    EXPECT_EQ(Panel("Welcome").Alpha(), 0.0f);
}

TEST_F(TutorialSequenceTest, AStepThatKeepsTheCameraBlockedLeavesItBlocked) {
    TutorialTestInstaller::Recorded = {"welcome", "roads"};
    Open("Steps.json");
    Flag("Coins").StartReady = false;
    harness.Frames(1);
    ASSERT_TRUE(InputBlocker::IsCameraBlocked());
    Flag("Trucks").EndReady = true;
    harness.Frames(2);
    EXPECT_EQ(Recorded(), (Strings{"welcome", "roads", "trucks"}));
    EXPECT_TRUE(InputBlocker::IsCameraBlocked());
}

TEST_F(TutorialSequenceTest, TheHandStandsAtTheScaledPositionAndPunchesUntilStopped) {
    engine::Screen::SetSize(540, 960); // half the reference resolution
    TutorialTestInstaller::Recorded = {"welcome"};
    Open("Steps.json");
    engine::GameObject& picture = *harness.Find("Tutorial/Hand/Picture");
    harness.Frames(1);
    ASSERT_TRUE(picture.ActiveSelf());

    // Authored at (540, 480): on this screen it stands at (270, 240) and punches up to 25 above.
    float highest[2] = {0.0f, 0.0f}; // in the first and the second second: the punch loops
    float lowest = 1000.0f;
    for (int frame = 0; frame < 120; ++frame) {
        harness.Frames(1);
        const engine::Vector3 at = picture.transform().LocalPosition();
        EXPECT_FLOAT_EQ(at.x, 270.0f);
        highest[frame / 60] = std::max(highest[frame / 60], at.y);
        lowest = std::min(lowest, at.y);
    }
    for (float high : highest) {
        EXPECT_GT(high, 255.0f);
        EXPECT_LE(high, 265.0f);
    }
    EXPECT_GE(lowest, 240.0f - 0.25f - 1e-3f); // springs back past the start by 1% at most

    Flag("Roads").EndReady = true;
    harness.Frames(1);
    EXPECT_FALSE(picture.ActiveSelf());
    const engine::Vector3 stoppedAt = picture.transform().LocalPosition();
    harness.Frames(10);
    EXPECT_EQ(picture.transform().LocalPosition(), stoppedAt); // the punch is killed, not finished

    // Shown again, it is placed anew and punches again.
    auto& hand = Get<Marrowick::Stonequay::Tutorials::TutorialHand>("Tutorial/Hand");
    hand.Activate({1080.0f, 0.0f, 0.0f});
    EXPECT_TRUE(picture.ActiveSelf());
    EXPECT_EQ(picture.transform().LocalPosition(), engine::Vector3(540.0f, 0.0f, 0.0f));
    harness.Frames(10);
    EXPECT_GT(picture.transform().LocalPosition().y, 0.0f);
    hand.Stop();
}

TEST_F(TutorialSequenceTest, ADestroyedStepEndsTheSequenceWhenItsTurnComes) {
    Open("Steps.json");
    harness.Frames(1);
    engine::Destroy(*harness.Find("Tutorial/Steps/Roads"));
    harness.Frames(1);
    Flag("Welcome").EndReady = true;
    harness.Frames(3);
    EXPECT_EQ(Controller().CurrentStepIndex(), 1);
    EXPECT_EQ(Flag("Trucks").StartTests, 0);
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());
    EXPECT_EQ(harness.LogText(), "");
}

TEST_F(TutorialSequenceTest, AStepThatFailsPartWayPutsTheCameraAndPanelBackAndStopsTheTutorial) {
    TutorialTestInstaller::Recorded = {"welcome"};
    Open("Steps.json");
    harness.Frames(1);
    ASSERT_TRUE(InputBlocker::IsCameraBlocked());
    ASSERT_TRUE(harness.Find("Tutorial/Hand/Picture")->ActiveSelf());

    Flag("Roads").BreakOnEnd = true;
    harness.Frames(1);
    EXPECT_EQ(harness.LogLines(), (Strings{"error: [BaseTutorialStep] Step 'Roads' failed, so the tutorial "
                                           "stops here: the end test broke"}));
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());
    EXPECT_EQ(Panel("Roads").Alpha(), 0.0f);
    EXPECT_FALSE(Panel("Roads").BlocksRaycasts());
    EXPECT_FALSE(harness.Find("Tutorial/Hand/Picture")->ActiveSelf());

    harness.Seconds(1.0);
    EXPECT_EQ(Controller().CurrentStepIndex(), 1);
    EXPECT_EQ(Flag("Trucks").StartTests, 0);
    EXPECT_EQ(Recorded(), (Strings{"welcome"}));
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(harness.LogLines().size(), 1u); // and no unobserved-task report besides
}

// A step's waits end with its scene or its own object; nothing is tested or resumed afterwards
// (the sanitizer build would catch a touch of freed memory).
TEST_F(TutorialSequenceTest, WaitsEndWithTheStepsSceneOrObject) {
    Open("Steps.json");
    Flag("Welcome").StartReady = false;
    harness.Frames(2);
    engine::Destroy(*harness.Find("Tutorial/Steps/Welcome"));
    harness.Frames(3);
    EXPECT_EQ(Controller().CurrentStepIndex(), 0);

    Open("Steps.json");
    harness.Frames(1);
    ASSERT_TRUE(Panel("Welcome").BlocksRaycasts()); // shown, waiting for its end
    Open("Steps.json");                             // the level reloads meanwhile
    harness.Frames(3);
    EXPECT_EQ(Flag("Welcome").StartTests, 1);
    EXPECT_EQ(harness.LogText(), "");
}

TEST(TutorialControllerTest, AnEmptyTutorialStartsNothing) {
    TutorialController controller({});
    controller.Initialize();
    EXPECT_EQ(controller.CurrentStepIndex(), 0);
    controller.Dispose();
}

} // namespace
} // namespace tutorialtest
