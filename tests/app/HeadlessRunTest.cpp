// The built executable run headless with a data folder, as a player's device would run it: the new
// game, the save it leaves, a corrupt save and a second start.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

class HeadlessRunTest : public ::testing::Test {
protected:
    // Runs stonequay from the source tree (its content folder) with this test's data folder.
    RunOutcome Stonequay(const std::string& arguments) const {
        return Run(testsupport::SourcePath("."),
                   "--seed 7 --data-dir '" + _data.Path().string() + "' " + arguments);
    }
    // Runs stonequay headless in `folder` (whose content folder it reads) with these arguments.
    static RunOutcome Run(const std::filesystem::path& folder, const std::string& arguments) {
        const std::string command =
            "cd '" + folder.string() + "' && '" STONEQUAY_BINARY "' --headless " + arguments + " 2>&1";
        RunOutcome run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return run;
        }
        std::array<char, 4096> buffer{};
        while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) {
            run.Output.append(buffer.data(), read);
        }
        const int status = pclose(pipe);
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

// A run whose last save could not be written ends with its own code, and the old save is untouched.
TEST_F(HeadlessRunTest, ARunWhoseLastSaveFailedExitsWithCodeFour) {
    const RunOutcome first = Stonequay("--scene City --frames 30");
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    const std::string saved = Read(SaveFile());
    const std::filesystem::path temp = SaveFile().string() + ".tmp";
    const std::filesystem::path notAFolder = _data.Path() / "not-a-folder";
    testsupport::TempDir elsewhere;
    const std::filesystem::path outside = elsewhere.Path() / "victim.json";
    struct Case {
        const char* What;
        std::function<void()> Make;
        std::function<void()> Check;
        std::function<void()> Undo;
        std::string DataDir;
    };
    const Case cases[] = {
        {"a folder at the temporary name", [&] { std::filesystem::create_directory(temp); },
         [&] { EXPECT_EQ(Read(SaveFile()), saved) << "the old save byte for byte"; },
         [&] { std::filesystem::remove(temp); }, _data.Path().string()},
        {"a folder in place of the save file",
         [&] {
             std::filesystem::rename(SaveFile(), _data.Path() / "kept.json");
             std::filesystem::create_directory(SaveFile());
         },
         [&] { EXPECT_TRUE(std::filesystem::is_directory(SaveFile())); },
         [&] {
             std::filesystem::remove(SaveFile());
             std::filesystem::rename(_data.Path() / "kept.json", SaveFile());
         },
         _data.Path().string()},
        {"the save file a link to outside",
         [&] {
             std::ofstream(outside) << "someone else's";
             std::filesystem::rename(SaveFile(), _data.Path() / "kept.json");
             std::filesystem::create_symlink(outside, SaveFile());
         },
         [&] { EXPECT_EQ(Read(outside), "someone else's"); },
         [&] {
             std::filesystem::remove(SaveFile());
             std::filesystem::rename(_data.Path() / "kept.json", SaveFile());
         },
         _data.Path().string()},
        {"the data folder a file", [&] { std::ofstream(notAFolder) << "a file"; },
         [&] { EXPECT_EQ(Read(notAFolder), "a file"); }, [] {}, notAFolder.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Make();
        const RunOutcome run = Run(testsupport::SourcePath("."),
                                   "--seed 7 --data-dir '" + c.DataDir + "' --scene City --frames 30");
        EXPECT_EQ(run.ExitCode, 4) << run.Output;
        EXPECT_NE(run.Output.find("stonequay: the last save failed ("), std::string::npos) << run.Output;
        c.Check();
        c.Undo();
    }
    EXPECT_EQ(Stonequay("--scene City --frames 30").ExitCode, 0) << "saving again once the way is clear";
}

// A configuration value the town cannot run with stops the game like a broken scene file.
TEST_F(HeadlessRunTest, AConfigurationValueTheTownCannotRunWithExitsWithCodeThree) {
    testsupport::TempDir checkout;
    std::filesystem::copy(testsupport::SourcePath("content"), checkout.Path() / "content",
                          std::filesystem::copy_options::recursive);
    std::ofstream(checkout.Path() / "content/config/TrucksData.json") << R"({"Capacity": 5, "Speed": 0})";
    const RunOutcome run =
        Run(checkout.Path(), "--seed 7 --data-dir '" + _data.Path().string() + "' --scene City --frames 30");
    EXPECT_EQ(run.ExitCode, 3) << run.Output;
    EXPECT_NE(run.Output.find("content/config/TrucksData.json: /Speed: a truck's speed must be above 0"),
              std::string::npos)
        << run.Output;
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "nothing of a half-made town is saved";
}

// Wrong flag values are named with readable bounds and stop the run before it starts.
TEST_F(HeadlessRunTest, WrongFlagValuesAreToldInPlainWords) {
    struct Case {
        const char* Arguments;
        const char* Message;
    };
    const Case cases[] = {
        {"--fixed-step nan", "--fixed-step: expected seconds above 0 and at most 1, got 'nan'"},
        {"--fixed-step 1e9", "got '1e9'"},
        {"--fixed-step 0", "got '0'"},
        {"--fixed-step -0.5", "got '-0.5'"},
        {"--fixed-step 1e400", "got '1e400'"},
        {"--frames 99999999999999999999",
         "--frames: expected a whole number from 0 to 9223372036854775807, got '99999999999999999999'"},
        {"--frames -1", "got '-1'"},
        {"--frames 2.5", "got '2.5'"},
        {"--seed 4294967296", "--seed: expected a whole number from 0 to 4294967295, got '4294967296'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const RunOutcome run =
            Run(testsupport::SourcePath("."), "--data-dir '" + _data.Path().string() + "' " + c.Arguments);
        EXPECT_NE(run.ExitCode, 0);
        EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
        EXPECT_LT(run.Output.size(), 400u) << "one short message: " << run.Output;
        EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "the run never started";
    }
    const RunOutcome longest =
        Run(testsupport::SourcePath("."),
            "--data-dir '" + _data.Path().string() + "' --fixed-step 1 --frames 3 --seed 4294967295");
    EXPECT_EQ(longest.ExitCode, 0) << longest.Output;
    EXPECT_NE(longest.Output.find("3 frames, 3.000 s simulated, seed 4294967295"), std::string::npos)
        << longest.Output;
}

TEST_F(HeadlessRunTest, HelpShowsEachDefaultAndTheExitCodes) {
    const RunOutcome run = Stonequay("--help");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    for (const char* shown :
         {"(default: 600 headless", "(default: a new random seed)", "(default: 1/60)", "(default: Loading)",
          "(default: $XDG_DATA_HOME/stonequay", "Exit codes:", "  2  the scene asked for",
          "  3  a scene or configuration file could not be opened", "  4  the last save of the run"}) {
        EXPECT_NE(run.Output.find(shown), std::string::npos) << shown << "\n" << run.Output;
    }
}

} // namespace
