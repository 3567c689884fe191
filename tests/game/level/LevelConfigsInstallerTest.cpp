// The configuration installer as the town's scene context runs it: its file names the eight records,
// each is bound once, and an installer that runs after it binds nothing.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/ConstructionsData.h"
#include "game/Scripts/Configs/FactoriesUnlockData.h"
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Configs/MilestonesData.h"
#include "game/Scripts/Configs/QuestsData.h"
#include "game/Scripts/Configs/TrucksData.h"
#include "game/Scripts/Configs/UpgradesData.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/TempDir.h"

namespace {

// Injected with every record the installer binds.
class ConfigProbe : public engine::Component {
public:
    // Asks for all eight records at once, so a single unbound one keeps the whole call from
    // happening. Injected then stays false and Trucks stays null.
    void Construct(FactoryUpgradesConfig&, ConstructionsData&, BuildingsData&, QuestsData&, UpgradesData&,
                   MilestonesData&, TrucksData& trucks, FactoriesUnlockData&) {
        Injected = true;
        Trucks = &trucks;
    }
    bool Injected = false;
    TrucksData* Trucks = nullptr;
};

class LevelConfigsInstallerTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        harness.Registry().Register<ConfigProbe>("ConfigProbe");
        // The tests work on a copy of the config folder, so they can add files beside the real
        // ones without touching the source tree. The copy goes one level deep and expects plain
        // files only.
        std::filesystem::create_directories(_content.Path() / "config");
        for (const auto& file :
             std::filesystem::directory_iterator(testsupport::SourcePath("content/config"))) {
            std::filesystem::copy_file(file.path(), _content.Path() / "config" / file.path().filename());
        }
        harness.SetContentRoot(_content.Path());
    }
    // Replaces a file that is already there. The folder has to exist, as config does after SetUp.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(_content.Path() / relative) << text;
    }
    // The argument is pasted into a JSON array as it stands, so callers pass the quotes and commas
    // too, as in "config/A", "config/B". The names carry no .json ending.
    bool OpenWith(const std::string& assetInstallers) {
        Write("Probe.json", R"({"objects": [
          {"name": "Level", "components": [
            {"type": "SceneContext", "AssetInstallers": [)" +
                                assetInstallers + R"(]},
            {"type": "ConfigProbe"}]}]})");
        return harness.OpenFile(_content.Path() / "Probe.json");
    }
    // Needs an opened scene in which Level still has its probe.
    ConfigProbe& Probe() { return *harness.Find("Level")->GetComponent<ConfigProbe>(); }

    testsupport::TempDir _content;
};

TEST_F(LevelConfigsInstallerTest, TheGamesInstallerFileBindsAllEightRecords) {
    ASSERT_TRUE(OpenWith(R"("config/LevelConfigsInstaller")")) << harness.LogText();
    ASSERT_NE(harness.Find("Level")->GetComponent<ConfigProbe>(), nullptr) << harness.LogText();
    EXPECT_TRUE(Probe().Injected);
    // The capacity in the real trucks file. The next test relies on the same 5 to tell the two
    // trucks files apart.
    EXPECT_EQ(Probe().Trucks->Capacity(), 5);
    EXPECT_EQ(harness.Log().Count(engine::LogLevel::Error), 0) << harness.LogText();
    EXPECT_EQ(harness.Log().Count(engine::LogLevel::Warning), 0) << harness.LogText();
}

