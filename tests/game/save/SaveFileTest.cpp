#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "game/Scripts/SaveSystem/ConstructionsProgress.h"
#include "game/Scripts/SaveSystem/FactoryProgress.h"
#include "game/Scripts/SaveSystem/GameData.h"
#include "game/Scripts/SaveSystem/OptionsData.h"
#include "game/Scripts/SaveSystem/QuestsProgress.h"
#include "game/Scripts/SaveSystem/TextFileWriter.h"
#include "game/Scripts/SaveSystem/TutorialsProgress.h"
#include "game/Scripts/SaveSystem/UpgradesProgress.h"
#include "tests/game/save/SaveFixture.h"

using namespace Marrowick::Stonequay::SaveSystem;
using engine::AtomicFile;

namespace {

// The compact form written at a first start, after clearing and after a corrupt file.
// UpdateSaveFile writes the indented form instead, so the two can be told apart by their text.
constexpr const char* EmptyDocument = R"({"SaveObjects":[]})";

// What the level start does on a new game: load each record with its default, in this order.
void LoadNewGameDefaults() {
    // Each key is absent in a new game, so Load stores the given default and appends it. The order
    // of these calls thus becomes the order of entries in the file.
    SaveLoadManager::Load("game_save", std::make_shared<GameData>(0, 0, true, 0));
    SaveLoadManager::Load("upgrades_save", std::make_shared<UpgradesProgress>());
    SaveLoadManager::Load("factory_progress_save", std::make_shared<FactoryProgress>());
    SaveLoadManager::Load("quests_progress_save", std::make_shared<QuestsProgress>());
    SaveLoadManager::Load("tutorials_progress_save", std::make_shared<TutorialsProgress>());
    SaveLoadManager::Load("constructions_progress_save",
                          std::make_shared<ConstructionsProgress>(engine::OrderedMap<int32_t, int32_t>{}));
    SaveLoadManager::Load("options_save", std::make_shared<OptionsData>());
}

} // namespace

TEST_F(SaveTest, FirstStartCreatesFolderAndCompactEmptyFile) {
    EXPECT_FALSE(SaveLoadManager::Initialized());
    SaveLoadManager::InitSaveData();
    EXPECT_TRUE(SaveLoadManager::Initialized());
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    EXPECT_EQ(Read(File()), EmptyDocument);
    EXPECT_EQ(Read(File()).size(), 18u);
    ASSERT_NE(SaveLoadManager::Collection(), nullptr);
    EXPECT_TRUE(SaveLoadManager::Collection()->SaveObjects.empty());
}

