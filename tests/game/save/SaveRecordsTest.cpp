/*
 * Feeds hand-written JSON through the save manager and checks the records that come out. The first
 * two tests follow the same path: write a file, call InitSaveData to read it, then call Load with
 * a key and a fallback record. One covers text that converts, with gaps and odd spellings; the
 * other covers entries that fail, and follows them through to the rewritten file and its backup
 * copies. The last test leaves the save file aside and reads a level manager's records before any
 * frame has run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Core/LevelManager.h"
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

// Copying to a vector makes the comparison depend on order, so {4, 2} and {2, 4} count as
// different results.
template <class T> std::vector<T> Elements(const engine::OrderedSet<T>& set) {
    return {set.begin(), set.end()};
}

template <class K, class V> std::vector<std::pair<K, V>> Entries(const engine::OrderedMap<K, V>& map) {
    return {map.begin(), map.end()};
}

using FactoryLevels = std::vector<std::pair<FactoryType, int32_t>>;

} // namespace

TEST_F(SaveTest, RecordsReadWithTheirRulesForMissingAndUnusualMembers) {
    struct Case {
        const char* Name;
        const char* Key;
        const char* Obj;
        // Each check calls its own loader, so records of different types can share one table. It
        // must run after InitSaveData, because the loader reads from what that call brought in.
        std::function<void()> Check;
    };
    // The fallback's ones and true differ from the zeros and false expected for "{}", so a Load
    // that wrongly handed back the fallback would fail the check.
    auto game = [] {
        return SaveLoadManager::Load("game_save", std::make_shared<GameData>(1, 1, true, 1));
    };
    auto quests = [] {
        return SaveLoadManager::Load("quests_progress_save", std::make_shared<QuestsProgress>());
    };
    auto factory = [] {
        return SaveLoadManager::Load("factory_progress_save", std::make_shared<FactoryProgress>());
    };
    auto options = [] {
        return SaveLoadManager::Load("options_save", std::make_shared<OptionsData>());
    };
    auto upgrades = [] {
        return SaveLoadManager::Load("upgrades_save", std::make_shared<UpgradesProgress>());
    };
    auto tutorials = [] {
        return SaveLoadManager::Load("tutorials_progress_save", std::make_shared<TutorialsProgress>());
    };
    // The {9, 9} pair marks the fallback: a result holding it would show that the saved entry was
    // not used.
    auto levels = [] {
        return SaveLoadManager::Load(
            "constructions_progress_save",
            std::make_shared<ConstructionsProgress>(engine::OrderedMap<int32_t, int32_t>{{9, 9}}));
    };
    const Case cases[] = {
        {"game: missing members read as zero and FirstLogin as false", "game_save", "{}",
         [&] {
             auto g = game();
             EXPECT_EQ(g->Coins, 0);
             EXPECT_EQ(g->Population, 0);
             EXPECT_FALSE(g->FirstLogin);
             EXPECT_EQ(g->TutorialIndex, 0);
             EXPECT_EQ(g->CurrentBattle, 0);
         }},
        {"game: exact name first, then ignoring case; numeric text converts", "game_save",
         R"({"coins":1,"Coins":"25","population":3,"FIRSTLOGIN":true,"currentLocation":4})",
         [&] {
             // Both "coins" and "Coins" are present. The exact spelling wins although it comes
             // second, and its text "25" becomes the number 25; the other members have no exact
             // match and are found ignoring case.
             auto g = game();
             EXPECT_EQ(g->Coins, 25);
             EXPECT_EQ(g->Population, 3);
             EXPECT_TRUE(g->FirstLogin);
             EXPECT_EQ(g->CurrentLocation, 4);
         }},
        {"quests: a missing milestone reads as 1", "quests_progress_save",
         R"({"CurrentChapter":3,"Progress":{"EarnMoney":2.5,"6":1},"CompletedQuests":[4,2,4]})",
         [&] {
             auto q = quests();
             EXPECT_EQ(q->CurrentChapter, 3);
             EXPECT_EQ(q->CurrentMilestone, 1);
             // A key may be an enumerator's name or its number in text: "EarnMoney" and "6" both
             // resolve, the latter to CompleteBuilding.
             EXPECT_EQ(Entries(*q->Progress),
                       (std::vector<std::pair<QuestType, float>>{{QuestType::EarnMoney, 2.5f},
                                                                 {QuestType::CompleteBuilding, 1.0f}}));
             // The second 4 in [4,2,4] is dropped and the first keeps its place.
             EXPECT_EQ(Elements(q->CompletedQuests), (std::vector<int32_t>{4, 2}));
         }},
        {"quests: null collections read as empty", "quests_progress_save",
         R"({"Progress":null,"CompletedQuests":null})",
         [&] {
             // The map is held through a pointer, so null in the file must still give an object
             // that callers can dereference.
             auto q = quests();
             ASSERT_NE(q->Progress, nullptr);
             EXPECT_TRUE(q->Progress->Empty());
             EXPECT_TRUE(q->CompletedQuests.Empty());
         }},
        {"factory: a partial Progress merges into Wood, Rock, Metal", "factory_progress_save",
         R"({"Progress":{"Wood":5}})",
         [&] {
             auto f = factory();
             EXPECT_EQ(
                 Entries(*f->Progress),
                 (FactoryLevels{{FactoryType::Wood, 5}, {FactoryType::Rock, 0}, {FactoryType::Metal, 0}}));
             // LastFactory is absent from this text and comes back as Wood.
             EXPECT_EQ(f->LastFactory, FactoryType::Wood);
         }},
        {"factory: saved order does not change the default order", "factory_progress_save",
         R"({"Progress":{"Metal":3,"rock":2},"LastFactory":7})",
         [&] {
             // The text lists Metal before "rock" and omits Wood. The result still runs Wood,
             // Rock, Metal, with the saved levels laid over the zeros and the key's case ignored.
             auto f = factory();
             EXPECT_EQ(
                 Entries(*f->Progress),
                 (FactoryLevels{{FactoryType::Wood, 0}, {FactoryType::Rock, 2}, {FactoryType::Metal, 3}}));
             // The values are combinable flags, so 7 is read as all three factories together.
             EXPECT_EQ(f->LastFactory, FactoryType::Wood | FactoryType::Rock | FactoryType::Metal);
         }},
        {"factory: a null Progress reads as the three-zero default", "factory_progress_save",
         R"({"Progress":null,"LastFactory":1})",
         [&] {
             EXPECT_EQ(
                 Entries(*factory()->Progress),
                 (FactoryLevels{{FactoryType::Wood, 0}, {FactoryType::Rock, 0}, {FactoryType::Metal, 0}}));
         }},
        {"options: a missing switch stays on", "options_save", R"({"SoundsOn":false})",
         [&] {
             // Unlike FirstLogin in the game record, which reads as false when missing, these
             // switches keep their default of true.
             auto o = options();
             EXPECT_TRUE(o->MusicOn);
             EXPECT_FALSE(o->SoundsOn);
             EXPECT_TRUE(o->HapticOn);
         }},
        {"upgrades: a missing set reads as empty", "upgrades_save", "{}",
         [&] {
             EXPECT_TRUE(upgrades()->AppliedUpgrades.Empty());
         }},
        {"tutorials: the set keeps file order", "tutorials_progress_save",
         R"({"CompletedTutorials":["b","add_first_truck_tutorial","a"]})",
         [&] {
             EXPECT_EQ(Elements(tutorials()->CompletedTutorials),
                       (std::vector<std::string>{"b", "add_first_truck_tutorial", "a"}));
         }},
        {"constructions: ids in decimal keep their order", "constructions_progress_save",
         R"({"ConstructionsLevels":{"12":3,"2":1}})",
         [&] {
             // Sorting by number would put 2 ahead of 12, so this result proves that file order is
             // kept.
             EXPECT_EQ(Entries(levels()->ConstructionsLevels),
                       (std::vector<std::pair<int32_t, int32_t>>{{12, 3}, {2, 1}}));
         }},
        {"constructions: a missing dictionary reads as empty", "constructions_progress_save", "{}",
         [&] {
             EXPECT_TRUE(levels()->ConstructionsLevels.Empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The reset drops the previous case's loaded entries. The log capture opens before
        // InitSaveData so that messages from reading the file and from converting the record are
        // both seen; a record that converts must log nothing at any level.
        SaveLoadManager::ResetForTests();
        WriteEntry(c.Key, c.Obj);
        engine::ScopedLogCapture log;
        SaveLoadManager::InitSaveData();
        c.Check();
        EXPECT_TRUE(log->Entries().empty());
    }
}

TEST_F(SaveTest, AnEntryThatFailsToConvertLogsOnceAndIsReplacedInPlaceByTheDefault) {
    struct Case {
        const char* Name;
        // Null means the entry is written with no "Obj" member at all, which differs from the text
        // "null".
        const char* Obj;
        bool Logged;
    };
    // Every case must fail as a whole record: in the first, the valid Population does not rescue
    // the entry. 4294967296 is 2 to the power 32, one more than 32 bits can hold.
    const Case cases[] = {
        {"an array where a number is expected", R"({"Coins":[1],"Population":2})", true},
        {"a fraction for an integer", R"({"Coins":1.5})", true},
        {"a value out of range", R"({"TutorialIndex":4294967296})", true},
        {"text that is not a number", R"({"Coins":"many"})", true},
        {"a record that is not an object", "5", true},
        {"a record that is null", "null", true},
        {"an entry without a record", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SaveLoadManager::ResetForTests();
        // Backups left by the previous case would break the check below that no copy exists before
        // the first write.
        std::filesystem::remove_all(Folder());
        const std::string entry = c.Obj != nullptr ? std::string(R"({"Key":"game_save","Obj":)") + c.Obj + "}"
                                                   : std::string(R"({"Key":"game_save"})");
        // The second entry is a neighbour that must survive, and it shows whether the replacement
        // keeps its position.
        const std::string file = R"({"SaveObjects":[)" + entry + R"(,{"Key":"x","Obj":1}]})";
        WriteSave(file);
        engine::ScopedLogCapture log;
        SaveLoadManager::InitSaveData();
        auto fallback = std::make_shared<GameData>(0, 0, true, 0);
        // Shared pointers compare by identity, so Load must return the very object passed in, not
        // an equal copy.
        EXPECT_EQ(SaveLoadManager::Load("game_save", fallback), fallback);
        EXPECT_EQ(log->Count(engine::LogLevel::Error), c.Logged ? 1 : 0);
        EXPECT_EQ(log->Contains(engine::LogLevel::Error, "[SaveLoadManager] Loading failed"), c.Logged);
        const auto& entries = SaveLoadManager::Collection()->SaveObjects;
        ASSERT_EQ(entries.size(), 2u);
        // The collection now holds the caller's own fallback in slot 0, so the next write saves
        // that object.
        EXPECT_EQ(entries[0].Obj.As<GameData>(), fallback);
        EXPECT_EQ(entries[1].Key, "x");

        // The file read at start is kept as a copy before the first write that replaces the failed entry.
        EXPECT_FALSE(std::filesystem::exists(File("SaveData.json.bak")));
        SaveLoadManager::UpdateSaveFile();
        EXPECT_EQ(std::filesystem::exists(File("SaveData.json.bak")), c.Logged);
        if (c.Logged) {
            // The copy must match the original text byte for byte, so the data that failed to
            // convert can still be recovered.
            EXPECT_EQ(Read(File("SaveData.json.bak")), file);
        }
        // The original text never mentions FirstLogin, so finding it proves that the fallback was
        // written out.
        EXPECT_NE(Read(File()).find("\"FirstLogin\": true"), std::string::npos);
    }
    // A later failure keeps its own copy beside the last case's one.
    for (const char* coins : {"{}", "[]"}) {
        // The folder is not cleared here, and InitSaveData runs again without a reset, so each
        // round has to read the new file and make its own copy. An object and an array both fail
        // as a number for Coins.
        WriteEntry("game_save", std::string(R"({"Coins":)") + coins + "}");
        SaveLoadManager::InitSaveData();
        SaveLoadManager::Load("game_save", std::make_shared<GameData>(0, 0, true, 0));
        SaveLoadManager::UpdateSaveFile();
    }
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        copies += entry.path().filename().string().starts_with("SaveData.json.bak");
    }
    // One copy remains from the last table case and each of the two rounds adds one. Matching by
    // prefix counts them whatever follows ".bak" in their names.
    EXPECT_EQ(copies, 3);
}

TEST(LevelManager, RecordPropertiesBeforeTheLevelStart) {
    // The frame loop is reset at both ends so that this level object does not mix with other
    // tests. No frame is run in between, which is what keeps the level unstarted.
    engine::FrameLoop::Reset();
    auto& level =
        engine::GameObject::Create("Level").AddComponent<Marrowick::Stonequay::Core::LevelManager>();
    // Only the game record can be read this early. The other records checked here are still null,
    // so code running before the level starts must test them first.
    ASSERT_NE(level.GameData(), nullptr);
    EXPECT_EQ(level.GameData()->Coins, 0);
    EXPECT_EQ(level.GameData()->Population, 0);
    EXPECT_TRUE(level.GameData()->FirstLogin);
    EXPECT_EQ(level.GameData()->TutorialIndex, 0);
    EXPECT_EQ(level.UpgradesData(), nullptr);
    EXPECT_EQ(level.FactoryProgress(), nullptr);
    EXPECT_EQ(level.ConstructionsProgress(), nullptr);
    EXPECT_EQ(level.QuestsProgress(), nullptr);
    EXPECT_EQ(level.TutorialsProgress(), nullptr);
    EXPECT_EQ(level.OptionsData(), nullptr);
    EXPECT_FALSE(level.LevelFinished());
    auto options = std::make_shared<OptionsData>();
    level.SetOptionsData(options);
    EXPECT_EQ(level.OptionsData(), options);
    engine::FrameLoop::Reset();
}
