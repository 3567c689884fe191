/*
 * Sets up the quest panel for tests without the whole game. SetUp clears the engine's shared state
 * and registers the component types, Compose builds the container, managers and scene, and Open
 * goes on to restore the saved state and run one frame. A test fills quests, milestones and saved
 * beforehand, since Compose and Restore hand them over. It then fires quest signals, steps frames
 * and reads the outcome back as plain text or numbers. Readers that use the panel, its root or the
 * container's controllers need Compose to have run.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Analytics/Sender/FirebaseAnalyticsSender.h"
#include "game/Scripts/Analytics/Service/AnalyticsService.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/Location/LocationNumberController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/QuestsController.h"
#include "game/Scripts/Core/Upgrade.h"
#include "game/Scripts/Utils/VibrationManager.h"
#include "tests/support/TempDir.h"

namespace Marrowick::Stonequay::Core {
// Gives the fixture a way to put a progress record into the level manager without loading a save.
// The pointer is taken by value, so the caller keeps its own hold on the record.
class LevelManagerTestAccess {
public:
    static void SetQuestsProgress(LevelManager& levelManager,
                                  std::shared_ptr<SaveSystem::QuestsProgress> record) {
        levelManager.SetQuestsProgress(std::move(record));
    }
};
} // namespace Marrowick::Stonequay::Core

namespace questtest {

using Marrowick::Stonequay::Core::LevelManager;
using Marrowick::Stonequay::SaveSystem::QuestsProgress;

inline QuestEntry Quest(int32_t chapter, std::string text, int32_t value, int64_t reward, QuestType type,
                        int32_t index) {
    QuestEntry row;
    row.Chapter = chapter;
    row.Quest = std::move(text);
    row.Value = value;
    row.Reward = reward;
    row.Type = type;
    row.Index = index;
    return row;
}

// n CompleteBuilding quests of target 1 and reward 10 for the chapter, "C<chapter>.<k>", indexes
// from firstIndex on.
inline std::vector<QuestEntry> Buildings(int32_t chapter, int32_t n, int32_t firstIndex) {
    // Buildings(2, 3, 5) gives "C2.1", "C2.2" and "C2.3" with indexes 5, 6 and 7; an n of 0 gives
    // an empty list.
    std::vector<QuestEntry> rows;
    for (int32_t k = 1; k <= n; ++k) {
        rows.push_back(Quest(chapter, fmt::format("C{0}.{1}", chapter, k), 1, 10, QuestType::CompleteBuilding,
                             firstIndex + k - 1));
    }
    return rows;
}

// The quest panel of the fixture scene with the level's controllers, the analytics stand-in and the
// sound and vibration managers around it, as the game scene composes them.
class QuestPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame loop, audio, analytics, haptics and preferences are static and shared by the
        // tests of one process, so they are cleared here and again in TearDown.
        engine::FrameLoop::Reset();
        engine::AudioSystem::Reset();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(20261226);
        engine::services::AnalyticsClient::Reset();
        engine::services::Haptics::ClearRequests();
        // Points saved files at this test's own temporary directory, so that tests don't read each
        // other's data.
        engine::Application::SetPersistentDataPath(dir.Path());
        engine::PlayerPrefs::Reset();
        engine::scenefile::RegisterEngineComponents(registry);
        RegisterGameComponents(registry);
        engine::scenefile::SceneFiles::Install(registry);

        // Ladders of levels 1..20 for each factory.
        std::vector<FactoryUpgrade> rows;
        for (int32_t level = 1; level <= 20; ++level) {
            // Price and income are the same at each level, so coin amounts in a test don't depend
            // on which level was bought.
            rows.push_back({level, 10, 1});
        }
        auto ladder = std::make_shared<FactoryUpgradeData>(rows);
        ladders = std::make_shared<FactoryUpgradesConfig>(ladder, ladder, ladder);
    }
    void TearDown() override {
        // Runs while the registry, a member of the fixture, still exists.
        engine::scenefile::SceneFiles::Uninstall();
        engine::FrameLoop::Reset();
        engine::AudioSystem::Reset();
        engine::services::AnalyticsClient::Reset();
        engine::services::Haptics::ClearRequests();
        engine::PlayerPrefs::Reset();
    }

    // Composes the scene, hands the panel the saved state as the level start does (after waking,
    // before the first frame) and runs the first frame, in which the panel starts.
    QuestsController& Open() {
        // The order is fixed: Restore uses the panel pointer that Compose sets, and the first
        // frame has to find the restored chapter and progress. A test can call the three steps
        // itself to act between them.
        Compose();
        Restore();
        Frame();
        return *panel;
    }
    void Compose() {
        // The bus comes before the signals declared for it, and the bindings come before the scene
        // is loaded and injected, so that the panel's dependencies can be resolved.
        container.InstallSignalBus();
        container.DeclareSignal<QuestProgress>();
        container.DeclareSignal<Upgrade>();
        container.Bind<CoinsController>();
        container.Bind<FactoryUpgradesConfig>().FromInstance(ladders);
        container.Bind<FactoryController>();
        container.BindInterfacesTo<Marrowick::Stonequay::Core::LocationNumberController>();
        container.BindInterfacesTo<Marrowick::Stonequay::Analytics::FirebaseAnalyticsSender>();
        container.BindInterfacesTo<Marrowick::Stonequay::Analytics::AnalyticsService>();
        container.Bind<ProgressionController>();
        container.Bind<QuestsData>().FromInstance(quests);
        container.Bind<MilestonesData>().FromInstance(milestones);

        engine::GameObject& sounds = engine::GameObject::Create("SoundManager");
        // Kept inactive while the sound list and logging type are set, so the manager first
        // becomes active with both in place.
        sounds.SetActive(false);
        auto& soundManager = sounds.AddComponent<Quietwell::SoundManager>();
        Quietwell::SoundManager::SoundEntity entry;
        entry.soundType = Quietwell::GameSound::QuestCompleted;
        // A bare pointer; questClip in the fixture keeps the clip alive.
        entry.soundClip = questClip.get();
        soundManager.SetSoundList({entry});
        soundManager.SetLoggingType(Quietwell::SoundManager::LoggingType::None);
        sounds.SetActive(true);
        engine::GameObject::Create("Vibration").AddComponent<VibrationManager>();

        LevelManager& levelManager = engine::GameObject::Create("Level").AddComponent<LevelManager>();
        // The level manager receives the same record that Restore reads, so the panel and the
        // level start from one saved state.
        Marrowick::Stonequay::Core::LevelManagerTestAccess::SetQuestsProgress(levelManager, saved);
        container.Bind<LevelManager>().FromInstance(levelManager);

        engine::Scene& scene = engine::SceneManager::GetActiveScene();
        // Without the variable the path is relative to the working directory, which then has to be
        // the source root.
        const char* source = std::getenv("STONEQUAY_SOURCE_DIR");
        const std::filesystem::path file =
            std::filesystem::path(source ? source : ".") / "tests/game/quests/QuestPanel.json";
        engine::scenefile::SceneFile::Load(scene, file, registry, dir.Path());
        root = Find(scene, "QuestPanel");
        // Injection comes before waking, so components already have their dependencies when they
        // wake. It starts from the panel's root; other objects in the scene are not injected here.
        container.InjectGameObject(*root);
        scene.WakeAll();
        panel = root->GetComponent<QuestsController>();
    }
    void Restore() {
        // Chapter, milestone and progress all come from saved, so a test that wants to begin
        // midway edits that record before this runs.
        panel->SetCurrentChapter(saved->CurrentChapter);
        panel->SetCurrentMilestone(saved->CurrentMilestone);
        panel->ProgressByType = saved->Progress;
    }
    // A fixed step of a sixtieth of a second keeps timing independent of the machine; 60 calls
    // advance about one second.
    static void Frame() { engine::FrameLoop::RunFrame(1.0 / 60.0); }

    void Signal(QuestType type, float value = 1.0f) {
        // QuestProgress takes the value first and the type second, the reverse of this method's
        // parameters.
        container.Resolve<engine::di::SignalBus>().Fire(QuestProgress{value, type});
    }

    static engine::GameObject* Find(engine::Scene& scene, const std::string& name) {
        // Returns the first object with the name. A missing one throws with that name instead of
        // giving null, so Compose can dereference the result.
        for (const auto& object : scene.Objects()) {
            if (object->Name() == name) {
                return object.get();
            }
        }
        throw std::logic_error(name);
    }
    engine::GameObject& Part(const std::string& path) const {
        engine::GameObject* object = root;
        size_t begin = 0;
        // Takes one path segment per turn. For "Quest1/Text" the first ends at 6 and gives
        // "Quest1"; begin becomes 7, no further slash is found, so the end is clamped to the size,
        // 11, and gives "Text". Begin is then 12 and the loop stops. An empty path or a trailing
        // slash looks for a child with an empty name.
        while (begin <= path.size()) {
            const size_t end = std::min(path.find('/', begin), path.size());
            const std::string name = path.substr(begin, end - begin);
            engine::GameObject* next = nullptr;
            for (int i = 0; i < object->transform().ChildCount(); ++i) {
                // Children are compared by name whether active or not, so hidden slots can be
                // inspected too. The search runs on after a match, so among children of the same
                // name the last one is taken.
                if (object->transform().GetChild(i).gameObject().Name() == name) {
                    next = &object->transform().GetChild(i).gameObject();
                }
            }
            if (next == nullptr) {
                // Throws with the whole path, not just the segment that failed.
                throw std::logic_error(path);
            }
            object = next;
            begin = end + 1;
        }
        return *object;
    }
    const std::string& TextOf(const std::string& path) const {
        // The object has to carry a Text component, as the result is used without a null check;
        // FillOf needs an Image in the same way.
        return Part(path).GetComponent<engine::ui::Text>()->GetText();
    }
    float FillOf(const std::string& path) const {
        return Part(path).GetComponent<engine::ui::Image>()->FillAmount();
    }
    // Looks at the object's own flag and not its parents', so a part of a hidden slot can still
    // count as shown.
    bool Shown(const std::string& path) const { return Part(path).ActiveSelf(); }

    // What the player sees: title and chapter bar, the shown milestone labels, then each slot
    // (its text, count and bar) or "-" when it is hidden.
    std::string Panel() const {
        // Bars are written with two decimals, which keeps small float differences out of the
        // compared text: a third reads 0.33.
        std::string text = fmt::format("{0} {1:.2f}", TextOf("ChapterTitle"), FillOf("ChapterBar"));
        for (int m = 1; m <= 3; ++m) {
            const std::string label = fmt::format("Milestone{0}", m);
            if (Shown(label)) {
                text += fmt::format(" | M{0} {1}", m, TextOf(label));
            }
        }
        // Both slots leave a mark even when hidden, so their positions stay readable. A slot whose
        // labels read "C1.1" and "0/1", with an empty bar, adds " | C1.1 0/1 0.00".
        for (const char* slot : {"Quest1", "Quest2"}) {
            const std::string path(slot);
            if (Shown(path)) {
                text += fmt::format(" | {0} {1} {2:.2f}", TextOf(path + "/Text"), TextOf(path + "/Count"),
                                    FillOf(path + "/Bar"));
            } else {
                text += " | -";
            }
        }
        return text;
    }

    int64_t Coins() { return container.Resolve<CoinsController>().Coins().Value(); }
    ProgressionController& Progression() { return container.Resolve<ProgressionController>(); }
    FactoryController& Factories() { return container.Resolve<FactoryController>(); }
    float ProgressOf(QuestType type) const {
        const float* value = panel->ProgressByType->Find(type);
        // -1 stands for a type with no entry, which tells it apart from a recorded progress of 0.
        return value != nullptr ? *value : -1.0f;
    }

    // The quest sounds played so far (the clip outlasts every test).
    static int QuestSounds() {
        // Counts sources that are playing now, which equals the sounds begun because the clip's
        // 8000 samples at 80 a second last 100 s. A test that ran longer would lose count.
        int playing = 0;
        for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
            // The clip is tested for being alive before its name is read; the whole condition adds
            // 1 or 0.
            playing += source->IsPlaying() && source->Clip().alive() && source->Clip()->Name() == "quest";
        }
        return playing;
    }
    static size_t Vibrations() { return engine::services::Haptics::Requests().size(); }

    // The analytics events sent so far, each as "name: p1=v1; p2=v2;".
    static std::vector<std::string> Events() {
        // Flushed first so that the latest events are in the file before it is read. If the file
        // can't be opened, the loop reads nothing and the result is empty.
        engine::services::AnalyticsClient::Flush();
        std::ifstream file(engine::services::AnalyticsClient::EventsPath());
        std::vector<std::string> events;
        for (std::string line; std::getline(file, line);) {
            // Each line holds one JSON object. Names and parameter values are read as strings, so
            // a value stored as a number would throw here.
            const auto json = nlohmann::ordered_json::parse(line);
            std::string text = json["name"].get<std::string>() + ":";
            for (const auto& parameter : json["parameters"]) {
                text += " " + parameter["name"].get<std::string>() + "=" +
                        parameter["value"].get<std::string>() + ";";
            }
            events.push_back(text);
        }
        return events;
    }
    static std::string QuestEvent(int index) {
        // Has to match the text Events() builds, down to the closing semicolon, and holds for
        // location 1: index 4 gives "quest_complete: location_number=1; quest_number=4;".
        return fmt::format("quest_complete: location_number=1; quest_number={0};", index);
    }
    // The info lines of the log, in order.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : log->Entries()) {
            // Warnings and errors are left out, so a test has to look at the log itself for those.
            if (entry.Level == engine::LogLevel::Log) {
                lines.push_back(entry.Message);
            }
        }
        return lines;
    }

    // Members are destroyed in reverse order: the container goes before the configuration bound in
    // it, and the log capture goes last, still in place while the others are torn down.
    engine::ScopedLogCapture log;
    testsupport::TempDir dir;
    engine::scenefile::ComponentRegistry registry;
    std::shared_ptr<engine::AudioClip> questClip =
        engine::AudioClip::Create("quest", std::vector<float>(8000, 0.1f), 80);
    std::shared_ptr<FactoryUpgradesConfig> ladders;
    // Start empty; a test adds its rows before Compose binds them.
    std::shared_ptr<QuestsData> quests = std::make_shared<QuestsData>();
    std::shared_ptr<MilestonesData> milestones = std::make_shared<MilestonesData>();
    std::shared_ptr<QuestsProgress> saved = std::make_shared<QuestsProgress>();
    engine::di::Container container;
    // Both point into the scene, which owns the objects, and are null until Compose has run.
    engine::GameObject* root = nullptr;
    QuestsController* panel = nullptr;
};

} // namespace questtest