// Compares the complete text, so a renamed or reordered field, a changed default or a different
// indent fails here. Such a change also affects how existing saves are read.
TEST_F(SaveTest, NewGameIsWrittenIndentedInLoadOrder) {
    SaveLoadManager::InitSaveData();
    LoadNewGameDefaults();
    SaveLoadManager::UpdateSaveFile();
    EXPECT_EQ(Read(File()), R"({
  "SaveObjects": [
    {
      "Key": "game_save",
      "Obj": {
        "Coins": 0,
        "Population": 0,
        "FirstLogin": true,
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
        "ConstructionsLevels": {}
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
}

TEST_F(SaveTest, StoredRecordsAreSharedAndWrittenWithTheirCurrentContent) {
    SaveLoadManager::InitSaveData();
    auto quests = SaveLoadManager::Load("quests_progress_save", std::make_shared<QuestsProgress>());
    auto factory = SaveLoadManager::Load("factory_progress_save", std::make_shared<FactoryProgress>());
    auto levels = SaveLoadManager::Load(
        "constructions_progress_save",
        std::make_shared<ConstructionsProgress>(engine::OrderedMap<int32_t, int32_t>{}));
    // Changes after the store reach the file: the manager holds the object, not a copy.
    quests->Progress->Set(QuestType::EarnMoney, 0.5f);
    quests->Progress->Set(QuestType::CompleteBuilding, 2.0f);
    // Stays below 2^24 (16777216), up to which a float holds whole numbers exactly, so the digits
    // can be compared. It must be written in full, not with an exponent.
    quests->Progress->Set(QuestType::UpgradeFactoryRock, 12345678.0f);
    quests->CompletedQuests.Add(12);
    quests->CompletedQuests.Add(3);
    factory->Progress->Set(FactoryType::Rock, 4);
    // The factories are combined as bits and written as the number 5, unlike the keys of Progress,
    // which are written by name.
    factory->LastFactory = FactoryType::Wood | FactoryType::Rock;
    levels->ConstructionsLevels.Set(12, 3);
    // 2 is added after 12 and must come after it in the file: the order of adding is kept, with no
    // sorting by key.
    levels->ConstructionsLevels.Set(2, 1);
    SaveLoadManager::UpdateSaveFile();
    std::string text = Read(File());
    EXPECT_NE(text.find(R"("Progress": {
          "EarnMoney": 0.5,
          "CompleteBuilding": 2.0,
          "UpgradeFactoryRock": 12345678.0
        },
        "CompletedQuests": [
          12,
          3
        ])"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("Rock": 4,)"), std::string::npos);
    EXPECT_NE(text.find(R"("LastFactory": 5)"), std::string::npos);
    EXPECT_NE(text.find(R"("ConstructionsLevels": {
          "12": 3,
          "2": 1
        })"),
              std::string::npos)
        << text;
}

// JSON has no way to write NaN or infinity. NaN is replaced by 0 and infinity by the largest
// float, so the file can still be read and the rest of the save is not lost.
TEST_F(SaveTest, NonFiniteNumbersAreNeverWritten) {
    SaveLoadManager::InitSaveData();
    auto quests = SaveLoadManager::Load("quests_progress_save", std::make_shared<QuestsProgress>());
    quests->Progress->Set(QuestType::EarnMoney, std::numeric_limits<float>::quiet_NaN());
    quests->Progress->Set(QuestType::CompleteBuilding, std::numeric_limits<float>::infinity());
    engine::ScopedLogCapture log;
    SaveLoadManager::UpdateSaveFile();
    // One warning for the whole write, although two values were replaced.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
    // Drops the records held in memory; without this, Load would answer from them and the file
    // would not be tested.
    SaveLoadManager::ResetForTests();
    SaveLoadManager::InitSaveData();
    auto back = SaveLoadManager::Load("quests_progress_save", std::make_shared<QuestsProgress>());
    EXPECT_EQ(back->Progress->At(QuestType::EarnMoney), 0.0f);
    EXPECT_EQ(back->Progress->At(QuestType::CompleteBuilding), std::numeric_limits<float>::max());
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(SaveTest, UnknownAndDuplicateEntriesAreWrittenBackUnchanged) {
    // Holds what a careless rewrite would change: escapes and a non-ASCII letter, 3.0 that could
    // turn into 3, a number of 2^64 - 1 that fits neither a signed 64-bit integer nor a double
    // exactly, a repeated key and a key differing only in case.
    const std::string file = R"({
  "SaveObjects": [
    {
      "Key": "game_save",
      "Obj": {
        "Coins": 120,
        "Population": 35,
        "FirstLogin": false,
        "TutorialIndex": 0,
        "CurrentLocation": 0,
        "CurrentBattle": 0
      }
    },
    {
      "Key": "mystery",
      "Obj": {
        "Name": "tab\tquote\"é",
        "Ratio": 12.5,
        "Whole": 3.0,
        "Big": 18446744073709551615,
        "Nested": {
          "List": [
            1,
            null,
            true,
            {}
          ]
        }
      }
    },
    {
      "Key": "game_save",
      "Obj": {
        "Coins": 999
      }
    },
    {
      "Key": "Game_Save",
      "Obj": 7
    }
  ]
})";
    WriteSave(file);
    SaveLoadManager::InitSaveData();
    auto game = SaveLoadManager::Load("game_save", std::make_shared<GameData>(0, 0, true, 0));
    EXPECT_EQ(game->Coins, 120); // the first entry with the key answers
    // Saving under a repeated key must update the first entry only; the second keeps its 999. As
    // game was not changed, the file has to come out the same to the last character.
    SaveLoadManager::Save(game, "game_save");
    SaveLoadManager::UpdateSaveFile();
    EXPECT_EQ(Read(File()), file);
}

