// Restoring a saved town: every value comes back, a save straight after changes nothing, and what
// a hand-edited or foreign file holds is kept within what the town can show.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/Scripts/Core/AreaCompletedPopup.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/Location/ILocationNumberController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/game/level/SavedTown.h"

namespace leveltest {
namespace {

using Marrowick::Stonequay::Core::ILocationNumberController;

// Plots 1 to 6 get the given level and 7 to 24 stay at 0, so a restore that mixes up ids or gives
// every plot the same level is noticed. The lines must match the writer's layout, because the text
// is later compared with a saved file.
std::string Levels(int32_t level) {
    std::string text;
    for (int id = 1; id <= 24; ++id) {
        text += "          \"" + std::to_string(id) + "\": " + std::to_string(id <= 6 ? level : 0) +
                (id < 24 ? ",\n" : "\n");
    }
    return text;
}

std::string MidGame(int32_t woodRow, int32_t lastFactory, int32_t level) {
    return MidGameSave(woodRow, lastFactory, Levels(level));
}

TEST_F(LevelTest, ARestoredMidGameTownHasEveryValueBackAndSavingAgainChangesNothing) {
    const std::string saved = MidGame(12, 5, 3);
    // The file has to be in place before the town opens, because the level start reads it then.
    WriteSave(saved);
    OpenTown();
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    EXPECT_EQ(Resolve<CoinsController>().Coins().Value(), 123456);
    EXPECT_EQ(Resolve<PopulationController>().Population().Value(), 789);
    const auto& factories = Resolve<FactoryController>();
    // The controller works on the same table that the save record holds, so a level raised in play
    // is in the next save without being copied back.
    EXPECT_EQ(factories.CurrentLevels, Level().FactoryProgress()->Progress) << "one shared table";
    EXPECT_EQ(factories.CurrentLevels->At(FactoryType::Wood), 12);
    EXPECT_EQ(factories.CurrentLevels->At(FactoryType::Rock), 3);
    const auto& progression = Resolve<ProgressionController>();
    EXPECT_EQ(progression.FactoryTypes(), FactoryType::Wood | FactoryType::Rock);
    EXPECT_EQ(progression.MaxLevel(), 3) << "two modernisation milestones passed";
    EXPECT_EQ(Resolve<ILocationNumberController>().LocationNumber(), 3);
    const auto& quests = *harness.Find("HUD/Quests")->GetComponent<QuestsController>();
    EXPECT_EQ(quests.CurrentChapter(), 2);
    EXPECT_EQ(quests.CurrentMilestone(), 3);
    // The quest progress is shared with its record in the same way as the factory levels.
    EXPECT_EQ(quests.ProgressByType, Level().QuestsProgress()->Progress);
    // Checks both sides of the split made by Levels: the first six plots at 3, the others still at
    // 0.
    for (const auto& plot : Resolve<ConstructionsManager>().Objects()) {
        EXPECT_EQ(plot->Level(), plot->ConstructionId() <= 6 ? 3 : 0) << plot->ConstructionId();
    }
    EXPECT_FALSE(Level().OptionsData()->MusicOn);
    EXPECT_TRUE(Level().TutorialsProgress()->CompletedTutorials.Contains("add_first_truck_tutorial"));

    // Saving right after the restore must give back the same text, character for character. That
    // also covers values not checked above, such as the applied upgrades, the completed quests and
    // the fractional quest progress of 2.5.
    LoseFocus();
    EXPECT_EQ(harness.SaveText(), saved);
    // The unlocked areas are announced again at every start, with the saved location number.
    EXPECT_EQ(harness.AnalyticsLines(),
              std::vector<std::string>{R"({"name":"factory_unlock","parameters":[{"name":"location_number",)"
                                       R"("value":"3"},{"name":"factory_name","value":"Wood, Rock"}]})"});
}

TEST_F(LevelTest, WhatTheTownCannotShowIsKeptWithinItsLimits) {
    // A row past the ladder, no area at all, a level above the highest.
    WriteSave(MidGame(5000, 0, 7));
    OpenTown();
    const auto& factories = Resolve<FactoryController>();
    // Rows count from 0 and levels from 1, so the last of 100 rows is row 99 and reads as level
    // 100 on the next line.
    EXPECT_EQ(factories.CurrentLevels->At(FactoryType::Wood), 99) << "the ladder's last row";
    EXPECT_EQ(factories.GetCurrentLevel(FactoryType::Wood), 100);
    EXPECT_EQ(Resolve<ProgressionController>().FactoryTypes(), FactoryType::Wood) << "wood is always open";
    // The saved 7 is cut to 4, the highest level of a plot.
    EXPECT_EQ(Resolve<ConstructionsManager>().Objects()[0]->Level(), 4);
    // The list is compared as a whole: the ladder row is reported, while the empty set of areas
    // and the plot level are corrected without a message.
    EXPECT_EQ(Complaints(),
              std::vector<std::string>{"warning: [LevelManager] The saved level row 5000 of Wood lies "
                                       "outside its ladder of 100 rows; row 99 is restored."});
    // The limits must reach the records as well as the view. The new file holds row 99, area 1 and
    // level 4 in place of 5000, 0 and 7.
    LoseFocus();
    EXPECT_NE(harness.SaveText()->find("\"Wood\": 99,"), std::string::npos);
    EXPECT_NE(harness.SaveText()->find("\"LastFactory\": 1\n"), std::string::npos);
    EXPECT_NE(harness.SaveText()->find("\"1\": 4,"), std::string::npos);
}

TEST_F(LevelTest, SavedValuesOutsideTheGamesRangeAreClampedWithOneWarningEach) {
    std::string saved = MidGame(12, 5, 3);
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"Coins\": 123456", "\"Coins\": -500"},
             {"\"Population\": 789", "\"Population\": -1000000"},
             {"\"CurrentChapter\": 2", "\"CurrentChapter\": 1000000000"},
             {"          9,\n          10\n", "          -1,\n          9,\n          99999\n"}}) {
        const size_t at = saved.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        saved.replace(at, from.size(), to);
    }
    WriteSave(saved);
    OpenTown();
    EXPECT_EQ(
        Complaints(),
        (std::vector<std::string>{
            "warning: [LevelManager] The saved Coins -500 is below 0; 0 is restored.",
            "warning: [LevelManager] The saved Population -1000000 is below 0; 0 is restored.",
            "warning: [LevelManager] The saved CurrentChapter 1000000000 lies outside chapters 1 to 4; "
            "chapter 4 is restored.",
            "warning: [LevelManager] The saved AppliedUpgrades hold indexes no upgrade has (-1, 99999); "
            "they are dropped."}));
    EXPECT_EQ(Resolve<CoinsController>().Coins().Value(), 0);
    EXPECT_EQ(Resolve<PopulationController>().Population().Value(), 0);
    EXPECT_EQ(harness.Find("HUD/Quests")->GetComponent<QuestsController>()->CurrentChapter(), 4)
        << "every chapter done";
    EXPECT_EQ(Level().UpgradesData()->AppliedUpgrades, (engine::OrderedSet<int32_t>{9}));
    LoseFocus();
    EXPECT_NE(harness.SaveText()->find("\"Coins\": 0,"), std::string::npos);
    EXPECT_NE(harness.SaveText()->find("\"Population\": 0,"), std::string::npos);
    EXPECT_NE(harness.SaveText()->find("\"CurrentChapter\": 4,"), std::string::npos);
    EXPECT_NE(harness.SaveText()->find("\"AppliedUpgrades\": [\n          9\n        ]"), std::string::npos)
        << *harness.SaveText();
}

