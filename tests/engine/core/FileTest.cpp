/*
 * Checks reading and writing of whole files in a temporary folder. TextFile gives either the raw
 * bytes or decoded text, with an error that tells why there is none. AtomicFile replaces a file
 * through a temporary neighbour and can move a file aside under a name not yet taken.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/AtomicFile.h"
#include "engine/core/TextFile.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Binary mode keeps newlines as given, and the temporary stream closes before the function
// returns, so the bytes can be read back at once.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(TextFileTest, BytesAreReadAsTheyAreAndTextIsDecoded) {
    testsupport::TempDir dir;
    // Starts with a UTF-8 byte order mark and holds a lone 0xFF, which is never valid UTF-8.
    // Decoding drops the mark and puts U+FFFD, the bytes EF BF BD, in place of the bad byte.
    const std::string bytes = "\xEF\xBB\xBF{\"a\":\"x\xFFy\"}\n";
    WriteBytes(dir.Path() / "f.json", bytes);
    EXPECT_EQ(TextFile::ReadBytes(dir.Path() / "f.json").Text, bytes);
    EXPECT_EQ(TextFile::Read(dir.Path() / "f.json").Text, "{\"a\":\"x\xEF\xBF\xBDy\"}\n");
    WriteBytes(dir.Path() / "empty", "");
    // An empty file yields an empty text, which is not the same as having no text.
    EXPECT_EQ(TextFile::Read(dir.Path() / "empty").Text, "");
}

TEST(TextFileTest, AMissingFileIsToldApartFromAnUnreadableOne) {
    testsupport::TempDir dir;
    TextFile::Result missing = TextFile::Read(dir.Path() / "none.json");
    EXPECT_FALSE(missing.Text);
    EXPECT_TRUE(missing.Missing());
    std::filesystem::create_directory(dir.Path() / "folder.json");
    TextFile::Result folder = TextFile::Read(dir.Path() / "folder.json");
    EXPECT_FALSE(folder.Text);
    EXPECT_FALSE(folder.Missing());
    EXPECT_EQ(folder.Error, std::errc::is_a_directory);
}

TEST(AtomicFileTest, WriteReplacesTheWholeFileOrNothing) {
    testsupport::TempDir dir;
    const auto path = dir.Path() / "data.json";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(path, "first", error)) << error;
    ASSERT_TRUE(AtomicFile::Write(path, "second", error)) << error;
    EXPECT_EQ(TextFile::ReadBytes(path).Text, "second");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(path)));
    // The fault stays armed until it is cleared with nullopt, so it must be reset before anything
    // else writes. The failed write has to leave the second text in place and remove its temporary
    // file.
    AtomicFile::SetFaultForTests(3);
    EXPECT_FALSE(AtomicFile::Write(path, "third", error));
    AtomicFile::SetFaultForTests(std::nullopt);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(TextFile::ReadBytes(path).Text, "second");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(path)));
}

// Each round creates the file anew and moves it away, so the later rounds meet a name that is
// already taken. Distinct names alone would not prove that nothing was overwritten, so the
// contents are compared as well.
TEST(AtomicFileTest, KeptCopiesNeverReplaceEarlierOnes) {
    testsupport::TempDir dir;
    const auto path = dir.Path() / "data.json";
    std::set<std::filesystem::path> names;
    for (const char* text : {"a", "b", "c", "d"}) {
        WriteBytes(path, text);
        std::string error;
        auto aside = AtomicFile::MoveAside(path, ".broken", error);
        ASSERT_TRUE(aside) << error;
        EXPECT_TRUE(names.insert(*aside).second) << *aside;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(*names.begin(), dir.Path() / "data.json.broken");
    std::set<std::string> kept;
    for (const auto& name : names) {
        kept.insert(*TextFile::ReadBytes(name).Text);
    }
    EXPECT_EQ(kept, (std::set<std::string>{"a", "b", "c", "d"}));
    std::string error;
    // The last round moved the file away, so there is no source left, and the failure must come
    // with a message.
    EXPECT_FALSE(AtomicFile::MoveAside(path, ".broken", error)) << "nothing to move";
    EXPECT_FALSE(error.empty());
}
