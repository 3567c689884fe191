/*
 * Checks the authored configuration and the town's scene file against each other, reading both as
 * JSON without opening a scene. The fixture loads the quest, milestone, upgrade and ladder tables
 * and lends them to WalkQuests, while the plot count comes from the scene's object tree. An empty
 * fault list means that the quests fit the town. The walk is also run on made-up quests that must
 * fail, so an empty list from the real data carries weight. The remaining tests read the ladder
 * and building rows directly.
 */
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/ConfigFile.h"
#include "game/Scripts/Configs/FactoriesUnlockData.h"
#include "tests/game/content/BalanceWalk.h"
#include "tests/support/SceneHarness.h"

namespace towntest {
namespace {

// The name is the file's stem: "QuestsData" becomes content/config/QuestsData.json under the
// source path.
template <class T> std::shared_ptr<T> Config(const char* name) {
    return ConfigFile::Load<T>(testsupport::SourcePath(std::string("content/config/") + name + ".json"));
}

// The plots of the authored town, by area.
std::map<std::string, int> PlotsByArea() {
    std::ifstream file(testsupport::SourcePath("content/scenes/City.json"));
    const nlohmann::json scene = nlohmann::json::parse(file);
    std::map<std::string, int> plots;
    // A std::function rather than auto, because the lambda calls itself to go down through the
    // children. An object without components or children falls back to an empty array and adds
    // nothing.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            // Two keys differ only in case here: "type" names the component's class, "Type" holds
            // the plot's area, such as "Wood".
            if (component["type"] == "ConstructionObject") {
                ++plots[component["Type"].get<std::string>()];
            }
        }
        for (const auto& child : object.value("children", nlohmann::json::array())) {
            walk(child);
        }
    };
    for (const auto& object : scene["objects"]) {
        walk(object);
    }
    return plots;
}

class BalanceTest : public ::testing::Test {
protected:
    std::shared_ptr<QuestsData> quests = Config<QuestsData>("QuestsData");
    std::shared_ptr<MilestonesData> milestones = Config<MilestonesData>("MilestonesData");
    std::shared_ptr<UpgradesData> upgrades = Config<UpgradesData>("UpgradesData");
    std::shared_ptr<FactoryUpgradesConfig> ladders = Config<FactoryUpgradesConfig>("FactoryUpgradesConfig");
    // The pointers are borrowed from the fixture's shared_ptr members, so the tables must not
    // outlive the test. The last value is the number of chapters.
    LevelTables Tables(int32_t plots) const {
        return {quests.get(), milestones.get(), upgrades.get(), ladders.get(), plots, 3};
    }
};

TEST_F(BalanceTest, EveryQuestCanBeCompletedInTheAuthoredTown) {
    const auto plots = PlotsByArea();
    // Pins the scene's layout, so adding or removing a plot fails here by area. The sum, 6 + 8 +
    // 10 = 24, is what the walk multiplies by the building level cap.
    EXPECT_EQ(plots, (std::map<std::string, int>{{"Metal", 6}, {"Rock", 8}, {"Wood", 10}}));
    int total = 0;
    for (const auto& [area, count] : plots) {
        total += count;
    }
    EXPECT_EQ(WalkQuests(Tables(total)), std::vector<std::string>{});
    std::set<int32_t> chapters;
    for (const QuestEntry& row : quests->Quests) {
        chapters.insert(row.Chapter);
    }
    // The set must match the 3 chapters given in Tables: a missing one would leave a chapter
    // without quests, and an extra one would never be opened.
    EXPECT_EQ(chapters, (std::set<int32_t>{1, 2, 3}));
}

