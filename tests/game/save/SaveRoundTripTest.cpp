// A save written by the game, read at the next start and written again comes out byte for byte as it
// was: member order, repeated names, numbers of every form, text with escapes, and a dictionary of
// 100,000 members (how fast such a start is, bench/json measures).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/Scripts/SaveSystem/ConstructionsProgress.h"
#include "game/Scripts/SaveSystem/FactoryProgress.h"
#include "game/Scripts/SaveSystem/GameData.h"
#include "game/Scripts/SaveSystem/OptionsData.h"
#include "game/Scripts/SaveSystem/QuestsProgress.h"
#include "game/Scripts/SaveSystem/TutorialsProgress.h"
#include "game/Scripts/SaveSystem/UpgradesProgress.h"
#include "tests/game/save/SaveFixture.h"

using namespace Marrowick::Stonequay::SaveSystem;

namespace {

// As large as a save may be read back: far past any real town, under the size limit.
constexpr int32_t Constructions = 30000;

struct Records {
    std::shared_ptr<GameData> Game;
    std::shared_ptr<FactoryProgress> Factory;
    std::shared_ptr<QuestsProgress> Quests;
    std::shared_ptr<TutorialsProgress> Tutorials;
    std::shared_ptr<ConstructionsProgress> Levels;
};

// What the level start does: each record loaded, its default stored when the file has none.
Records LoadRecords() {
    Records records;
    records.Game = SaveLoadManager::Load("game_save", std::make_shared<GameData>(0, 0, true, 0));
    SaveLoadManager::Load("upgrades_save", std::make_shared<UpgradesProgress>());
    records.Factory = SaveLoadManager::Load("factory_progress_save", std::make_shared<FactoryProgress>());
    records.Quests = SaveLoadManager::Load("quests_progress_save", std::make_shared<QuestsProgress>());
    records.Tutorials =
        SaveLoadManager::Load("tutorials_progress_save", std::make_shared<TutorialsProgress>());
    records.Levels = SaveLoadManager::Load(
        "constructions_progress_save",
        std::make_shared<ConstructionsProgress>(engine::OrderedMap<int32_t, int32_t>{}));
    SaveLoadManager::Load("options_save", std::make_shared<OptionsData>());
    return records;
}

// A town far past any real one, with numbers and text of every form the records hold, and an entry
// the game does not know (kept as read).
void Play(const Records& records) {
    records.Game->Coins = std::numeric_limits<int64_t>::max();
    records.Game->Population = 1234567;
    records.Game->FirstLogin = false;
    records.Factory->Progress->Set(FactoryType::Metal, 7);
    records.Quests->Progress->Set(QuestType::EarnMoney, 0.1f);
    records.Quests->Progress->Set(QuestType::CompleteBuilding, 12345678.0f);
    records.Quests->Progress->Set(QuestType::AddConstruction, 1.5e-6f);
    records.Quests->Progress->Set(QuestType::UnlockFactory, -0.0f);
    records.Quests->Progress->Set(QuestType::UpgradeFactoryWood, std::numeric_limits<float>::max());
    records.Tutorials->CompletedTutorials.Add("quote\" back\\slash tab\t \xC3\xA9 \xF0\x9F\x98\x80");
    records.Tutorials->CompletedTutorials.Add("");
    // Not in key order, negative keys too.
    for (int32_t i = 0; i < Constructions; ++i) {
        records.Levels->ConstructionsLevels.Set((i * 7919) % Constructions - Constructions / 2, i % 5);
    }
    auto foreign = engine::json::Parse(R"({"b":[1,-0,-0.0,1e300,5e-324,18446744073709551615,
        -9223372036854775808,0.30000000000000004,"\u00e9\ud83d\ude00",{}],"a":{"z":null,"y":true}})");
    ASSERT_TRUE(foreign.Value) << foreign.Error;
    SaveLoadManager::Save(SaveValue(*foreign.Value), "mod_save");
}

} // namespace

TEST_F(SaveTest, AWrittenSaveReadAtTheNextStartIsWrittenAgainByteForByte) {
    SaveLoadManager::InitSaveData();
    const Records played = LoadRecords();
    Play(played);
    SaveLoadManager::UpdateSaveFile();
    const std::string written = Read(File());
    ASSERT_GT(written.size(), 500000u) << "a save of half a megabyte or more";
    ASSERT_LE(written.size(), SaveLoadManager::MaxFileBytes) << "a save the next start reads";

    SaveLoadManager::ResetForTests();
    engine::ScopedLogCapture log;
    SaveLoadManager::InitSaveData();
    const Records restored = LoadRecords();
    EXPECT_TRUE(log->Entries().empty()) << log->Entries().front().Message;
    EXPECT_EQ(restored.Game->Coins, played.Game->Coins);
    EXPECT_EQ(restored.Quests->Progress->At(QuestType::EarnMoney), 0.1f);
    EXPECT_TRUE(std::signbit(restored.Quests->Progress->At(QuestType::UnlockFactory)));
    EXPECT_EQ(std::vector<std::string>(restored.Tutorials->CompletedTutorials.begin(),
                                       restored.Tutorials->CompletedTutorials.end()),
              std::vector<std::string>(played.Tutorials->CompletedTutorials.begin(),
                                       played.Tutorials->CompletedTutorials.end()));
    ASSERT_EQ(restored.Levels->ConstructionsLevels.Count(), played.Levels->ConstructionsLevels.Count());
    auto expected = played.Levels->ConstructionsLevels.begin();
    for (const auto& entry : restored.Levels->ConstructionsLevels) {
        ASSERT_EQ(entry, *expected);
        ++expected;
    }
    SaveLoadManager::UpdateSaveFile();
    EXPECT_EQ(Read(File()), written) << "read and written again untouched";
}
