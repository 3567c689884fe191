// The town started from a valid save far larger than any real one: one dictionary of 100,000
// construction levels (about 2 MB). It opens with every value back and is saved unchanged; how long
// such a start takes is measured in bench/json.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "tests/game/level/LevelFixture.h"

namespace leveltest {
namespace {

constexpr int Constructions = 100000;

// A town in the second chapter, as the game writes it, whose plots 1..6 stand at level 3, with the
// levels of 99,976 plots it does not have.
std::string HugeSave() {
    std::string levels;
    for (int id = 1; id <= Constructions; ++id) {
        const int level = id <= 6 ? 3 : id <= 24 ? 0 : id % 4;
        levels += "          \"" + std::to_string(id) + "\": " + std::to_string(level) +
                  (id < Constructions ? ",\n" : "\n");
    }
    return R"({
  "SaveObjects": [
    {
      "Key": "game_save",
      "Obj": {
        "Coins": 123456,
        "Population": 789,
        "FirstLogin": false,
        "TutorialIndex": 0,
        "CurrentLocation": 3,
        "CurrentBattle": 0
      }
    },
    {
      "Key": "upgrades_save",
      "Obj": {
        "AppliedUpgrades": [
          9,
          10
        ]
      }
    },
    {
      "Key": "factory_progress_save",
      "Obj": {
        "Progress": {
          "Wood": 12,
          "Rock": 3,
          "Metal": 0
        },
        "LastFactory": 5
      }
    },
    {
      "Key": "quests_progress_save",
      "Obj": {
        "CurrentChapter": 2,
        "CurrentMilestone": 3,
        "Progress": {
          "UpgradeFactoryWood": 2.5
        },
        "CompletedQuests": [
          1,
          2
        ]
      }
    },
    {
      "Key": "tutorials_progress_save",
      "Obj": {
        "CompletedTutorials": [
          "add_first_truck_tutorial"
        ]
      }
    },
    {
      "Key": "constructions_progress_save",
      "Obj": {
        "ConstructionsLevels": {
)" + levels +
           R"(        }
      }
    },
    {
      "Key": "options_save",
      "Obj": {
        "MusicOn": false,
        "SoundsOn": true,
        "HapticOn": false
      }
    }
  ]
})";
}

} // namespace

TEST_F(LevelTest, ASaveOfAHundredThousandLevelsOpensTheTownAndIsSavedUnchanged) {
    const std::string saved = HugeSave();
    WriteSave(saved);
    OpenTown();
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    EXPECT_EQ(Resolve<CoinsController>().Coins().Value(), 123456);
    const auto& plots = Resolve<ConstructionsManager>().Objects();
    ASSERT_FALSE(plots.empty());
    for (const auto& plot : plots) {
        EXPECT_EQ(plot->Level(), plot->ConstructionId() <= 6 ? 3 : 0) << plot->ConstructionId();
    }
    EXPECT_EQ(Level().ConstructionsProgress()->ConstructionsLevels.Count(), std::size_t{Constructions});
    LoseFocus();
    EXPECT_EQ(harness.SaveText(), saved);
}

} // namespace leveltest
