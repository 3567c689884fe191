/*
 * Builds the scene that the tutorial tests share and gives them ways to drive and inspect it. A
 * test fills the installer's static id list and opens a scene file; composing that scene runs the
 * installer, which copies the ids into the level's record and binds the controller with the
 * scene's steps. The test then sets flags on the steps, runs frames and compares three outcomes:
 * the journal, the level's own record and the lines of the analytics file. The journal and the id
 * list are static, so they outlast a scene and have to be reset between tests.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/di/ComponentInstaller.h"
#include "engine/di/Container.h"
#include "engine/di/SceneContext.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Analytics/Sender/FirebaseAnalyticsSender.h"
#include "game/Scripts/Analytics/Service/AnalyticsService.h"
#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/ConstructionsData.h"
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Configs/TrucksData.h"
#include "game/Scripts/Configs/UpgradesData.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/FactoryView.h"
#include "game/Scripts/Core/GraphManager.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/Location/LocationNumberController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/Upgrade.h"
#include "game/Scripts/SaveSystem/TutorialsProgress.h"
#include "game/Scripts/SaveSystem/UpgradesProgress.h"
#include "game/Scripts/Tutorials/BaseTutorialStep.h"
#include "game/Scripts/Tutorials/TutorialController.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "game/Scripts/Utils/InputBlocker.h"
#include "game/Scripts/Utils/TouchCameraController.h"
#include "tests/support/RecordsOnlyLevelManager.h"
#include "tests/support/SceneHarness.h"

namespace Marrowick::Stonequay::Core {
// Lets the installer hand records straight to a level manager, with no level start to load them.
// Each record comes in by value and is moved on, so a caller that passes a copy of its pointer
// remains a co-owner.
class LevelManagerTestAccess {
public:
    static void SetTutorialsProgress(LevelManager& levelManager,
                                     std::shared_ptr<::TutorialsProgress> record) {
        levelManager.SetTutorialsProgress(std::move(record));
    }
    static void SetUpgradesData(LevelManager& levelManager,
                                std::shared_ptr<SaveSystem::UpgradesProgress> record) {
        levelManager.SetUpgradesData(std::move(record));
    }
};
} // namespace Marrowick::Stonequay::Core

namespace tutorialtest {

using Marrowick::Stonequay::Core::LevelManager;

using Marrowick::Stonequay::Tutorials::BaseTutorialStep;
using Marrowick::Stonequay::Tutorials::TutorialController;

// What happened, in order, across the steps and the analytics service: "ended <object>" for a
// StepEnded, "sent <name>" for a "tutorial_step_complete".
inline std::vector<std::string> Journal;

// The real analytics service (so the events reach the harness's file) that also notes each
// tutorial report in the journal.
class JournalAnalytics : public Marrowick::Stonequay::Analytics::AnalyticsService {
public:
    using Interfaces = engine::di::Interfaces<Marrowick::Stonequay::Analytics::IAnalyticsService>;
    using ConstructorArgs = engine::di::Args<Marrowick::Stonequay::Analytics::IAnalyticsSender&>;
    using AnalyticsService::AnalyticsService;

    void SendTutorialCompleted(const std::string& tutorialName) override {
        // Noted before the base call, so the entry marks when the report was made and stands even
        // if sending throws. For a step named Welcome it reads "sent Welcome".
        Journal.push_back("sent " + tutorialName);
        AnalyticsService::SendTutorialCompleted(tutorialName);
    }
};

// A step kind whose conditions are flags a test sets.
class FlagStep : public BaseTutorialStep {
public:
    // With these defaults a step starts the first time it is asked and then waits, shown, until a
    // test sets EndReady. Opening a scene tests no start condition, so flags set between Open and
    // the first frame still take effect.
    bool StartReady = true;
    bool EndReady = false;
    bool Instant = false;
    bool BreakOnEnd = false;
    int StartTests = 0;

protected:
    bool IsStartConditionMet() override {
        // Counted before the answer, so refusals count too: three frames with StartReady false
        // give 3, while a step that was passed over stays at 0.
        ++StartTests;
        return StartReady;
    }
    bool IsEndConditionMet() override {
        // Checked first, so BreakOnEnd wins over EndReady. The message text is part of the log
        // line that the failure test expects, so change both together.
        if (BreakOnEnd) {
            throw std::runtime_error("the end test broke");
        }
        return EndReady;
    }
    bool IsInstantlyCompletedTutorial() override { return Instant; }
};

// Stands in for the level installer's tutorial part (and the level start's completed-step record):
// the level, the analytics service and the controller with the scene's steps.
class TutorialTestInstaller : public engine::di::ComponentInstaller {
public:
    // The ids the level start "loads"; read when the scene is composed.
    static inline std::vector<std::string> Recorded;

    void InstallBindings(engine::di::Container& container) override {
        // A new record for each composed scene. Ids completed during play go into this object and
        // not back into the static list, so a test that imitates the next level start must copy
        // them over itself before calling Open again.
        auto record = std::make_shared<::TutorialsProgress>();
        for (const std::string& id : Recorded) {
            record->CompletedTutorials.Add(id);
        }
        Marrowick::Stonequay::Core::LevelManagerTestAccess::SetTutorialsProgress(*_levelManager, record);
        container.Bind<LevelManager>().FromInstance(*_levelManager);
        container.BindInterfacesTo<Marrowick::Stonequay::Analytics::FirebaseAnalyticsSender>();
        container.BindInterfacesTo<JournalAnalytics>();
        container.InstallSignalBus();
        container.DeclareSignal<MoveSignal>();
        // The references a scene fills decide what is bound: without a constructions manager there
        // is no economy, and without a camera mover no camera. Once the constructions manager is
        // set, the graph manager, factory and sound manager are used unchecked, so a town scene
        // must fill all four.
        if (_constructionsManager) {
            InstallTown(container);
        }
        if (_cameraMover) {
            container.BindInterfacesAndSelfTo<TouchCameraController>().FromInstance(*_cameraMover);
        }
        // The order of this list is the order of play, and the controller's current index counts
        // along it; after the last of three steps it stands at 3.
        container.BindInterfacesAndSelfTo<TutorialController>().WithArguments(_tutorialSteps);
    }
    // The strings are the keys used in the scene files, so changing one means changing those files
    // as well.
    void VisitFields(engine::scenefile::FieldVisitor& visitor) {
        visitor.Field("_levelManager", _levelManager);
        visitor.Field("_cameraMover", _cameraMover);
        visitor.Field("_tutorialSteps", _tutorialSteps);
        visitor.Field("_graphManager", _graphManager);
        visitor.Field("_constructionsManager", _constructionsManager);
        visitor.Field("_factory", _factory);
        visitor.Field("_soundManager", _soundManager);
    }

private:
    // The town's economy: wood only, 3 units per building level, trucks carrying 3; the factory
    // ladders cost 10 coins a level.
    void InstallTown(engine::di::Container& container) {
        std::vector<FactoryUpgrade> rows;
        for (int32_t level = 1; level <= 10; ++level) {
            // The first level is free: level 1 gives {1, 0, 1}, level 2 gives {2, 10, 2}, and so
            // on up to {10, 10, 10}.
            rows.push_back({level, level == 1 ? 0 : 10, level});
        }
        auto ladder = std::make_shared<FactoryUpgradeData>(rows);
        auto built = std::make_shared<ResourceSpawnData>();
        auto repaired = std::make_shared<ResourceSpawnData>();
        for (FactoryType area : {FactoryType::Wood, FactoryType::Metal, FactoryType::Rock}) {
            for (int32_t level = 1; level <= 4; ++level) {
                // Three areas by four levels make 12 entries in each list. The last value grows
                // with the level, from 10 to 40 here and from 5 to 20 for repairs.
                built->Entries.push_back({area, level, 3, 3, 0, 0, 0, 0, 10 * level});
                repaired->Entries.push_back({area, level, 3, 3, 0, 0, 0, 0, 5 * level});
            }
        }
        container.Bind<FactoryUpgradesConfig>().FromInstance(
            std::make_shared<FactoryUpgradesConfig>(ladder, ladder, ladder));
        container.Bind<ConstructionsData>().FromInstance(std::make_shared<ConstructionsData>());
        container.Bind<BuildingsData>().FromInstance(std::make_shared<BuildingsData>(built, repaired));
        // The load of 3 matches the 3 units a building level needs, so one trip finishes a level;
        // a load of 2 would take two trips.
        container.Bind<TrucksData>().FromInstance(std::make_shared<TrucksData>(3, 5.0f));
        container.Bind<UpgradesData>().FromInstance(std::make_shared<UpgradesData>());
        Marrowick::Stonequay::Core::LevelManagerTestAccess::SetUpgradesData(
            *_levelManager, std::make_shared<Marrowick::Stonequay::SaveSystem::UpgradesProgress>());
        container.Bind<GraphManager>().FromInstance(*_graphManager);
        container.Bind<ConstructionsManager>().FromInstance(*_constructionsManager);
        container.Bind<Factory>().FromInstance(*_factory);
        container.Bind<PopulationController>();
        container.Bind<CoinsController>();
        container.Bind<FactoryController>();
        container.Bind<ProgressionController>();
        container.BindInterfacesTo<Marrowick::Stonequay::Core::LocationNumberController>();
        container.DeclareSignal<QuestProgress>();
        container.DeclareSignal<Upgrade>();
        // The playthrough test expects an empty log at its end, so the sound manager is kept from
        // writing to it.
        _soundManager->SetLoggingType(Quietwell::SoundManager::LoggingType::None);
    }

    engine::Ref<GraphManager> _graphManager;
    engine::Ref<ConstructionsManager> _constructionsManager;
    engine::Ref<Factory> _factory;
    engine::Ref<Quietwell::SoundManager> _soundManager;
    // Dereferenced whenever a scene is composed, so every fixture scene must fill it, with or
    // without a town.
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<TouchCameraController> _cameraMover;
    std::vector<engine::Ref<BaseTutorialStep>> _tutorialSteps;
};

// The helpers look objects up by path on each call and so follow the scene opened last. A
// reference kept from before a second Open belongs to the earlier scene.
class TutorialSceneTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        Journal.clear();
        TutorialTestInstaller::Recorded.clear();
        // Scene files name their components by these strings, so registration has to come before
        // Open. The name "LevelManager" leads to the records-only kind here.
        harness.Registry().Register<TutorialTestInstaller>("TutorialTestInstaller");
        harness.Registry().Register<testsupport::RecordsOnlyLevelManager>("LevelManager");
        harness.Registry().Register<FlagStep>("FlagStep");
        harness.Registry().Register<TouchCameraController>("TouchCameraController");
        // The visitor does nothing, so no fields of the sound manager are read from the scene
        // file.
        harness.Registry().Register<Quietwell::SoundManager>(
            "SoundManager", [](engine::scenefile::FieldVisitor&, Quietwell::SoundManager&) {});
    }
    void Open(const std::string& file) {
        if (!harness.OpenFile(testsupport::SourcePath("tests/game/tutorials/" + file))) {
            // An exception ends the whole test, whereas a fatal gtest assertion in a helper would
            // only return from the helper and let the test run on without its scene.
            throw std::runtime_error(file + " did not open:\n" + harness.LogText());
        }
        // Note every later StepEnded; the controller's own handler on each step runs first.
        for (BaseTutorialStep* step : Steps()) {
            const std::string name = step->gameObject().Name();
            // The name is captured by value because the handler outlives this turn of the loop.
            step->StepEnded.Add([name] { Journal.push_back("ended " + name); });
        }
    }

    std::vector<BaseTutorialStep*> Steps() const {
        std::vector<BaseTutorialStep*> steps;
        engine::GameObject* parent = harness.Find("Tutorial/Steps");
        for (int i = 0; parent != nullptr && i < parent->transform().ChildCount(); ++i) {
            // The list follows the hierarchy and takes whatever GetComponent returns. Open
            // dereferences each entry, so every child of Tutorial/Steps needs a step component; a
            // scene without that parent gives an empty list.
            steps.push_back(parent->transform().GetChild(i).gameObject().GetComponent<BaseTutorialStep>());
        }
        return steps;
    }
    template <class T> T& Get(const std::string& path) const {
        if (engine::GameObject* object = harness.Find(path)) {
            if (T* found = object->GetComponent<T>()) {
                return *found;
            }
        }
        throw std::runtime_error("no such component on " + path);
    }
    FlagStep& Flag(const std::string& name) const { return Get<FlagStep>("Tutorial/Steps/" + name); }
    engine::ui::CanvasGroup& Panel(const std::string& name) const {
        return Get<engine::ui::CanvasGroup>("Tutorial/Steps/" + name);
    }
    engine::di::Container& SceneContainer() const {
        return *harness.Find("Context")->GetComponent<engine::di::SceneContext>()->GetContainer();
    }
    TutorialController& Controller() const { return SceneContainer().Resolve<TutorialController>(); }
    const ::TutorialsProgress& Progress() const { return *Get<LevelManager>("Level").TutorialsProgress(); }
    // Reads the level's record and not the installer's static list of the same name, so it
    // includes steps completed during play, in the order the record holds them.
    std::vector<std::string> Recorded() const {
        std::vector<std::string> ids;
        for (const std::string& id : Progress().CompletedTutorials) {
            ids.push_back(id);
        }
        return ids;
    }
    // The "tutorial_step_complete" lines of the analytics file, as their step names.
    std::vector<std::string> Reported() const {
        std::vector<std::string> names;
        const std::string prefix =
            R"({"name":"tutorial_step_complete","parameters":[{"name":"tutorial_name","value":")";
        for (const std::string& line : harness.AnalyticsLines()) {
            if (line.rfind(prefix, 0) == 0) {
                // The name runs from the end of the prefix to the next quote: if the prefix has n
                // characters and the quote is at n + 7, the 7 characters between are "Welcome".
                // The prefix must match the written JSON exactly, including its key order. Lines
                // from an earlier Open in the same test are still counted.
                names.push_back(line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size()));
            }
        }
        return names;
    }
};

} // namespace tutorialtest
