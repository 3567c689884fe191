// The scene test harness itself: frames, clicks, captured files, seeds and the reset between tests.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "game/Scripts/SaveSystem/GameData.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"
#include "tests/support/SceneHarness.h"

using testsupport::SceneHarness;
using testsupport::SourcePath;

namespace {

// Filled by every Probe in the scene, in update order. It outlives a harness, so each run has to
// clear it first.
std::vector<int32_t> draws;

// A test-only component: draws a number each frame, and on a click logs, sends an event and saves.
class Probe : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    // One click leaves a trace in each output the harness captures: the log, the analytics events
    // and the save file.
    void OnPointerClick(engine::ui::PointerEventData&) override {
        const std::string& name = gameObject().Name();
        engine::Log::Info("clicked " + name);
        engine::services::AnalyticsClient::LogEvent("probe_click", "object", name);
        namespace save = Marrowick::Stonequay::SaveSystem;
        save::SaveLoadManager::InitSaveData();
        // The record goes in under the key game_save, the text the capture test later looks for in
        // the file.
        save::SaveLoadManager::Save(std::make_shared<save::GameData>(3, 1, false, 0), "game_save");
        save::SaveLoadManager::UpdateSaveFile();
    }

protected:
    void Start() override { engine::Log::Info("probe start " + gameObject().Name()); }
    // The wide range makes it practically impossible for two seeds to give the same twenty numbers
    // by chance.
    void Update() override { draws.push_back(engine::Random::Range(0, 1000000)); }
};

std::filesystem::path ProbeScene() {
    return SourcePath("tests/game/harness/fixtures/Probe.json");
}
std::filesystem::path DemoScene() {
    return SourcePath("tests/fixtures/scenes/Demo.json");
}

class SceneHarnessTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        draws.clear();
        // The scene file names its components by type, so Probe has to be registered before a test
        // opens ProbeScene.
        harness.Registry().Register<Probe>("Probe");
    }
};

TEST_F(SceneHarnessTest, FramesAdvanceTheClockAtTheFixedStep) {
    ASSERT_TRUE(harness.OpenFile(DemoScene()));
    EXPECT_EQ(harness.ActiveScene().Name(), "Demo");
    // Sixty frames make one second, a step of 1/60 s, and the half second below adds 30 frames.
    // The count is exactly 60 because opening the scene runs no frame of its own.
    harness.Frames(60);
    EXPECT_EQ(engine::Time::FrameCount(), 60);
    EXPECT_NEAR(engine::Time::TimeSinceStart(), 1.0, 1e-9);
    harness.Seconds(0.5);
    EXPECT_EQ(engine::Time::FrameCount(), 90);
    EXPECT_NEAR(engine::Time::TimeSinceStart(), 1.5, 1e-9);
}

TEST_F(SceneHarnessTest, FindsObjectsByPathAndByBareName) {
    ASSERT_TRUE(harness.OpenFile(DemoScene()));
    engine::GameObject* byPath = harness.Find("Canvas/Panel/Build");
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(byPath->Name(), "Build");
    EXPECT_EQ(harness.Find("Build"), byPath);
    EXPECT_EQ(harness.Find("Canvas/Build"), nullptr); // a path is followed from the root, level by level
    EXPECT_EQ(harness.Find("Nowhere"), nullptr);
    // A trailing slash adds no level to the path.
    EXPECT_EQ(harness.Find("Canvas/Panel/Build/"), byPath);
}

TEST_F(SceneHarnessTest, AClickOnANamedButtonReachesItsHandler) {
    ASSERT_TRUE(harness.OpenFile(DemoScene()));
    harness.Frames(1);
    auto* button = harness.Find("Canvas/Panel/Build")->GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->OnClick.AddListener([&clicks] { ++clicks; });

    ASSERT_TRUE(harness.Click("Canvas/Panel/Build"));
    EXPECT_EQ(clicks, 1);
    // The title lies over the panel, not over the button: a click there reaches no button.
    ASSERT_TRUE(harness.Click("Canvas/Panel/Title"));
    // Click returned true although no button took the click. Its result tells that the object
    // could be clicked on screen, not that a handler ran.
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(harness.Click("Build"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(SceneHarnessTest, ClicksReachWorldObjectsThroughTheCameraAndUiObjectsThroughTheCanvas) {
    ASSERT_TRUE(harness.OpenFile(ProbeScene()));
    harness.Frames(1);
    // Crate is hit through the camera and Ok through the canvas. Both carry a Probe, so the name
    // in the log shows which object received the click.
    ASSERT_TRUE(harness.Click("Crate"));
    ASSERT_TRUE(harness.Click("Canvas/Ok"));
    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Log, "clicked Crate"));
    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Log, "clicked Ok"));
}

TEST_F(SceneHarnessTest, AClickOnAMissingOrHiddenObjectFailsTheTest) {
    ASSERT_TRUE(harness.OpenFile(ProbeScene()));
    // The macro expects exactly one non-fatal failure containing the given text, the one Click
    // itself reports. Were Click to return true, the inner EXPECT_FALSE would add a second failure
    // and the check would fail.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(harness.Click("Nowhere")), "no object 'Nowhere'");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(harness.Click("Behind")), "'Behind' is not on screen");
    // The object is still found once inactive: the message expected next is the one about the
    // screen, not the one about a missing object.
    harness.Find("Ok")->SetActive(false);
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(harness.Click("Ok")), "not on screen");
}