TEST_F(LevelConfigsInstallerTest, ASecondInstallerOfTheSameRecordsBindsNothing) {
    Write("config/OtherTrucks.json", R"({"Capacity": 99, "Speed": 1.0})");
    std::ifstream original(_content.Path() / "config/LevelConfigsInstaller.json");
    std::string text((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    // Only the trucks entry changes, so the second installer offers the same eight records with a
    // capacity of 99. If the name were not in the text, find would return npos and replace would
    // throw, which stops the test at once.
    text.replace(text.find("config/TrucksData"), std::string("config/TrucksData").size(),
                 "config/OtherTrucks");
    Write("config/OtherConfigs.json", text);

    ASSERT_TRUE(OpenWith(R"("config/LevelConfigsInstaller", "config/OtherConfigs")")) << harness.LogText();
    ASSERT_NE(harness.Find("Level")->GetComponent<ConfigProbe>(), nullptr) << harness.LogText();
    // A 99 here would mean that the later installer had won.
    EXPECT_EQ(Probe().Trucks->Capacity(), 5) << "the first binding stays in force";
    EXPECT_EQ(harness.Log().Count(engine::LogLevel::Error), 0) << harness.LogText();
}

TEST_F(LevelConfigsInstallerTest, ARecordLeftOutIsNamedAndNotBound) {
    // Seven of the eight records are left out; the check below looks for the quests record by
    // name.
    Write("config/Partial.json", R"({"$type": "LevelConfigsInstaller", "_trucksData": "config/TrucksData"})");
    ASSERT_TRUE(OpenWith(R"("config/Partial")")) << harness.LogText();
    EXPECT_TRUE(harness.Log().Contains(
        engine::LogLevel::Error, "[LevelConfigsInstaller] _questsData is not set in the installer's file"));
    EXPECT_FALSE(Probe().Injected);
    // Removal has been requested but not carried out, as no frame has run since the scene opened,
    // so the probe can still be read.
    EXPECT_TRUE(Probe().IsDestroyRequested()) << "not injected, so removed before it wakes";
}

// Values the town cannot run with stop the scene like a broken file, naming the file and the field.
TEST_F(LevelConfigsInstallerTest, ContentValuesTheTownCannotRunWithAreRefusedWithTheFileAndField) {
    const std::string ladder = R"({"Upgrade": [{"Level": 1, "Price": 0, "Income": 2}]})";
    struct Case {
        std::string File;
        std::string Text;
        std::string Message;
    };
    const Case cases[] = {
        {"TrucksData", R"({"Capacity": 5, "Speed": 0})",
         "TrucksData.json: /Speed: a truck's speed must be above 0, found 0"},
        {"TrucksData", R"({"Capacity": 5, "Speed": -2.5})",
         "/Speed: a truck's speed must be above 0, found -2.5"},
        {"TrucksData", R"({"Capacity": 0, "Speed": 5})",
         "TrucksData.json: /Capacity: a truck must carry at least 1 unit, found 0"},
        {"TrucksData", R"({"Speed": 5})", "/Capacity: a truck must carry at least 1 unit, found 0"},
        {"FactoryUpgradesConfig",
         R"({"WoodConfig": )" + ladder + R"(, "MetalConfig": {"Upgrade": []}, "RockConfig": )" + ladder + "}",
         "FactoryUpgradesConfig.json: /MetalConfig/Upgrade: the factory's level ladder has no rows"},
        {"FactoryUpgradesConfig", R"({"WoodConfig": )" + ladder + R"(, "MetalConfig": )" + ladder + "}",
         "FactoryUpgradesConfig.json: /RockConfig: the factory has no level ladder"},
        {"ConstructionsData", R"({"Constructions": [{"TrucksAmount": 1, "ConstructionsCount": 100000000}]})",
         "ConstructionsData.json: /Constructions/0/ConstructionsCount: expected 0 to 1000 constructions, "
         "found "
         "100000000"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Message);
        const std::string relative = "config/" + test.File + ".json";
        std::ifstream in(_content.Path() / relative);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        Write(relative, test.Text);
        harness.Log().Clear();
        EXPECT_FALSE(OpenWith(R"("config/LevelConfigsInstaller")"));
        EXPECT_TRUE(harness.Log().Contains(engine::LogLevel::Error, test.Message)) << harness.LogText();
        Write(relative, original);
    }
    EXPECT_TRUE(OpenWith(R"("config/LevelConfigsInstaller")"))
        << "the real files pass: " << harness.LogText();
}

} // namespace