TEST_F(SaveTest, AnEntryWhoseKeyIsNotTextIsWrittenBackExactlyAndAnswersNoKey) {
    const std::string file = R"({
  "SaveObjects": [
    {
      "Key": 12,
      "Obj": {
        "Coins": 1
      }
    },
    {
      "Key": {
        "name": "game_save"
      },
      "Obj": 3
    },
    {
      "Key": "game_save",
      "Obj": {
        "Coins": 40,
        "Population": 2,
        "FirstLogin": false,
        "TutorialIndex": 0,
        "CurrentLocation": 0,
        "CurrentBattle": 0
      }
    }
  ]
})";
    WriteSave(file);
    engine::ScopedLogCapture log;
    SaveLoadManager::InitSaveData();
    EXPECT_EQ(SaveLoadManager::Load("game_save", std::make_shared<GameData>(0, 0, true, 0))->Coins, 40);
    // The number 12 is not the text "12", so this key counts as absent: the default comes back and
    // is added as a new entry.
    EXPECT_EQ(SaveLoadManager::Load("12", std::make_shared<GameData>(0, 0, true, 0))->Coins, 0);
    SaveLoadManager::UpdateSaveFile();
    // Everything as read; the default stored under "12" follows.
    const size_t read = file.rfind("    }") + 5;
    // The cut falls just behind the closing brace of the last entry read; the 5 is the length of
    // the searched text. What follows differs, because the added entry brings a comma and its own
    // text.
    EXPECT_EQ(Read(File()).substr(0, read), file.substr(0, read));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

// A present key gives a separate object on each call, so a change to one reaches the collection
// only through Save. An absent key stores the default itself, and changes to that object are
// written without another Save.
TEST_F(SaveTest, LoadGivesNewObjectsForPresentKeysAndStoresDefaultsForAbsentOnes) {
    WriteEntry("game_save", R"({"Coins":7,"Population":2,"FirstLogin":false,"TutorialIndex":1})");
    SaveLoadManager::InitSaveData();
    auto fallback = std::make_shared<GameData>(0, 0, true, 0);
    auto first = SaveLoadManager::Load("game_save", fallback);
    auto second = SaveLoadManager::Load("game_save", fallback);
    // These compare pointers, not contents.
    EXPECT_NE(first, second);
    EXPECT_NE(first, fallback);
    EXPECT_EQ(first->Coins, 7);
    EXPECT_EQ(second->Coins, 7);
    first->Coins = 100; // not stored until saved
    EXPECT_EQ(SaveLoadManager::Load("game_save", fallback)->Coins, 7);
    // A stored live record also converts to a new object.
    SaveLoadManager::Save(first, "game_save");
    auto third = SaveLoadManager::Load("game_save", fallback);
    EXPECT_NE(third, first);
    EXPECT_EQ(third->Coins, 100);

    // Absent key: the default itself is returned and appended; a later Save keeps its place.
    auto options = std::make_shared<OptionsData>();
    EXPECT_EQ(SaveLoadManager::Load("options_save", options), options);
    // A reference to the live list, so the checks below see each later Save and Load without
    // fetching it again.
    const auto& entries = SaveLoadManager::Collection()->SaveObjects;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Obj.As<OptionsData>(), options);
    SaveLoadManager::Save(std::make_shared<GameData>(1, 1, false, 0), "game_save");
    // The new record replaces the old one in place. Appending it would change the order of the
    // entries in the file.
    EXPECT_EQ(entries[0].Key, "game_save");
    EXPECT_EQ(entries[1].Key, "options_save");

    // Keys compare exactly.
    SaveLoadManager::Load("GAME_SAVE", fallback);
    // Spelled in capitals, the key is a different one, so the call above added a third entry with
    // the default.
    EXPECT_EQ(entries.size(), 3u);
}

