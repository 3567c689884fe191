// The level start, restore and save on the real town scene.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Scripts/Core/AreaCompletedPopup.h"
#include "game/Scripts/Core/Location/ILocationNumberController.h"
#include "game/Scripts/Utils/InputBlocker.h"
#include "tests/game/level/LevelFixture.h"

namespace leveltest {
namespace {

using Marrowick::Stonequay::Core::ILocationNumberController;

// An entry that is not in the journal gives the journal's size rather than an error. So "A before
// B" fails by itself when A is missing, but passes when B is missing, and such an entry needs a
// second check against Journal().size().
size_t IndexOf(const std::string& entry) {
    const auto& journal = Journal();
    return static_cast<size_t>(std::find(journal.begin(), journal.end(), entry) - journal.begin());
}

TEST_F(LevelTest, TheTownIsInjectedWokenInitialisedAndStartedInThatOrder) {
    InputBlocker::BlockCamera(); // left by the popup of an earlier town
    OpenTown();
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    // Taken as a copy, because the journal grows once frames run and the checks below are about
    // the state before any start.
    const std::vector<std::string> beforeStart = Journal();
    // An ASSERT, since the lines below index into the list and take its last entry.
    ASSERT_EQ(beforeStart.size(), 4u) << ::testing::PrintToString(beforeStart);
    EXPECT_EQ(beforeStart[0], "inject LevelManager");
    // With four entries, the injection first and the initialisation last, the two wakes fill the
    // middle. Their order between themselves is left open.
    EXPECT_LT(IndexOf("wake QuestsController"), IndexOf("initialize LevelManager"));
    EXPECT_LT(IndexOf("wake LevelManager"), IndexOf("initialize LevelManager"));
    EXPECT_EQ(beforeStart.back(), "initialize LevelManager");
    EXPECT_FALSE(Level().CameraBlockedAtInitialize) << "a reloaded town never starts frozen";
    // The level start has run before anything starts: records loaded, the file created.
    ASSERT_NE(Level().TutorialsProgress(), nullptr);
    EXPECT_TRUE(harness.SaveText().has_value());

    // The start calls come with the first frame, so until here the journal holds none.
    harness.Frames(1);
    EXPECT_GT(IndexOf("start QuestsController"), IndexOf("initialize LevelManager"));
    // A start that never happened would have the journal's size as its index and pass the line
    // above; this check rules that out.
    EXPECT_LT(IndexOf("start QuestsController"), Journal().size());
    EXPECT_EQ(harness.Find("HUD/Quests")->GetComponent<JournalQuestsController>()->ChapterAtStart, 1);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

TEST_F(LevelTest, ANewPlayersFirstSaveIsTheNewGameText) {
    OpenTown();
    EXPECT_EQ(harness.SaveText(), R"({"SaveObjects":[]})") << "a new file, compact, until the first save";
    // Losing focus is what triggers the save here: the compact text from the level start is
    // replaced by the full, indented one.
    LoseFocus();
    // Builds ids 1 to 24 in numeric order, so 10 follows 9 and not 1. The last entry ends without
    // a comma, as the JSON requires.
    std::string constructions;
    for (int id = 1; id <= 24; ++id) {
        constructions += "          \"" + std::to_string(id) + "\": 0" + (id < 24 ? ",\n" : "\n");
    }
    // Compared as exact text, so the order of the records, the indentation and the lack of a final
    // line break all count. A field added to any record has to be added here too.
    EXPECT_EQ(harness.SaveText(), R"({
  "SaveObjects": [
    {
      "Key": "game_save",
      "Obj": {
        "Coins": 0,
        "Population": 0,
        "FirstLogin": false,
        "TutorialIndex": 0,
        "CurrentLocation": 0,
        "CurrentBattle": 0
      }
    },
    {
      "Key": "upgrades_save",
      "Obj": {
        "AppliedUpgrades": []
      }
    },
    {
      "Key": "factory_progress_save",
      "Obj": {
        "Progress": {
          "Wood": 0,
          "Rock": 0,
          "Metal": 0
        },
        "LastFactory": 1
      }
    },
    {
      "Key": "quests_progress_save",
      "Obj": {
        "CurrentChapter": 1,
        "CurrentMilestone": 1,
        "Progress": {},
        "CompletedQuests": []
      }
    },
    {
      "Key": "tutorials_progress_save",
      "Obj": {
        "CompletedTutorials": []
      }
    },
    {
      "Key": "constructions_progress_save",
      "Obj": {
        "ConstructionsLevels": {
)" + constructions + R"(        }
      }
    },
    {
      "Key": "options_save",
      "Obj": {
        "MusicOn": true,
        "SoundsOn": true,
        "HapticOn": true
      }
    }
  ]
})");
    EXPECT_EQ(harness.AnalyticsLines(),
              std::vector<std::string>{R"({"name":"factory_unlock","parameters":[{"name":"location_number",)"
                                       R"("value":"1"},{"name":"factory_name","value":"Wood"}]})"});
}

} // namespace
} // namespace leveltest