TEST_F(SceneHarnessTest, CapturesTheLogTheAnalyticsEventsAndTheSaveFileInItsOwnDataFolder) {
    EXPECT_EQ(engine::Application::PersistentDataPath(), harness.DataDir());
    ASSERT_TRUE(harness.OpenFile(ProbeScene()));
    harness.Frames(1);
    // Nothing is written before the click, so the file and the event found below can only come
    // from it.
    EXPECT_FALSE(harness.SaveText().has_value());
    EXPECT_TRUE(harness.AnalyticsLines().empty());

    ASSERT_TRUE(harness.Click("Crate"));
    // The whole list is compared, so a second event or an extra parameter would fail as well.
    EXPECT_EQ(harness.AnalyticsLines(),
              (std::vector<std::string>{
                  R"({"name":"probe_click","parameters":[{"name":"object","value":"Crate"}]})"}));
    ASSERT_TRUE(harness.SaveText().has_value());
    EXPECT_NE(harness.SaveText()->find("game_save"), std::string::npos);
    // The save file lies one folder below the data folder, hence two steps up.
    EXPECT_EQ(harness.SavePath().parent_path().parent_path(), harness.DataDir());
    const std::string log = harness.LogText();
    // The newline in the searched text makes sure the line ends right after the name.
    EXPECT_NE(log.find("info: probe start Crate\n"), std::string::npos) << log;
    EXPECT_NE(log.find("info: clicked Crate\n"), std::string::npos) << log;
}

TEST_F(SceneHarnessTest, AMissingSceneFileIsReportedAndOpensEmpty) {
    EXPECT_FALSE(harness.OpenFile(SourcePath("tests/game/harness/fixtures/Absent.json")));
    EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Error, "Absent.json"));
    // A failed open still leaves an active scene, one without root objects, so later calls have
    // something to work on.
    EXPECT_EQ(harness.ActiveScene().RootCount(), 0u);
}

TEST_F(SceneHarnessTest, OpensNamedScenesFromTheContentRootAndScenesMadeByBuilders) {
    harness.SetContentRoot(SourcePath("tests/fixtures"));
    // The name is looked up under the content root: tests/fixtures and "Demo" lead to the
    // scenes/Demo.json that DemoScene() spells out in full.
    ASSERT_TRUE(harness.OpenScene("Demo"));
    EXPECT_NE(harness.Find("RedHouse"), nullptr);

    ASSERT_TRUE(harness.OpenBuilder("Built",
                                    [](engine::Scene& scene) { engine::GameObject::Create("Made", scene); }));
    EXPECT_EQ(harness.ActiveScene().Name(), "Built");
    EXPECT_NE(harness.Find("Made"), nullptr);
    // Opening a scene replaces the one before it, so objects of Demo are gone.
    EXPECT_EQ(harness.Find("RedHouse"), nullptr);
}

// Opens the probe scene in a harness of its own and returns a copy of the draws. The harness is
// gone when the call returns, so two calls never overlap.
std::vector<int32_t> DrawsOfARun(uint32_t seed) {
    draws.clear();
    SceneHarness run(seed);
    run.Registry().Register<Probe>("Probe");
    // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(run.OpenFile(ProbeScene()));
    run.Frames(10);
    return draws;
}

TEST(SceneHarnessSeedTest, TwoRunsWithOneSeedDrawTheSameNumbers) {
    const std::vector<int32_t> first = DrawsOfARun(7);
    ASSERT_EQ(first.size(), 20u); // two probes, ten frames: the scene opens before the first
    EXPECT_EQ(DrawsOfARun(7), first);
    EXPECT_NE(DrawsOfARun(8), first);
}

TEST(SceneHarnessResetTest, NothingOneRunLeavesBehindReachesTheNext) {
    // Read before any harness exists in this test, to compare with the path once the first one is
    // gone.
    const std::filesystem::path before = engine::Application::PersistentDataPath();
    std::filesystem::path firstData;
    {
        // The block ends the first harness before the second is made. Everything changed inside it
        // is process-wide state or belongs to that harness.
        SceneHarness first;
        firstData = first.DataDir();
        ASSERT_TRUE(first.OpenFile(DemoScene()));
        first.Frames(5);
        engine::Time::SetTimeScale(0.5f);
        engine::PlayerPrefs::SetInt("volume", 3);
        // Written out as well, so the check on the second run covers stored preferences and not
        // only those in memory.
        engine::PlayerPrefs::Save();
        engine::services::Haptics::Play(engine::services::HapticKind::Success);
        engine::Application::SetIsEditor(true);
        first.Touches().Idle(3);
    }
    EXPECT_EQ(engine::Application::PersistentDataPath(), before);
    // The data folder is deleted together with its harness, so a test has to read its files while
    // the harness lives.
    EXPECT_FALSE(std::filesystem::exists(firstData));

    SceneHarness second;
    EXPECT_NE(second.DataDir(), firstData);
    EXPECT_EQ(engine::Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("volume"));
    EXPECT_TRUE(engine::services::Haptics::Requests().empty());
    EXPECT_FALSE(engine::Application::IsEditor());
    // The three idle frames queued on the first harness do not carry over to the second.
    EXPECT_EQ(second.Touches().FramesLeft(), 0u);
    EXPECT_TRUE(engine::SceneManager::BuildList().empty());
    EXPECT_EQ(second.Find("RedHouse"), nullptr);
}

} // namespace