// Until InitSaveData has run there is no collection: Save and UpdateSaveFile do nothing, and Load
// hands back the default without storing it. This keeps an early call from overwriting a save that
// has not been read yet.
TEST_F(SaveTest, NothingIsStoredOrWrittenBeforeInit) {
    auto game = std::make_shared<GameData>(5, 0, true, 0);
    SaveLoadManager::Save(game, "game_save");
    SaveLoadManager::UpdateSaveFile();
    EXPECT_EQ(SaveLoadManager::Load("game_save", game), game);
    EXPECT_EQ(SaveLoadManager::Collection(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(File()));
    // Clearing writes at once, whatever Initialized is, and leaves it as it was.
    SaveLoadManager::ClearAllSaveData();
    EXPECT_EQ(Read(File()), EmptyDocument);
    EXPECT_FALSE(SaveLoadManager::Initialized());
    SaveLoadManager::InitSaveData();
    // Fills the file with a record first, so that the clearing below has something to remove.
    SaveLoadManager::Save(game, "game_save");
    SaveLoadManager::UpdateSaveFile();
    SaveLoadManager::ClearAllSaveData();
    EXPECT_EQ(Read(File()), EmptyDocument);
    EXPECT_TRUE(SaveLoadManager::Initialized());
}

TEST_F(SaveTest, AnUnreadableFileIsKeptAsideAndANewOneStarted) {
    // Covers an empty file, text that is not JSON, valid JSON of the wrong shape, very deep
    // nesting and a file cut short. All of them must end the same way: the old text set aside, an
    // empty save started and one error logged.
    const std::string cases[] = {
        "",
        "not json",
        "null",
        "{}",
        R"({"SaveObjects":5})",
        "[1]",
        R"({"SaveObjects":[1]})",
        // Nested far past the reader's limit: refused before anything walks it.
        R"({"SaveObjects":[{"Key":"game_save","Obj":)" + std::string(40000, '[') + std::string(40000, ']') +
            "}]}",
        "{\"SaveObjects\":[",
    };
    for (const auto& text : cases) {
        SaveLoadManager::ResetForTests();
        // Each case needs an empty folder, because a corrupt file already set aside is not
        // replaced and the check of its name would then find the earlier text.
        std::filesystem::remove_all(Folder());
        WriteSave(text);
        engine::ScopedLogCapture log;
        SaveLoadManager::InitSaveData();
        EXPECT_TRUE(SaveLoadManager::Initialized()) << text;
        ASSERT_NE(SaveLoadManager::Collection(), nullptr);
        EXPECT_TRUE(SaveLoadManager::Collection()->SaveObjects.empty());
        EXPECT_EQ(Read(File()), EmptyDocument) << text;
        EXPECT_EQ(Read(File("SaveData.json.corrupt")), text);
        EXPECT_EQ(log->Count(engine::LogLevel::Error), 1) << text;
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "[SaveLoadManager] The save file is corrupt"));
        // The manager must be usable straight after the recovery, within the same run.
        auto game = SaveLoadManager::Load("game_save", std::make_shared<GameData>(0, 0, true, 0));
        EXPECT_NE(game, nullptr);
    }
    // A second unreadable file does not replace the first one kept aside.
    WriteSave("second");
    // Initialises again without a reset, and still has to read the file anew and notice that it is
    // corrupt.
    SaveLoadManager::InitSaveData();
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        kept.push_back(Read(entry.path()));
    }
    // The folder's order is not defined, so the contents are sorted. "second" comes first because
    // 's' precedes '{', and the cut-short text precedes the empty document, of which it is the
    // beginning.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"second", "{\"SaveObjects\":[", EmptyDocument}));
}