TEST_F(LevelTest, CompletingTheAreaSavesTheNextLocationAndTheNextTownReportsIt) {
    OpenTown();
    harness.Frames(1);
    // Called directly instead of through a tap. A new player's file holds location 0 but counts as
    // location 1, so the next one is 2.
    harness.Find("Popups/AreaCompletedPopup")->GetComponent<AreaCompletedPopup>()->LoadNextScene();
    // Read before another frame runs, which shows that the save is made inside the call and does
    // not wait for the scene change.
    ASSERT_TRUE(harness.SaveText().has_value());
    EXPECT_NE(harness.SaveText()->find("\"CurrentLocation\": 2,"), std::string::npos) << *harness.SaveText();

    harness.Frames(4); // the loading scene, then the town again
    // An ASSERT, because the lookups below make sense only once the town is the active scene
    // again.
    ASSERT_EQ(engine::SceneManager::GetActiveScene().Name(), "City");
    EXPECT_EQ(Resolve<ILocationNumberController>().LocationNumber(), 2);
    // The last line is the one to read: the first town has already reported location 1 in an
    // earlier line.
    EXPECT_NE(harness.AnalyticsLines().back().find(R"({"name":"location_number","value":"2"})"),
              std::string::npos)
        << harness.AnalyticsLines().back();
}

