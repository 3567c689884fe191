#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old path must be read before it is replaced, and the reset follows the switch so
        // that the next read loads from the temporary folder.
        _previous = Application::PersistentDataPath();
        Application::SetPersistentDataPath(_dir.Path());
        PlayerPrefs::Reset();
    }
    void TearDown() override {
        PlayerPrefs::Reset();
        Application::SetPersistentDataPath(_previous);
    }
    // A file that cannot be opened also gives an empty string, so tests that care whether a file
    // is there check that separately.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    testsupport::TempDir _dir;
    std::filesystem::path _previous;
};

} // namespace

TEST_F(PlayerPrefsTest, SaveWritesWholeFileAndReadsBack) {
    EXPECT_EQ(PlayerPrefs::GetInt("VibrationEnabled", 1), 1);
    // Asking with a default must not create the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("VibrationEnabled"));
    PlayerPrefs::SetInt("VibrationEnabled", 0);
    PlayerPrefs::SetInt("Other", 42);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(_dir.Path() / "PlayerPrefs.json.tmp"));
    PlayerPrefs::Reset();
    // The stored 0 differs from the default 1, so this passes only if the value came back from the
    // file.
    EXPECT_EQ(PlayerPrefs::GetInt("VibrationEnabled", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Other"), 42);
    PlayerPrefs::DeleteKey("Other");
    EXPECT_FALSE(PlayerPrefs::HasKey("Other"));
}

TEST_F(PlayerPrefsTest, FailedWriteLeavesOldFileIntact) {
    PlayerPrefs::SetInt("Key", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::string before = Read(PlayerPrefs::FilePath());
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(_dir.Path() / "PlayerPrefs.json.tmp");
    ScopedLogCapture log;
    PlayerPrefs::SetInt("Key", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "PlayerPrefs"));
    EXPECT_EQ(Read(PlayerPrefs::FilePath()), before);
}

TEST_F(PlayerPrefsTest, BrokenFileIsLoggedMovedAsideAndReadAsEmpty) {
    for (const char* broken : {"{\"Key\": 3", "[1, 2]", ""}) {
        SCOPED_TRACE(broken);
        // Frees the plain ".broken" name for this round; a kept file from the round before would
        // push the new one to another name.
        std::filesystem::remove(PlayerPrefs::FilePath().string() + ".broken");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything reads it.
        std::ofstream(PlayerPrefs::FilePath()) << broken;
        PlayerPrefs::Reset();
        ScopedLogCapture log;
        // This first read after Reset triggers the load, which is why the log capture has to be in
        // place already.
        EXPECT_EQ(PlayerPrefs::GetInt("Key", 9), 9);
        EXPECT_EQ(log->Count(LogLevel::Error), 1);
        EXPECT_TRUE(std::filesystem::exists(PlayerPrefs::FilePath().string() + ".broken"));
        EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath()));
        EXPECT_EQ(Read(PlayerPrefs::FilePath().string() + ".broken"), broken);
    }
    // A value that is not a 32-bit integer reads as the default.
    std::ofstream(PlayerPrefs::FilePath()) << R"({"Text": "x", "Big": 9999999999})";
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("Text", 5), 5);
    // 9999999999 is above 2147483647, so the default comes back instead of a cut-down number.
    EXPECT_EQ(PlayerPrefs::GetInt("Big", 5), 5);
}

TEST_F(PlayerPrefsTest, ABrokenFileNeverReplacesAnEarlierKeptOne) {
    const std::string aside = PlayerPrefs::FilePath().string() + ".broken";
    for (const char* broken : {"first", "second", "third"}) {
        std::ofstream(PlayerPrefs::FilePath()) << broken;
        PlayerPrefs::Reset();
        ScopedLogCapture log;
        EXPECT_EQ(PlayerPrefs::GetInt("Key", 9), 9);
    }
    EXPECT_EQ(Read(aside), "first");
    std::vector<std::string> kept;
    // The names given to the later files are left open: the contents of the whole folder are
    // compared instead, which also shows that no other file remains.
    for (const auto& entry : std::filesystem::directory_iterator(_dir.Path())) {
        kept.push_back(Read(entry.path()));
    }
    // Directory iteration has no fixed order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
}

// A folder is not a broken file: it stays where it is, with what it holds, and is never written over.
TEST_F(PlayerPrefsTest, AFolderInPlaceOfTheFileIsNamedAndLeftInPlace) {
    std::filesystem::create_directory(PlayerPrefs::FilePath());
    std::ofstream(PlayerPrefs::FilePath() / "inside.txt") << "kept";
    ScopedLogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("Key", 9), 9);
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "'" + PlayerPrefs::FilePath().string() +
                                                   "' is a folder, not a file; it is left in place"));
    PlayerPrefs::SetInt("Key", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(Read(PlayerPrefs::FilePath() / "inside.txt"), "kept");
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath().string() + ".broken"));
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath().string() + ".tmp"));
}

TEST_F(PlayerPrefsTest, ALinkAtTheTemporaryNameIsNeverWrittenThrough) {
    testsupport::TempDir elsewhere;
    const auto outside = elsewhere.Path() / "victim.txt";
    std::ofstream(outside) << "someone else's";
    std::filesystem::create_symlink(outside, PlayerPrefs::FilePath().string() + ".tmp");
    PlayerPrefs::SetInt("Key", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::is_symlink(PlayerPrefs::FilePath()));
    EXPECT_EQ(Read(outside), "someone else's");
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("Key"), 2);
}

// Nesting deeper than any reader walks safely (the file is written back whole on the next save) is a
// broken file like any other.
TEST_F(PlayerPrefsTest, AFileNestedTooDeepIsBrokenAndTheNextSaveIsWhole) {
    const std::string deep = "{\"Deep\": " + std::string(400000, '[') + std::string(400000, ']') + "}";
    std::ofstream(PlayerPrefs::FilePath()) << deep;
    PlayerPrefs::Reset();
    ScopedLogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("Key", 9), 9);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "is broken"));
    EXPECT_EQ(Read(PlayerPrefs::FilePath().string() + ".broken"), deep);
    PlayerPrefs::SetInt("Key", 4);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("Key", 9), 4);
}