// A file past the size limit is kept aside unread, however valid its text; one at the limit is read.
TEST_F(SaveTest, ASaveFileLargerThanTheLimitIsKeptAsideUnread) {
    const std::string entry = R"({"SaveObjects":[{"Key":"game_save","Obj":{"Coins":5}}]})";
    for (const std::uintmax_t size : {SaveLoadManager::MaxFileBytes, SaveLoadManager::MaxFileBytes + 1}) {
        SCOPED_TRACE(size);
        SaveLoadManager::ResetForTests();
        std::filesystem::remove_all(Folder());
        const std::string text = entry + std::string(size - entry.size(), ' ');
        WriteSave(text);
        engine::ScopedLogCapture log;
        SaveLoadManager::InitSaveData();
        if (size == SaveLoadManager::MaxFileBytes) {
            EXPECT_EQ(SaveLoadManager::Collection()->SaveObjects.size(), 1u);
            EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
            continue;
        }
        EXPECT_TRUE(SaveLoadManager::Collection()->SaveObjects.empty());
        EXPECT_EQ(Read(File("SaveData.json.corrupt")), text);
        EXPECT_EQ(Read(File()), EmptyDocument);
        EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(
            log->Contains(engine::LogLevel::Error,
                          "[SaveLoadManager] The save file is corrupt (it is 1048577 bytes, more than "
                          "the 1048576 bytes a save may hold); it was kept as SaveData.json.corrupt"));
    }
}

TEST_F(SaveTest, AFailedWriteLeavesThePreviousFile) {
    SaveLoadManager::InitSaveData();
    auto game = SaveLoadManager::Load("game_save", std::make_shared<GameData>(10, 0, true, 0));
    // Puts a complete file on disk, which the failed write must leave untouched. Its size also
    // sets the point of the fault.
    SaveLoadManager::UpdateSaveFile();
    const std::string before = Read(File());
    game->Coins = 999;
    // Makes the write fail after half of the earlier file's length, when part of the new text is
    // already out. The text goes to a temporary file first, and the real one is replaced only once
    // that is complete.
    AtomicFile::SetFaultForTests(before.size() / 2);
    engine::ScopedLogCapture log;
    SaveLoadManager::UpdateSaveFile();
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "[SaveLoadManager] Saving failed"));
    EXPECT_EQ(Read(File()), before);
    EXPECT_FALSE(std::filesystem::exists(File("SaveData.json.tmp")));
    // The fault stays set until it is cleared. The changed record is still in memory, so the next
    // write brings the 999 to disk without another Save.
    AtomicFile::SetFaultForTests(std::nullopt);
    SaveLoadManager::UpdateSaveFile();
    EXPECT_NE(Read(File()).find("\"Coins\": 999"), std::string::npos);
}

