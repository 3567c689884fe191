// The built executable run headless with a data folder, as a player's device would run it: the new
// game, the save it leaves, a corrupt save and a second start.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/SceneHarness.h"
#include "tests/support/TempDir.h"

namespace {

// ExitCode stays -1 when the command could not be started.
struct RunOutcome {
    int ExitCode = -1;
    std::string Output;
};

// A file that cannot be opened reads as an empty string, so a missing save or log shows up as a
// failed comparison or a parse error.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own temporary data folder, so it begins without a save, while several runs
// inside one test share the folder and see each other's files.
class HeadlessRunTest : public ::testing::Test {
protected:
    // Runs stonequay from the source tree (its content folder) with this test's data folder.
    RunOutcome Stonequay(const std::string& arguments) const {
        // The paths are in single quotes so that the shell keeps spaces in them, and 2>&1 sends
        // the error stream into the same pipe, so Output holds both streams.
        const std::string command = "cd '" + testsupport::SourcePath(".").string() +
                                    "' && '" STONEQUAY_BINARY "' --headless --seed 7 --data-dir '" +
                                    _data.Path().string() + "' " + arguments + " 2>&1";
        RunOutcome run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return run;
        }
        std::array<char, 4096> buffer{};
        // A read of zero bytes ends the loop. The pipe is emptied before pclose waits for the
        // process, so Output has the text up to its end.
        while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) {
            run.Output.append(buffer.data(), read);
        }
        const int status = pclose(pipe);
        // pclose returns a wait status, not the exit code: an exit with 3 commonly arrives as 768,
        // from which WEXITSTATUS takes the 3. A shell ended by a signal gives -1.
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    std::filesystem::path SaveFile() const { return _data.Path() / "Saves" / "SaveData.json"; }
    // The record stored under the key in the save file.
    nlohmann::json Entry(const std::string& key) const {
        const auto document = nlohmann::json::parse(Read(SaveFile()));
        for (const auto& entry : document.at("SaveObjects")) {
            if (entry.at("Key") == key) {
                return entry.at("Obj");
            }
        }
        // The fatal assertion macros need a void function, so the failure is recorded and a null
        // value returned; a caller's at() on it then throws.
        ADD_FAILURE() << "no entry " << key;
        return {};
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        const auto document = nlohmann::json::parse(Read(SaveFile()));
        for (const auto& entry : document.at("SaveObjects")) {
            keys.push_back(entry.at("Key"));
        }
        return keys;
    }

    testsupport::TempDir _data;
};

// Compared as a whole list, so a missing, extra or moved key fails the test.
const std::vector<std::string> NewFileOrder = {"game_save",
                                               "upgrades_save",
                                               "factory_progress_save",
                                               "quests_progress_save",
                                               "tutorials_progress_save",
                                               "constructions_progress_save",
                                               "options_save"};

TEST_F(HeadlessRunTest, ANewGameRunForSomeFramesEndsWithASaveAndTheAnalyticsEvents) {
    const RunOutcome run = Stonequay("--frames 240");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("scene 'City'"), std::string::npos) << "Loading opens the town: " << run.Output;
    ASSERT_TRUE(std::filesystem::exists(SaveFile())) << run.Output;
    EXPECT_EQ(Keys(), NewFileOrder);
    EXPECT_EQ(Entry("game_save").at("FirstLogin"), false) << "written by the closing save";
    const std::string events = Read(_data.Path() / "analytics" / "events.jsonl");
    // A plain text match, so the order of the fields and the lack of spaces count too.
    EXPECT_NE(events.find(R"({"name":"factory_unlock","parameters":[{"name":"location_number","value":"1"},)"
                          R"({"name":"factory_name","value":"Wood"}]})"),
              std::string::npos)
        << events;
}

TEST_F(HeadlessRunTest, ASecondRunRestoresTheFirst) {
    const RunOutcome first = Stonequay("--frames 1800");
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    // Copied before the second run, which writes the same save file again.
    const nlohmann::json played = Entry("game_save");
    const nlohmann::json levels = Entry("constructions_progress_save");
    ASSERT_GT(played.at("Coins").get<int64_t>(), 0) << "half a minute of idle play earns coins";

    const RunOutcome second = Stonequay("--scene City --frames 1");
    ASSERT_EQ(second.ExitCode, 0) << second.Output;
    EXPECT_EQ(Entry("game_save").at("Population"), played.at("Population"));
    // Coins may grow during the second run, so only a loss fails; the population and the
    // construction records must match exactly.
    EXPECT_GE(Entry("game_save").at("Coins").get<int64_t>(), played.at("Coins").get<int64_t>());
    EXPECT_EQ(Entry("constructions_progress_save"), levels);
}

TEST_F(HeadlessRunTest, ACorruptSaveIsKeptAsideAndTheGameStartsFreshAndSavesAValidFile) {
    std::filesystem::create_directories(SaveFile().parent_path());
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before the game starts.
    std::ofstream(SaveFile()) << "{\"SaveObjects\": [ not json";
    const RunOutcome run = Stonequay("--scene City --frames 30");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(Read(SaveFile().string() + ".corrupt"), "{\"SaveObjects\": [ not json");
    EXPECT_EQ(Keys(), NewFileOrder);
    EXPECT_EQ(Entry("game_save").at("Coins"), 0);
    EXPECT_NE(run.Output.find("The save file is corrupt"), std::string::npos) << run.Output;
}

// A town whose file is broken never opens half-made: the run stops with the file and the JSON path.
TEST_F(HeadlessRunTest, ABrokenTownFileStopsTheGameWithTheFileAndThePath) {
    struct Case {
        const char* What;
        std::string From;
        std::string To;
        std::string Path;
    };
    // Each case drops one letter: first from a component's type, then from the name a reference
    // field holds.
    const Case cases[] = {
        {"unknown component", R"("type": "ConstructionsManager")", R"("type": "ConstructionsManagr")",
         "/type: unknown component type \"ConstructionsManagr\""},
        {"missing reference", R"("_constructionsManager": "Level")", R"("_constructionsManager": "Levl")",
         "/_constructionsManager"},
    };
    const std::string city = Read(testsupport::SourcePath("content/scenes/City.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const size_t at = city.find(c.From);
        // Stops here when the scene file no longer holds the text; otherwise replace would throw
        // on npos.
        ASSERT_NE(at, std::string::npos) << c.From;
        std::string broken = city;
        broken.replace(at, c.From.size(), c.To);
        const std::filesystem::path file = _data.Path() / "BrokenCity.json";
        std::ofstream(file, std::ios::binary) << broken;

        const RunOutcome run = Stonequay("--scene '" + file.string() + "' --frames 30");
        EXPECT_EQ(run.ExitCode, 3) << run.Output;
        // The object's index in the path is not fixed by the test, so the start of the path and
        // its end are looked for separately.
        EXPECT_NE(run.Output.find(file.string() + ": /objects/"), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find(c.Path), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find("the scene could not be opened"), std::string::npos) << run.Output;
        EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "nothing of a half-made town is saved";
    }
}

} // namespace