// The walk itself: each kind of quest out of reach is named.
TEST_F(BalanceTest, TheWalkNamesAQuestOutOfReach) {
    struct Case {
        const char* what;
        QuestEntry quest;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"more capacity upgrades than sold",
         {1, "Four bigger trucks", 4, 10, QuestType::IncreaseTrucksCapacity, 901},
         "quest 901 \"Four bigger trucks\": 4 purchases by then, the shop sells 3"},
        {"past the ladder",
         {1, "Sawmill 101", 101, 10, QuestType::UpgradeFactoryWood, 902},
         "quest 902 \"Sawmill 101\": level 101, the ladder ends at 100"},
        {"all factories",
         {1, "All of them", 1, 10, QuestType::UpgradeAllFactories, 903},
         "quest 903 \"All of them\": no purchase is made with all three factories at level 100"},
        {"raises before the cap allows",
         {1, "Build 30", 30, 10, QuestType::CompleteBuilding, 904},
         "quest 904 \"Build 30\": 30 buildings built or raised by then, the town holds 24 at building level "
         "cap 1"},
    };
    for (const Case& c : cases) {
        QuestsData broken;
        // Two earning quests fill the chapter up to three, one for each milestone, so the
        // multiple-of-3 check stays quiet. The tested quest comes first and is met while the cap
        // is still 1, hence 30 buildings against 24 x 1.
        broken.Quests = {
            c.quest, {1, "b", 1, 1, QuestType::EarnMoney, 905}, {1, "c", 1, 1, QuestType::EarnMoney, 906}};
        LevelTables tables = Tables(24);
        tables.Quests = &broken;
        tables.Chapters = 1;
        const auto faults = WalkQuests(tables);
        // Looks for the expected line among the faults rather than comparing the whole list, so
        // other faults do not fail the case.
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end()) << c.what;
    }
    QuestsData seven;
    // Groups hold 7 / 3 = 2 quests, so six are walked and the seventh is left over. The indexes
    // 910 to 916 are distinct and earning has no limit, which leaves the count as the single fault
    // expected.
    for (int32_t i = 0; i < 7; ++i) {
        seven.Quests.push_back({1, "q", 1, 1, QuestType::EarnMoney, 910 + i});
    }
    LevelTables tables = Tables(24);
    tables.Quests = &seven;
    tables.Chapters = 1;
    EXPECT_EQ(WalkQuests(tables), std::vector<std::string>{"chapter 1: 7 quests, not a multiple of 3"});
}

TEST_F(BalanceTest, LaddersHaveAHundredLevelsWithTheirStars) {
    for (const auto& ladder : {ladders->WoodConfig(), ladders->RockConfig(), ladders->MetalConfig()}) {
        // The walk takes the last row's level as the ladder's end, so 100 rows numbered from 1
        // without gaps put that end at 100.
        ASSERT_EQ(ladder->Upgrade.size(), 100u);
        for (size_t i = 0; i < ladder->Upgrade.size(); ++i) {
            const FactoryUpgrade& row = ladder->Upgrade[i];
            EXPECT_EQ(row.Level, static_cast<int32_t>(i) + 1);
            if (i > 0) {
                // Prices must rise at every level, while income may stay flat from one level to
                // the next.
                EXPECT_GT(row.Price, ladder->Upgrade[i - 1].Price) << "level " << row.Level;
                EXPECT_GE(row.Income, ladder->Upgrade[i - 1].Income) << "level " << row.Level;
            }
        }
    }
    // Each kind earns more per unit than the one unlocked before it.
    EXPECT_LT(ladders->WoodConfig()->Upgrade[0].Income, ladders->RockConfig()->Upgrade[0].Income);
    EXPECT_LT(ladders->RockConfig()->Upgrade[0].Income, ladders->MetalConfig()->Upgrade[0].Income);
}

// Every row the constructions look up exists, asks only for kinds unlocked with its area, and a
// repair pays population, so the next area's threshold is always reached in time.
TEST_F(BalanceTest, BuildingRowsAskOnlyForUnlockedKinds) {
    const auto buildings = Config<BuildingsData>("BuildingsData");
    const auto unlock = Config<FactoriesUnlockData>("FactoriesUnlockData");
    EXPECT_LT(0, unlock->UnlockRock());
    // TownPlayer opens rock before metal, and the thresholds have to follow the same order.
    EXPECT_LT(unlock->UnlockRock(), unlock->UnlockMetal());
    for (const auto& table : {buildings->NewBuildings(), buildings->Repairing()}) {
        for (FactoryType area : {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal}) {
            // Four levels, as in the walk's TopBuildingLevel; two tables, three areas and four
            // levels make 24 lookups.
            for (int32_t level = 1; level <= 4; ++level) {
                const auto row =
                    std::find_if(table->Entries.begin(), table->Entries.end(), [&](const auto& entry) {
                        return entry.AreaUnlocked == area && entry.BuildingLevel == level;
                    });
                ASSERT_NE(row, table->Entries.end()) << static_cast<int>(area) << " level " << level;
                EXPECT_GT(row->Reward, 0);
                EXPECT_GT(row->WoodMin, 0);
                // Comparing two conditions checks both directions: the rock and metal areas must
                // ask for rock, and the wood area must not. The next line does the same for metal.
                EXPECT_EQ(row->RocksMin > 0, area != FactoryType::Wood);
                EXPECT_EQ(row->MetalMin > 0, area == FactoryType::Metal);
            }
        }
    }
}

} // namespace
} // namespace towntest
