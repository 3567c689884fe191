// The button and camera steps on a fixture town: a camera rig, a HUD button outside the tutorial,
// and three steps: a welcome with its own button, a camera step that points at the HUD button,
// and a button step whose button was never set.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/game/tutorials/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Strings = std::vector<std::string>;

class ButtonStepsTest : public TutorialSceneTest {
protected:
    engine::Vector3 RigPosition() const { return harness.Find("CameraRig")->transform().Position(); }
    bool HandShown() const { return harness.Find("Tutorial/Hand/Picture")->ActiveSelf(); }
    // Runs frames until the step's panel starts to show; the number of frames run.
    int FramesUntilShown(const std::string& step, int limit = 600) {
        int frames = 0;
        while (!Panel(step).BlocksRaycasts() && frames < limit) {
            harness.Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(ButtonStepsTest, ThePlayerClicksThroughTheStepsAndTheCameraFliesBeforeThePanelShows) {
    Open("Buttons.json");
    harness.Frames(1);
    ASSERT_TRUE(Panel("Welcome").BlocksRaycasts());
    EXPECT_TRUE(InputBlocker::IsCameraBlocked());

    // The harbour step's button, pressed before that step listens, does not count.
    ASSERT_TRUE(harness.Click("HUD/Harbour"));
    ASSERT_TRUE(harness.Click("Tutorial/Steps/Welcome/Ok"));
    harness.Frames(1);
    EXPECT_EQ(Recorded(), (Strings{"welcome"}));
    EXPECT_FALSE(Panel("Welcome").BlocksRaycasts());

    // The flight: a second, with the camera blocked, nothing shown yet.
    const int flight = FramesUntilShown("Harbour");
    EXPECT_GE(flight, 55);
    EXPECT_LE(flight, 62);
    EXPECT_EQ(RigPosition(), engine::Vector3(30.0f, 20.0f, 5.0f));
    EXPECT_TRUE(InputBlocker::IsCameraBlocked());
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(harness.Find("Tutorial/Hand/Picture")->transform().LocalPosition(),
              engine::Vector3(150.0f, 260.0f, 0.0f));
    harness.Seconds(1.0);
    EXPECT_EQ(Recorded(), (Strings{"welcome"})); // the early press was not counted

    ASSERT_TRUE(harness.Click("HUD/Harbour"));
    harness.Frames(1);
    EXPECT_EQ(Recorded(), (Strings{"welcome", "harbour"}));
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Reported(), (Strings{"Welcome", "Harbour"}));

    // The last step has no button: it fails at its start, and gives the camera back.
    EXPECT_EQ(harness.LogLines(),
              (Strings{"error: [BaseTutorialStep] Step 'Broken' failed, so the tutorial stops here: The "
                       "reference of type 'engine::ui::Button' was never set."}));
    EXPECT_FALSE(InputBlocker::IsCameraBlocked());
    harness.Seconds(0.5);
    EXPECT_EQ(Panel("Broken").Alpha(), 0.0f);
    EXPECT_EQ(Reported(), (Strings{"Welcome", "Harbour"}));
}

TEST_F(ButtonStepsTest, APressDuringTheFlightEndsTheCameraStepOneFrameAfterItShows) {
    TutorialTestInstaller::Recorded = {"welcome"};
    Open("Buttons.json");
    harness.Frames(5);
    ASSERT_TRUE(InputBlocker::IsCameraBlocked());
    ASSERT_FALSE(Panel("Harbour").BlocksRaycasts());
    ASSERT_TRUE(harness.Click("HUD/Harbour"));

    FramesUntilShown("Harbour");
    EXPECT_EQ(RigPosition(), engine::Vector3(30.0f, 20.0f, 5.0f));
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(Recorded() == (Strings{"welcome"}));
    harness.Frames(1);
    EXPECT_EQ(Recorded(), (Strings{"welcome", "harbour"}));
    EXPECT_FALSE(HandShown());
}

TEST_F(ButtonStepsTest, ACameraStepDestroyedDuringItsFlightIsNeverResumed) {
    TutorialTestInstaller::Recorded = {"welcome"};
    Open("Buttons.json");
    harness.Frames(5);
    engine::Destroy(*harness.Find("Tutorial/Steps/Harbour"));
    harness.Seconds(2.0);
    EXPECT_EQ(RigPosition(), engine::Vector3(30.0f, 20.0f, 5.0f)); // the flight itself went on
    EXPECT_EQ(Controller().CurrentStepIndex(), 1);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(harness.LogText(), "");
}

} // namespace
} // namespace tutorialtest
