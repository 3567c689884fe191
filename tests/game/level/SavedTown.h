#pragma once

// Saved towns for the restore tests and bench/json.

#include <cstdint>
#include <string>

namespace leveltest {

// A town in the second chapter with the rock area open, as the game writes it: the wood factory at
// `woodRow`, the unlocked areas `lastFactory`, and `levels` the lines of its construction levels.
inline std::string MidGameSave(int32_t woodRow, int32_t lastFactory, const std::string& levels) {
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
          "Wood": )" +
           std::to_string(woodRow) + R"(,
          "Rock": 3,
          "Metal": 0
        },
        "LastFactory": )" +
           std::to_string(lastFactory) + R"(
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

// The mid-game town with `constructions` construction levels: its plots 1..6 at level 3, the rest of
// its 24 at 0, then plots it does not have (levels 0..3).
inline std::string SavedTown(int constructions) {
    std::string levels;
    for (int id = 1; id <= constructions; ++id) {
        const int level = id <= 6 ? 3 : id <= 24 ? 0 : id % 4;
        levels += "          \"" + std::to_string(id) + "\": " + std::to_string(level) +
                  (id < constructions ? ",\n" : "\n");
    }
    return MidGameSave(12, 5, levels);
}

} // namespace leveltest
