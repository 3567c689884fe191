/*
 * Checks the cheat actions on coins, population and saves, and that the component removes its own
 * object on waking. The fixture owns plain controllers and passes them to CheatsController through
 * Construct, with no container involved. The frame loop, save manager and scene manager are
 * reached through static calls, so their state would carry over between tests without the resets.
 * The save tests first set the data path, then reset and initialise the save manager, and only
 * then clear.
 */
#include "game/Scripts/Core/CheatsController.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/Scripts/Core/Location/LocationNumberController.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"
#include "tests/support/TempDir.h"

namespace {

using Marrowick::Stonequay::SaveSystem::SaveLoadManager;

// Lets a ProgressionController be built without reporting anything; no test here looks at
// analytics.
class NoAnalytics : public Marrowick::Stonequay::Analytics::IAnalyticsService {
public:
    void SendTutorialCompleted(const std::string&) override {}
    void SendFactoryUnlocked(int32_t, FactoryType) override {}
    void SendFactoryLevelUp(int32_t, FactoryType, int32_t) override {}
    void SendLocationUpgrade(int32_t, const std::string&) override {}
    void SendQuestCompleted(int32_t, int32_t) override {}
    void SendLocationCompleted(int32_t) override {}
};

class CheatsControllerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FrameLoop::Reset(); }
    // Runs before the fixture's members are destroyed, so the controllers still exist while the
    // frame loop is reset.
    void TearDown() override {
        engine::FrameLoop::Reset();
        SaveLoadManager::ResetForTests();
    }

    // The active flag is set before the component is added, because a component on an active
    // object wakes and asks for its own removal. Tests that call the actions pass false to keep
    // it.
    CheatsController& Cheats(bool active) {
        engine::GameObject& object = engine::GameObject::Create("Cheats");
        object.SetActive(active);
        auto& cheats = object.AddComponent<CheatsController>();
        cheats.Construct(coins, progression, population);
        return cheats;
    }

    Marrowick::Stonequay::Core::LocationNumberController location;
    NoAnalytics analytics;
    CoinsController coins;
    PopulationController population;
    // Declared after location and analytics, which it is built from, so it is also destroyed
    // before them.
    ProgressionController progression{location, analytics};
};

TEST_F(CheatsControllerTest, RemovesItsObjectWhenItWakes) {
    // Removal takes two steps: the request shows at once, but the object stays alive until a frame
    // has run.
    engine::Ref<engine::GameObject> object = &Cheats(true).gameObject();
    EXPECT_TRUE(object->IsDestroyRequested());
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_FALSE(object.alive());
}

TEST_F(CheatsControllerTest, ItsActionsAddWithoutOverflow) {
    CheatsController& cheats = Cheats(false);
    cheats.AddCoins();
    cheats.AddPopulation();
    EXPECT_EQ(coins.Coins().Value(), 10000000000);
    EXPECT_EQ(population.Population().Value(), 1000000);
    // One below the limit, so adding 10000000000 would overflow; the balance must stop at the
    // limit instead.
    coins.Coins() = std::numeric_limits<int64_t>::max() - 1;
    cheats.AddCoins();
    EXPECT_EQ(coins.Coins().Value(), std::numeric_limits<int64_t>::max());
    // No expectation follows: the call just has to return with this setup.
    cheats.SkipTask();
}

TEST_F(CheatsControllerTest, ClearSavesEmptiesTheFileAndOpensTheLoadingScene) {
    testsupport::TempDir data;
    engine::Application::SetPersistentDataPath(data.Path());
    SaveLoadManager::ResetForTests();
    SaveLoadManager::InitSaveData();
    engine::SceneManager::SetBuildList({"Loading", "City"});

    Cheats(false).ClearSaves();
    std::ifstream file(SaveLoadManager::SaveFilePath());
    std::stringstream text;
    text << file.rdbuf();
    // The file is kept and holds an empty list, rather than being deleted.
    EXPECT_EQ(text.str(), R"({"SaveObjects":[]})");
    // The load is only queued by ClearSaves; the scene changes in the next frame.
    EXPECT_TRUE(engine::SceneManager::HasPendingLoad());
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Loading");
}

TEST_F(CheatsControllerTest, AClearThatWroteNothingSaysSoAndOpensNoScene) {
    testsupport::TempDir data;
    engine::Application::SetPersistentDataPath(data.Path());
    SaveLoadManager::ResetForTests();
    // A folder where the file should be: it cannot be read, so nothing may be written over it.
    std::filesystem::create_directories(data.Path() / "Saves" / "SaveData.json");
    SaveLoadManager::InitSaveData();
    engine::SceneManager::SetBuildList({"Loading", "City"});
    // Capturing starts after InitSaveData, so the expected error must come from ClearSaves itself.
    engine::ScopedLogCapture log;

    Cheats(false).ClearSaves();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error,
                              "[CheatsController] The saves were not cleared: the save "
                              "file could not be read at start"));
    EXPECT_FALSE(engine::SceneManager::HasPendingLoad());
}

} // namespace
