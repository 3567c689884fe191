/*
 * Runs small scenes written as JSON to check how loading progress reaches a bar's fill. The screen
 * starts a load, the scene service reports progress through an event, and the bar turns each
 * report into a width. Tests either step frames and let a real load drive the bar, or leave the
 * town out of the build list so that the screen stays open and can be examined. A probe component
 * records the width at the end of each frame, since the scene is gone once the load succeeds.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SceneContext.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Scene/ISceneService.h"
#include "game/Scripts/UI/ProgressBarView.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace {

using Marrowick::Stonequay::Scene::ISceneService;
using Marrowick::Stonequay::UI::ProgressBarView;

// Writes the fill's width after every frame's work.
class FillProbe : public engine::Component {
public:
    // Static because the probe is destroyed with its scene when the town replaces it, and the test
    // reads the widths afterwards. Each SetUp must therefore clear it.
    static inline std::vector<float> Widths;

    void VisitFields(engine::scenefile::FieldVisitor& visitor) { visitor.Field("_fill", _fill); }

protected:
    void LateUpdate() override { Widths.push_back(_fill->SizeDelta().x); }

private:
    engine::Ref<engine::ui::RectTransform> _fill;
};

// The loading scene: its context with the scene-service installer, the bar (400 wide, showing a
// quarter from its wake), an error label and the screen.
const char* const LoadingScene = R"({"objects": [
  {"name": "Context", "components": [
    {"type": "SceneContext", "Installers": [{"ref": "Context", "component": "SceneInstaller"}]},
    {"type": "SceneInstaller"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 20]},
      {"type": "ProgressBarView", "_foreground": "Canvas/Bar/Fill", "_isNeedInitialValue": true,
       "_initialValue": 0.25}],
     "children": [{"name": "Fill", "components": [{"type": "Image"},
                                                   {"type": "RectTransform", "sizeDelta": [400, 20]}]}]},
    {"name": "Error", "components": [{"type": "Text"}]},
    {"name": "Screen", "components": [
      {"type": "LoadingScreen", "_progressBarView": "Canvas/Bar", "_errorText": "Canvas/Error"},
      {"type": "FillProbe", "_fill": "Canvas/Bar/Fill"}]}]}
]})";

class LoadingScreenTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        FillProbe::Widths.clear();
        _registry.Register<FillProbe>("FillProbe");
        AddScene("Loading", LoadingScene);
        AddScene("City", R"({"objects": [{"name": "Town"}]})");
    }
    float FillWidth() { return Get<engine::ui::RectTransform>("Fill").SizeDelta().x; }
    // Resolves the service from the open scene's own container, so a scene with a "Context" object
    // must be open first. The reference belongs to that scene's service and should not be kept
    // across a scene change.
    engine::Event<float>& Progress() {
        auto& context = Get<engine::di::SceneContext>("Context");
        return context.GetContainer()->Resolve<ISceneService>().LoadingProgressChanged();
    }
};

TEST_F(LoadingScreenTest, TheBarFollowsTheLoadOfTheTownUntilTheTownReplacesIt) {
    engine::SceneManager::SetBuildList({"Loading", "City"});
    engine::ScopedLogCapture log;
    Open("Loading");
    // A quarter of the 400 wide fill is 100.
    EXPECT_FLOAT_EQ(FillWidth(), 100.0f) << "the initial value shows from the wake on";

    Frames(1); // started: the load begins and reports 0
    Frames(1); // reports 0.9, a full bar; then the town is loaded
    // Exactly two entries: the reported 0 has replaced the initial 100 by the end of the first
    // frame, and 0.9 fills the bar in the second. The probe then goes away with its scene.
    EXPECT_EQ(FillProbe::Widths, (std::vector<float>{0.0f, 400.0f}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "City");
    // The extra frames give late errors from the replaced scene a chance to reach the log.
    Frames(2);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(LoadingScreenTest, ProgressIsScaledForTheLoadAndTheFillNeverLeavesItsFrame) {
    // No town in the build list: the screen stays, so the service's event can be driven by hand.
    engine::SceneManager::SetBuildList({"Loading"});
    engine::ScopedLogCapture log;
    Open("Loading");
    // The screen must have started before reports are sent by hand. Its own load fails in this
    // frame, which the open log capture absorbs.
    Frames(1);
    struct Case {
        float Reported;
        float Width;
    };
    // The width is the report divided by 0.9, held between 0 and 1, times 400. So 0.45 gives 0.5
    // and 200, 0.99 gives 1.1 and is cut to 400, and both a negative report and NaN give 0.
    for (const Case& test :
         {Case{0.45f, 200.0f}, Case{0.9f, 400.0f}, Case{0.0f, 0.0f}, Case{0.99f, 400.0f}, Case{1.0f, 400.0f},
          Case{-0.2f, 0.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        Progress().Invoke(test.Reported);
        EXPECT_NEAR(FillWidth(), test.Width, 1e-3f) << test.Reported;
        // Progress changes the width only; the authored height of 20 stays.
        EXPECT_FLOAT_EQ(Get<engine::ui::RectTransform>("Fill").SizeDelta().y, 20.0f);
    }
}

TEST_F(LoadingScreenTest, AFailedLoadIsShownOnTheScreenAndInTheLogAndTheGameKeepsRunning) {
    engine::SceneManager::SetBuildList({"Loading"});
    engine::ScopedLogCapture log;
    Open("Loading");
    Frames(1);
    const std::string expected =
        "[LoadingScreen] Loading failed: The scene 'City' could not be loaded: it is not in the build list.";
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, expected));
    // The label shows the same full text as the log, prefix included.
    EXPECT_EQ(Get<engine::ui::Text>("Error").GetText(), expected);
    EXPECT_FALSE(log->Contains("Unobserved task exception")) << "reported once, by the screen";
    Frames(60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Loading");
}

TEST_F(LoadingScreenTest, ABarIgnoresProgressBeforeItWakesAndShowsItsAuthoredFillWithoutAnInitialValue) {
    AddScene("Bars", R"({"objects": [
      {"name": "Sleeping", "active": false, "components": [
        {"type": "ProgressBarView", "_foreground": "Sleeping/SleepingFill"}],
       "children": [{"name": "SleepingFill", "components": [{"type": "RectTransform", "sizeDelta": [300, 10]}]}]},
      {"name": "Empty", "components": [{"type": "ProgressBarView"}]},
      {"name": "Plain", "components": [{"type": "ProgressBarView", "_foreground": "Plain/PlainFill"}],
       "children": [{"name": "PlainFill", "components": [{"type": "RectTransform", "sizeDelta": [300, 10]}]}]}
    ]})");
    engine::SceneManager::SetBuildList({"Bars"});
    engine::ScopedLogCapture log;
    Open("Bars");
    // A bar left without its fill says which, and takes progress without failing.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "[ProgressBarView] 'Empty' has no _foreground set"));
    // Also proves that the missing fill is tolerated on each later call, not only at wake.
    Get<ProgressBarView>("Empty").SetProgress(0.5f);
    Get<ProgressBarView>("Sleeping").SetProgress(0.5f);
    EXPECT_FLOAT_EQ(Get<engine::ui::RectTransform>("SleepingFill").SizeDelta().x, 300.0f);
    // No initial value is requested for this bar, so waking leaves the authored 300 alone.
    EXPECT_FLOAT_EQ(Get<engine::ui::RectTransform>("PlainFill").SizeDelta().x, 300.0f);

    // Woken later, it takes the full width then; the call before changed nothing.
    Get<ProgressBarView>("Sleeping").gameObject().SetActive(true);
    // Half of 300 is 150. Had the call made while asleep shrunk the fill to 150, the bar would
    // have taken that as its full width and this would give 75.
    Get<ProgressBarView>("Sleeping").SetProgress(0.5f);
    EXPECT_FLOAT_EQ(Get<engine::ui::RectTransform>("SleepingFill").SizeDelta().x, 150.0f);
}

} // namespace
