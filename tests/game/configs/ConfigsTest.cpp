/*
 * Checks the lookups over upgrade ladders and resource rows, the reading of config files from
 * JSON, and the bit values and names of the factory kinds. The lookup tests build their tables in
 * memory. The file tests write small JSON texts into a temporary folder and load them back,
 * covering both good and broken input. One test instead loads the town's own config folder and
 * checks rules that tie rows and tables together, so an edit to the data alone can make it fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/ConfigFile.h"
#include "game/Scripts/Configs/ConstructionsData.h"
#include "game/Scripts/Configs/FactoriesUnlockData.h"
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Configs/MilestonesData.h"
#include "game/Scripts/Configs/QuestsData.h"
#include "game/Scripts/Configs/TrucksData.h"
#include "game/Scripts/Configs/UpgradesData.h"
#include "tests/support/TempDir.h"

namespace {

// The third value is 1 in each row because the lookups tested with these ladders are given only a
// level and checked for price and maximum.
FactoryUpgradeData Ladder(std::initializer_list<std::pair<int32_t, int64_t>> levels) {
    FactoryUpgradeData data;
    for (auto [level, price] : levels) {
        data.Upgrade.push_back({level, price, 1});
    }
    return data;
}

// Without the variable the path is relative to the working directory, so the tests must then start
// from the source root.
std::filesystem::path ContentDir() {
    const char* source = std::getenv("STONEQUAY_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "config";
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// loaded straight away. Writing to the same path again replaces the old text.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(FactoryUpgradeData, LadderLookups) {
    // A level without a row is priced at the largest double, not 0, because 0 is a real price: the
    // first row of these ladders costs 0.
    constexpr double Sentinel = std::numeric_limits<double>::max();
    struct Case {
        const char* Name;
        FactoryUpgradeData Ladder;
        int32_t Level;
        double Price;
        bool IsMax;
    };
    // The maximum means the last row, not any level beyond it: with rows 1 to 3, level 3 is the
    // maximum but 4 is not. With a doubled level the first match counts, so level 2 in rows 1, 2,
    // 2 costs 25 and is not the maximum, as another row follows. An empty ladder reports any level
    // asked here as the maximum, yet still has no price for it.
    const Case cases[] = {
        {"first row", Ladder({{1, 0}, {2, 25}, {3, 40}}), 1, 0.0, false},
        {"middle row", Ladder({{1, 0}, {2, 25}, {3, 40}}), 2, 25.0, false},
        {"last row", Ladder({{1, 0}, {2, 25}, {3, 40}}), 3, 40.0, true},
        {"below the ladder", Ladder({{1, 0}, {2, 25}, {3, 40}}), 0, Sentinel, false},
        {"above the ladder", Ladder({{1, 0}, {2, 25}, {3, 40}}), 4, Sentinel, false},
        {"duplicate level takes the first row", Ladder({{1, 0}, {2, 25}, {2, 99}}), 2, 25.0, false},
        {"empty ladder", Ladder({}), 7, Sentinel, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Ladder.GetPriceForLevel(c.Level), c.Price) << c.Name;
        EXPECT_EQ(c.Ladder.IsMaxLevel(c.Level), c.IsMax) << c.Name;
    }
    EXPECT_EQ(Sentinel, 1.7976931348623157e308);
}

TEST(ResourceSpawnData, RowLookupByAreaAndLevel) {
    ResourceSpawnData table(
        {{FactoryType::Wood, 1, 10}, {FactoryType::Rock, 1, 20}, {FactoryType::Wood, 1, 30}});
    ASSERT_NE(table.FindEntry(FactoryType::Wood, 1), nullptr);
    EXPECT_EQ(table.FindEntry(FactoryType::Wood, 1)->WoodMin, 10); // first in list order
    EXPECT_EQ(table.FindEntry(FactoryType::Rock, 1)->WoodMin, 20);
    EXPECT_EQ(table.FindEntry(FactoryType::Metal, 1), nullptr); // same level exists for other areas
    EXPECT_EQ(table.FindEntry(FactoryType::Wood, 2), nullptr);
}

TEST(ConfigFile, RowsReadWithNamesAndTheOlderRewardKey) {
    testsupport::TempDir dir;
    // The first row gives a number as text and its reward under Population, so RocksMin reads 4
    // and Reward 12. The second has both reward keys, and Reward wins with 7 over 99. The area may
    // be a name or a number of combined bits, and the unknown key is passed over.
    WriteFile(dir.Path() / "b.json", R"({"NewBuildings":{"Entries":[
        {"AreaUnlocked":"Rock","BuildingLevel":2,"WoodMin":3,"RocksMin":"4","Population":12},
        {"AreaUnlocked":5,"BuildingLevel":1,"Reward":7,"Population":99}]},"Unknown":1})");
    auto data = ConfigFile::Load<BuildingsData>(dir.Path() / "b.json");
    const auto& entries = data->NewBuildings()->Entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].AreaUnlocked, FactoryType::Rock);
    EXPECT_EQ(entries[0].RocksMin, 4);
    EXPECT_EQ(entries[0].Reward, 12);
    EXPECT_EQ(entries[1].AreaUnlocked, FactoryType::Wood | FactoryType::Rock);
    EXPECT_EQ(entries[1].Reward, 7);
    // A section absent from the file reads as an empty table, not as null.
    EXPECT_TRUE(data->Repairing()->Entries.empty());
}

TEST(ConfigFile, BrokenFilesNameTheFileAndPath) {
    testsupport::TempDir dir;
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // Row indexes in the reported path count from 0, so Upgrade[1] is the second row. A fraction
    // is refused rather than cut to 1, and text that doesn't parse has no path to report.
    const Case cases[] = {
        {R"({"Upgrade":[{"Level":1},{"Level":[2]}]})", "at $.Upgrade[1].Level: expected an integer"},
        {R"({"Upgrade":[{"Level":1.5}]})", "at $.Upgrade[0].Level: 1.5 is not an integer"},
        {R"({"Upgrade":{"Level":1}})", "at $.Upgrade: expected an array"},
        {R"({"Upgrade":[)", "is not valid JSON"},
    };
    for (const auto& c : cases) {
        WriteFile(dir.Path() / "ladder.json", c.Text);
        // A new capture for each case keeps the count at exactly one entry, without the errors of
        // earlier cases.
        engine::ScopedLogCapture log;
        EXPECT_EQ(ConfigFile::TryLoad<FactoryUpgradeData>(dir.Path() / "ladder.json"), nullptr) << c.Text;
        ASSERT_EQ(log->Entries().size(), 1u);
        EXPECT_EQ(log->Entries()[0].Level, engine::LogLevel::Error);
        EXPECT_NE(log->Entries()[0].Message.find("ladder.json"), std::string::npos)
            << log->Entries()[0].Message;
        EXPECT_NE(log->Entries()[0].Message.find(c.Expected), std::string::npos) << log->Entries()[0].Message;
    }
    // Load throws where TryLoad logs an error and returns null.
    EXPECT_THROW(ConfigFile::Load<TrucksData>(dir.Path() / "missing.json"), ConfigFileError);
}

TEST(ConfigFile, DefaultTownLoads) {
    auto dir = ContentDir();
    auto buildings = ConfigFile::Load<BuildingsData>(dir / "BuildingsData.json");
    auto constructions = ConfigFile::Load<ConstructionsData>(dir / "ConstructionsData.json");
    auto unlock = ConfigFile::Load<FactoriesUnlockData>(dir / "FactoriesUnlockData.json");
    auto ladders = ConfigFile::Load<FactoryUpgradesConfig>(dir / "FactoryUpgradesConfig.json");
    auto quests = ConfigFile::Load<QuestsData>(dir / "QuestsData.json");
    auto upgrades = ConfigFile::Load<UpgradesData>(dir / "UpgradesData.json");
    auto milestones = ConfigFile::Load<MilestonesData>(dir / "MilestonesData.json");
    auto trucks = ConfigFile::Load<TrucksData>(dir / "TrucksData.json");

    // What the game expects of the data: a row per area and level 1..4 in both tables, asking only
    // for kinds that are open once the row's area is the most advanced.
    for (const auto& table : {buildings->NewBuildings(), buildings->Repairing()}) {
        for (FactoryType area : {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal}) {
            for (int level = 1; level <= 4; ++level) {
                const ResourceSpawnEntry* row = table->FindEntry(area, level);
                ASSERT_NE(row, nullptr) << ToString(area) << " " << level;
                // A row asking for nothing would let its job complete at once.
                EXPECT_GT(row->WoodMin + row->RocksMin + row->MetalMin, 0);
                if (area == FactoryType::Wood) {
                    EXPECT_EQ(row->RocksMin + row->MetalMin, 0);
                }
                if (area == FactoryType::Rock) {
                    EXPECT_EQ(row->MetalMin, 0);
                }
            }
        }
    }
    for (const auto& ladder : {ladders->WoodConfig(), ladders->RockConfig(), ladders->MetalConfig()}) {
        ASSERT_FALSE(ladder->Upgrade.empty());
        for (std::size_t i = 0; i < ladder->Upgrade.size(); ++i) {
            // Levels must run 1, 2, 3 without gaps or repeats, since a missing level would be
            // priced at the sentinel.
            EXPECT_EQ(ladder->Upgrade[i].Level, static_cast<int32_t>(i + 1));
        }
        EXPECT_TRUE(ladder->IsMaxLevel(ladder->Upgrade.back().Level));
    }
    // Rock has to open before Metal, the same order the row checks above rely on when they bar
    // metal from Rock rows.
    EXPECT_LT(unlock->UnlockRock(), unlock->UnlockMetal());
    EXPECT_GT(trucks->Capacity(), 0);
    EXPECT_GT(trucks->Speed(), 0.0f);
    EXPECT_FALSE(constructions->Constructions.empty());
    EXPECT_FALSE(upgrades->Upgrades.empty());
    // Every chapter splits into three milestones of equal size, each with a reward row.
    std::map<int, int> perChapter;
    for (const auto& quest : quests->Quests) {
        ++perChapter[quest.Chapter];
    }
    for (auto [chapter, count] : perChapter) {
        // Six quests, for example, make three milestones of two; a chapter of seven would fail.
        EXPECT_EQ(count % 3, 0) << chapter;
        int rows = 0;
        for (const auto& milestone : milestones->Milestones) {
            // The comparison adds 1 for each milestone row of this chapter.
            rows += milestone.Chapter == chapter;
        }
        EXPECT_EQ(rows, 3) << chapter;
    }
}

TEST(FactoryType, BitsAndNames) {
    FactoryType set = FactoryType::Wood;
    set |= FactoryType::Rock;
    // Wood and Rock together make 5, which leaves bit 2 for Metal; this is the same 5 that a
    // config row may give as its area.
    EXPECT_EQ(static_cast<int>(set), 5);
    EXPECT_TRUE(HasFlag(set, FactoryType::Rock));
    EXPECT_FALSE(HasFlag(set, FactoryType::Metal));
    EXPECT_EQ(ToString(FactoryType::Metal), "Metal");
    EXPECT_EQ(ToString(set), "Wood, Rock");
    // Names are listed with Metal before Rock, unlike the order in which the areas open.
    EXPECT_EQ(ToString(static_cast<FactoryType>(7)), "Wood, Metal, Rock");
    EXPECT_EQ(ToString(QuestType::EarnMoney), "EarnMoney");
}