TEST_F(SaveTest, AProcessKilledDuringTheWriteLeavesThePreviousFileReadable) {
    SaveLoadManager::InitSaveData();
    LoadNewGameDefaults();
    SaveLoadManager::UpdateSaveFile();
    const std::string before = Read(File());
    // The block runs in a child process, so its Save and the fault do not reach this process's
    // memory, but both work on the same files. The exit(0) at its end makes the check fail if the
    // write finishes without the kill.
    EXPECT_EXIT(
        {
            SaveLoadManager::Load("game_save", std::make_shared<GameData>(0, 0, true, 0));
            SaveLoadManager::Save(std::make_shared<GameData>(5, 5, false, 0), "game_save");
            AtomicFile::SetFaultForTests(before.size() / 2, AtomicFile::FaultAction::KillProcess);
            SaveLoadManager::UpdateSaveFile();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // The child died with half the new text written.
    EXPECT_EQ(Read(File("SaveData.json.tmp")).size(), before.size() / 2);
    // The kill came before the temporary file took the place of the real one, so the earlier text
    // is complete.
    EXPECT_EQ(Read(File()), before);
    SaveLoadManager::ResetForTests();
    SaveLoadManager::InitSaveData();
    // The seven records of a new game, read from disk after the reset rather than taken from this
    // process's memory.
    EXPECT_EQ(SaveLoadManager::Collection()->SaveObjects.size(), 7u);
    // The cut-short temporary file is cleared away at start.
    EXPECT_FALSE(std::filesystem::exists(File("SaveData.json.tmp")));
}

// A file that exists but cannot be read is not corrupt: it stays where it is, the reason is logged,
// and nothing is written over it in this run.
TEST_F(SaveTest, AFileThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
    // Each case makes the path unreadable in its own way and gives the system's error text
    // expected in the log. Undo restores access, so that the folder can be removed and used again.
    struct Case {
        const char* Name;
        std::function<void(const std::filesystem::path&)> MakeUnreadable;
        std::function<void(const std::filesystem::path&)> Undo;
        const char* Reason;
    };
    const Case cases[] = {
        {"a folder in its place",
         [](const std::filesystem::path& file) {
             // Creates a folder under the save file's name, with a file inside, so that an attempt
             // to remove or replace it would show up in the list of paths.
             std::filesystem::create_directories(file);
             std::ofstream(file / "inside.txt") << "kept";
         },
         [](const std::filesystem::path&) {}, "Is a directory"},
        {"no permission",
         [this](const std::filesystem::path& file) {
             WriteSave(R"({"SaveObjects":[{"Key":"game_save","Obj":{"Coins":5}}]})");
             std::filesystem::permissions(file, std::filesystem::perms::none);
         },
         [](const std::filesystem::path& file) {
             std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_write);
         },
         "Permission denied"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        SaveLoadManager::ResetForTests();
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        test.MakeUnreadable(File());
        // Checks that the file really is unreadable before testing it. Peeking matters because
        // opening alone may succeed, even on a folder; only an actual read tells.
        if (std::ifstream probe(File()); probe && probe.peek() != EOF) {
            test.Undo(File());
            continue; // running as root: permissions do not stop a read
        }
        // Lists the paths below the save folder, to be compared with the same list at the end. A
        // file set aside, a temporary file or a removed one would change it.
        std::vector<std::string> before;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder())) {
            before.push_back(entry.path().string());
        }
        engine::ScopedLogCapture log;
        SaveLoadManager::InitSaveData();
        EXPECT_TRUE(SaveLoadManager::Initialized());
        ASSERT_NE(SaveLoadManager::Collection(), nullptr);
        // The game still starts, with an empty collection, and records can be loaded as in a new
        // game. They live in memory only for this run.
        EXPECT_TRUE(SaveLoadManager::Collection()->SaveObjects.empty());
        EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "cannot be read (" + std::string(test.Reason)));
        // Fills the collection first, so that the refused write below had real content to put over
        // the player's file.
        LoadNewGameDefaults();
        SaveLoadManager::UpdateSaveFile();
        // The caller (the cheats panel) is told that nothing was cleared, and why.
        EXPECT_FALSE(SaveLoadManager::ClearAllSaveData());
        EXPECT_EQ(SaveLoadManager::LastWriteFailure(), "the save file could not be read at start");
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "[SaveLoadManager] Not saving"));
        std::vector<std::string> after;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder())) {
            after.push_back(entry.path().string());
        }
        EXPECT_EQ(after, before) << "nothing moved aside, replaced or added";
        test.Undo(File());
    }
    // Clears whatever the last case left, be it a file or a folder, so that a plain file can take
    // its place.
    std::filesystem::remove_all(File());
    std::ofstream(File()) << R"({"SaveObjects":[{"Key":"game_save","Obj":{"Coins":5}}]})";
    // The refusal to write belongs to the run in which the read failed. A new start reads the file
    // again and finds its one entry.
    SaveLoadManager::ResetForTests();
    SaveLoadManager::InitSaveData();
    EXPECT_EQ(SaveLoadManager::Collection()->SaveObjects.size(), 1u) << "the next start reads it again";
}