TEST_F(LevelTest, AFocusLossBeforeThisLevelsRecordsAreLoadedWritesNothing) {
    OpenTown();
    LoseFocus();
    // Kept after a normal save, so that the early manager has real progress it could overwrite.
    const auto written = harness.SaveText();
    // A level manager of a later town, before its level start: the save manager is initialised.
    ASSERT_TRUE(Marrowick::Stonequay::SaveSystem::SaveLoadManager::Initialized());
    auto& early =
        engine::GameObject::Create("Early").AddComponent<Marrowick::Stonequay::Core::LevelManager>();
    // This manager has no loaded records yet. If it saved now, the file would lose the player's
    // progress, so the call has to leave the text as it was.
    early.SaveData();
    EXPECT_EQ(harness.SaveText(), written);
}

TEST_F(LevelTest, AnEmptyRequiredReferenceIsNamedWithItsComponentAndField) {
    // The scene is edited in a copy of the content, so the project's own files stay as they are
    // for the other tests.
    testsupport::TempDir content;
    std::filesystem::copy(testsupport::SourcePath("content"), content.Path(),
                          std::filesystem::copy_options::recursive);
    const auto city = content.Path() / "scenes" / "City.json";
    std::ifstream in(city);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same path is opened for writing further down, as some platforms refuse to
    // write a file that is still open.
    in.close();
    for (const std::string field : {"\"_rockFactory\": \"WorldCanvas/FactoryPanels/RockPanel\"",
                                    "\"_touchCameraController\": \"CameraRig\"",
                                    "\"_metalFactory\": \"Town/Factories/MetalFactory\""}) {
        // Looks for the exact key, spacing and path. A renamed field or a moved object stops the
        // test here, instead of leaving the reference filled and failing later with a less clear
        // message.
        const size_t at = text.find(field);
        ASSERT_NE(at, std::string::npos) << field;
        // Keeps the quoted key up to the colon and swaps the value: "_touchCameraController":
        // "CameraRig" becomes "_touchCameraController": null. The comma after it is not touched,
        // so the JSON stays valid.
        text.replace(at, field.size(), field.substr(0, field.find(':')) + ": null");
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the scene is read.
    std::ofstream(city) << text;
    harness.SetContentRoot(content.Path());
    harness.OpenScene("City");
    // One opening of the scene must report all three, each from another component on the same
    // object, so the first empty reference may not silence the rest. The texts are matched as
    // parts of a log line.
    for (const std::string named :
         {"LevelManager on 'Level': the required reference _rockFactory is empty",
          "LevelInstaller on 'Level': the required reference _touchCameraController",
          "ConstructionsManager on 'Level': the required reference _metalFactory"}) {
        EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Error, named)) << named << "\n"
                                                                            << harness.LogText();
    }
}

} // namespace
} // namespace leveltest
