// The real town across a restart and across "Next location": what a player sees again when the
// game comes back from its save, and what a trip broken off leaves on its truck.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/di/SceneContext.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/services/Haptics.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/Truck.h"
#include "tests/support/SceneHarness.h"

namespace leveltest {
namespace {

// One run of the game: a harness on the real content with the build list the game has.
class GameRun {
public:
    GameRun() {
        harness.SetContentRoot(testsupport::SourcePath("content"));
        engine::scenefile::SceneFiles::RegisterBuilder("Loading");
        engine::scenefile::SceneFiles::RegisterBuilder("City");
        engine::SceneManager::SetBuildList({"Loading", "City"});
    }
    // Starts from a save file's text, as a fresh process finds it.
    void WriteSave(const std::string& text) {
        std::filesystem::create_directories(harness.SavePath().parent_path());
        std::ofstream(harness.SavePath(), std::ios::binary) << text;
    }
    void OpenTown() { ASSERT_TRUE(harness.OpenScene("City")) << harness.LogText(); }
    template <class T> T& Resolve() const {
        return harness.Find("Level")->GetComponent<engine::di::SceneContext>()->GetContainer()->Resolve<T>();
    }
    bool Active(const std::string& path) const {
        const engine::GameObject* object = harness.Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Frames, noting every sound that starts in them by its clip's name.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            harness.Frames(1);
            for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
                const engine::AudioClip* clip = source->Clip().getOrNull();
                if (clip != nullptr && source->IsPlaying() && source->Time() == 0.0f) {
                    sounds.push_back(clip->Name());
                }
            }
        }
    }
    int Events(const std::string& name) const {
        const std::vector<std::string> lines = harness.AnalyticsLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("\"name\":\"" + name + "\"") != std::string::npos;
        }));
    }

    testsupport::SceneHarness harness;
    std::vector<std::string> sounds;
};

// A level-30 mill (two stars) saved, then the game started again from that save: its second stage
// stands at once, and the restore makes no star-change fuss.
TEST(RestartScenario, ARestartShowsTheFactoryStageOfItsSavedStarsQuietly) {
    std::string save;
    {
        GameRun first;
        first.OpenTown();
        first.Frames(2);
        first.Resolve<FactoryController>().CurrentLevels->Set(FactoryType::Wood, 29); // level 30
        first.Frames(2);
        ASSERT_TRUE(first.Active("Town/Factories/WoodFactory/Stage2")) << "the star change shows it";
        engine::Application::SendFocus(false);
        ASSERT_TRUE(first.harness.SaveText().has_value());
        save = *first.harness.SaveText();
    }
    ASSERT_NE(save.find("\"Wood\": 29"), std::string::npos) << save;

    GameRun second;
    second.WriteSave(save);
    second.OpenTown();
    second.Frames(1);
    const std::vector<std::string> quietSounds = second.sounds;
    second.Frames(59);
    EXPECT_EQ(second.Resolve<FactoryController>().GetCurrentLevel(FactoryType::Wood), 30);
    for (int stage = 1; stage <= 5; ++stage) {
        EXPECT_EQ(second.Active("Town/Factories/WoodFactory/Stage" + std::to_string(stage)), stage == 2)
            << "stage " << stage;
        EXPECT_FALSE(second.Active("Town/Factories/RockFactory/Stage" + std::to_string(stage)));
    }
    EXPECT_EQ(second.Events("factory_levelup"), 0);
    EXPECT_TRUE(engine::services::Haptics::Requests().empty());
    const auto* reward = second.harness.Find("WorldCanvas/FactoryPanels/WoodPanel/Root/RewardTooltip")
                             ->GetComponent<engine::ui::CanvasGroup>();
    EXPECT_TRUE(!reward->gameObject().ActiveInHierarchy() || reward->Alpha() == 0.0f) << "no reward popup";
    EXPECT_EQ(second.sounds, quietSounds) << "nothing but what the town plays on opening";
}

// Every plot built and "Next location" pressed: one "location_complete", the same town again from
// the save, and the "Area completed!" button no longer offered there, through many frames.
TEST(RestartScenario, AFinishedTownOffersTheNextLocationOnce) {
    GameRun run;
    run.OpenTown();
    run.Frames(2);
    for (const auto& plot : run.Resolve<ConstructionsManager>().Objects()) {
        plot->SetLevel(1);
    }
    run.Frames(1);
    ASSERT_TRUE(run.Active("HUD/AreaDone/NextButton"));
    ASSERT_TRUE(run.harness.Click("HUD/AreaDone/NextButton"));
    ASSERT_TRUE(run.harness.Click("Popups/AreaCompletedPopup/Panel/Next"));
    for (int frame = 0; frame < 30 && run.harness.ActiveScene().Name() != "City"; ++frame) {
        run.Frames(1);
    }
    ASSERT_EQ(run.harness.ActiveScene().Name(), "City");
    for (int frame = 0; frame < 30 && run.harness.Find("Level") == nullptr; ++frame) {
        run.Frames(1);
    }
    run.Frames(120);
    EXPECT_EQ(run.Resolve<ConstructionsManager>().Objects().front()->Level(), 1) << "the town from the save";
    EXPECT_FALSE(run.Active("HUD/AreaDone/NextButton"));
    EXPECT_EQ(run.Events("location_complete"), 1);
    ASSERT_TRUE(run.harness.SaveText().has_value());
    EXPECT_NE(run.harness.SaveText()->find("\"CurrentLocation\": 2,"), std::string::npos);
}

// A truck on its way with a load whose construction goes away: the trip ends and the truck shows
// no cargo any more.
TEST(RestartScenario, ATripEndedEarlyHidesTheCargo) {
    GameRun run;
    run.OpenTown();
    Truck* loaded = nullptr;
    for (int frame = 0; frame < 60 * 60 && loaded == nullptr; ++frame) {
        run.Frames(1);
        for (Truck* truck : engine::FindObjectsOfType<Truck>()) {
            if (truck->HasResource() && truck->CurrentTarget() != nullptr) {
                loaded = truck;
            }
        }
    }
    ASSERT_NE(loaded, nullptr) << "no truck set out with a load within a minute";
    const std::string cargo = loaded->gameObject().Name();
    engine::Transform& body = loaded->transform();
    auto shownCargo = [&] {
        int shown = 0;
        for (int i = 0; i < body.ChildCount(); ++i) {
            const engine::GameObject& part = body.GetChild(i).gameObject();
            const std::string& name = part.Name();
            if ((name == "Wood" || name == "Rock" || name == "Metal") && part.ActiveSelf()) {
                ++shown;
            }
        }
        return shown;
    };
    ASSERT_EQ(shownCargo(), 1) << cargo << " carries its load";

    engine::Destroy(loaded->CurrentTarget()->gameObject());
    run.Frames(2);
    EXPECT_FALSE(loaded->HasResource());
    EXPECT_EQ(loaded->CurrentTarget(), nullptr);
    EXPECT_EQ(shownCargo(), 0) << cargo << " still shows a load";
}

} // namespace
} // namespace leveltest