// A temporary file left by an interrupted write is removed without being read: its cut-short text
// must neither replace the complete save nor make it count as corrupt.
TEST_F(SaveTest, AStaleTemporaryFileIsRemovedAtStart) {
    WriteSave(R"({"SaveObjects":[{"Key":"game_save","Obj":{"Coins":5}}]})");
    std::ofstream(File("SaveData.json.tmp")) << R"({"SaveObj)";
    SaveLoadManager::InitSaveData();
    EXPECT_FALSE(std::filesystem::exists(File("SaveData.json.tmp")));
    EXPECT_EQ(SaveLoadManager::Collection()->SaveObjects.size(), 1u);
}

// A link planted in the save folder never carries the save outside it.
TEST_F(SaveTest, ALinkAtTheTemporaryNameIsRemovedAtStartAndTheSaveStaysInItsFolder) {
    testsupport::TempDir elsewhere;
    const auto outside = elsewhere.Path() / "victim.txt";
    std::ofstream(outside) << "someone else's";
    WriteSave(R"({"SaveObjects":[{"Key":"game_save","Obj":{"Coins":5}}]})");
    std::filesystem::create_symlink(outside, File("SaveData.json.tmp"));
    engine::ScopedLogCapture log;
    SaveLoadManager::InitSaveData();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(File("SaveData.json.tmp"))));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Log,
                              "Removed SaveData.json.tmp, a symbolic link to " + outside.string()));
    std::filesystem::create_symlink(outside, File("SaveData.json.tmp")); // planted again during the run
    LoadNewGameDefaults();
    SaveLoadManager::UpdateSaveFile();
    EXPECT_EQ(SaveLoadManager::LastWriteFailure(), "");
    EXPECT_FALSE(std::filesystem::is_symlink(File()));
    EXPECT_NE(Read(File()).find("\"Coins\": 5\n"), std::string::npos) << Read(File());
    EXPECT_EQ(Read(outside), "someone else's");
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(SaveTest, ASaveFileThatIsALinkIsLeftAloneAndNeverWrittenThrough) {
    testsupport::TempDir elsewhere;
    const auto outside = elsewhere.Path() / "victim.json";
    const std::string theirs = R"({"SaveObjects":[{"Key":"game_save","Obj":{"Coins":77}}]})";
    std::ofstream(outside) << theirs;
    std::filesystem::create_directories(Folder());
    std::filesystem::create_symlink(outside, File());
    engine::ScopedLogCapture log;
    SaveLoadManager::InitSaveData();
    EXPECT_TRUE(SaveLoadManager::Initialized());
    EXPECT_TRUE(SaveLoadManager::Collection()->SaveObjects.empty()) << "nothing read through the link";
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "is a symbolic link to " + outside.string()));
    LoadNewGameDefaults();
    SaveLoadManager::UpdateSaveFile();
    EXPECT_FALSE(SaveLoadManager::ClearAllSaveData());
    EXPECT_EQ(SaveLoadManager::LastWriteFailure(), "the save file is a symbolic link");
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_EQ(Read(outside), theirs);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 1) << "nothing added";
}

TEST_F(SaveTest, TextFileWriterReplacesAndReadsWholeFiles) {
    std::filesystem::create_directories(Folder());
    const auto path = File("notes.txt");
    // The folder is created beforehand, so the test relies only on the writer creating the file
    // itself.
    TextFileWriter::OverwriteFile(path, "first\nsecond");
    EXPECT_EQ(TextFileWriter::GetText(path), "first\nsecond");
    // Called on a file that already has content, to show that it is emptied and not left as it is.
    TextFileWriter::CreateEmptyFile(path);
    EXPECT_EQ(TextFileWriter::GetText(path), "");
    // A missing file throws, which lets a caller tell it from an empty one, whose text is "".
    EXPECT_THROW(TextFileWriter::GetText(File("missing.txt")), std::runtime_error);
}
