/*
 * Gets the town ready to open with a new player's records and its sounds.
 * RegisterMissingLevelTypes tells the scene loader's registry about the types the scene needs, and
 * TownContent writes a scratch copy of the content whose Level object also carries
 * LevelStartStandIn. When the scene's context runs that installer, it binds NewGameStart, whose
 * Initialize fills the level manager and passes two of its records on to the quest and factory
 * controllers. The registry has to be prepared before the edited scene is opened, because the
 * scene refers to LevelStartStandIn by name.
 */
#include "tests/game/content/LevelStandIns.h"

#include <fstream>
#include <type_traits>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/di/AssetInstaller.h"
#include "engine/di/ComponentInstaller.h"
#include "engine/di/Container.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injection.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/scenefile/SceneFile.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Analytics/FirebaseInitializer.h"
#include "game/Scripts/Analytics/Sender/FirebaseAnalyticsSender.h"
#include "game/Scripts/Analytics/Service/AnalyticsService.h"
#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/ConstructionsData.h"
#include "game/Scripts/Configs/FactoriesUnlockData.h"
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Configs/MilestonesData.h"
#include "game/Scripts/Configs/QuestsData.h"
#include "game/Scripts/Configs/TrucksData.h"
#include "game/Scripts/Configs/UpgradesData.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/GraphManager.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/Location/LocationNumberController.h"
#include "game/Scripts/Core/MusicManager.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/QuestsController.h"
#include "game/Scripts/Core/Upgrade.h"
#include "game/Scripts/Core/UpgradesController.h"
#include "game/Scripts/SaveSystem/ConstructionsProgress.h"
#include "game/Scripts/SaveSystem/FactoryProgress.h"
#include "game/Scripts/SaveSystem/GameData.h"
#include "game/Scripts/SaveSystem/OptionsData.h"
#include "game/Scripts/SaveSystem/QuestsProgress.h"
#include "game/Scripts/SaveSystem/TutorialsProgress.h"
#include "game/Scripts/SaveSystem/UpgradesProgress.h"
#include "game/Scripts/UI/FactoryUI.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "game/Scripts/UI/UpgradeItem.h"
#include "game/Scripts/Utils/ICameraMover.h"
#include "game/Scripts/Utils/SoundLibrary.h"
#include "game/Scripts/Utils/TouchCameraController.h"
#include "tests/support/SceneHarness.h"

namespace Marrowick::Stonequay::Core {
class LevelManagerTestAccess {
public:
    // A new player's records, as the level start loads them from a fresh save file.
    static void NewGame(LevelManager& level) {
        // Each call makes new record objects, so a second new game shares none of them with the
        // first.
        level.SetGameData(std::make_shared<SaveSystem::GameData>(0, 0, true, 0));
        level.SetUpgradesData(std::make_shared<SaveSystem::UpgradesProgress>());
        level.SetFactoryProgress(std::make_shared<::FactoryProgress>());
        level.SetQuestsProgress(std::make_shared<SaveSystem::QuestsProgress>());
        level.SetTutorialsProgress(std::make_shared<::TutorialsProgress>());
        // The map starts empty: no construction has an entry yet.
        level.SetConstructionsProgress(
            std::make_shared<SaveSystem::ConstructionsProgress>(engine::OrderedMap<int32_t, int32_t>{}));
        level.SetOptionsData(std::make_shared<SaveSystem::OptionsData>());
    }
};
} // namespace Marrowick::Stonequay::Core

namespace towntest {
namespace {

using Marrowick::Stonequay::Core::LevelManager;

// The level start of a new game: default records, handed to the controllers that share them.
class NewGameStart : public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable>;
    using ConstructorArgs = engine::di::Args<LevelManager&, QuestsController&, FactoryController&>;
    NewGameStart(LevelManager& level, QuestsController& quests, FactoryController& factories)
        : _level(level), _quests(quests), _factories(factories) {}
    void Initialize() override {
        // Has to come first, since the next two lines read the records that this call sets.
        Marrowick::Stonequay::Core::LevelManagerTestAccess::NewGame(_level);
        _quests.ProgressByType = _level.QuestsProgress()->Progress;
        // CurrentLevels is a shared pointer, so from here on a bought factory level is written
        // straight into the table that the progress record holds.
        _factories.CurrentLevels = _level.FactoryProgress()->Progress;
    }

private:
    // Borrowed, not owned: the container supplies these three through ConstructorArgs.
    LevelManager& _level;
    QuestsController& _quests;
    FactoryController& _factories;
};

// One mixer serves the whole process. The groups are added in the initialiser of a second static,
// which the language runs once, so later calls return the same mixer without adding Music and
// Sounds again. The mixer is declared first because that initialiser uses it.
engine::AudioMixer& TownMixer() {
    static engine::AudioMixer mixer;
    static const bool ready = [] {
        mixer.ExposeVolume("MusicVolume", mixer.AddGroup("Music"));
        mixer.ExposeVolume("SoundsVolume", mixer.AddGroup("Sounds"));
        return true;
    }();
    (void)ready;
    return mixer;
}

// Added to the town's context after the level installer: the level start and the sounds, while
// the game's own start-up does not make them yet.
class LevelStartStandIn : public engine::di::ComponentInstaller {
public:
    void InstallBindings(engine::di::Container& container) override {
        // Decided at compile time: once LevelManager is itself an IInitializable, NewGameStart is
        // no longer bound and cannot overwrite the records. This function is not a template, so
        // the branch must still compile even when it is dropped.
        if constexpr (!std::is_base_of_v<engine::di::IInitializable, LevelManager>) {
            container.BindInterfacesTo<NewGameStart>();
        }
        // The managers are looked up on the object that carries this component, which TownContent
        // makes the Level object. If there is no sound manager, or its list already has entries,
        // nothing is loaded and the music manager is left alone too.
        auto* manager = gameObject().GetComponent<Quietwell::SoundManager>();
        if (manager != nullptr && manager->SoundList().empty()) {
            _sounds = SoundLibrary::Load(engine::scenefile::SceneFiles::ContentRoot() / "audio");
            _sounds->ApplyTo(*manager);
            if (auto* music = gameObject().GetComponent<Marrowick::Gorsefield::Sounds::MusicManager>()) {
                _sounds->ApplyTo(*music);
            }
        }
    }

private:
    // Keeps the loaded library alive as long as this component; stays null when no sounds were
    // loaded.
    std::shared_ptr<SoundLibrary> _sounds;
};

} // namespace

void RegisterMissingLevelTypes(engine::scenefile::ComponentRegistry& registry) {
    if (registry.Find("LevelManager") == nullptr) {
        // The three panel references the level start will read; kept aside until then.
        registry.Register<LevelManager>("LevelManager",
                                        [](engine::scenefile::FieldVisitor& visitor, LevelManager&) {
                                            // Static, so the slots outlive the visit that fills
                                            // them. One set serves all level managers, and a later
                                            // scene writes over the earlier references.
                                            static engine::Ref<FactoryUI> panels[3];
                                            visitor.Field("_woodFactory", panels[0]);
                                            visitor.Field("_rockFactory", panels[1]);
                                            visitor.Field("_metalFactory", panels[2]);
                                        });
    }
    // Registered without asking first, unlike the other two, so this function is meant to run once
    // for each registry.
    registry.Register<LevelStartStandIn>("LevelStartStandIn");
    if (!registry.HasNamedObjects(typeid(engine::AudioMixerGroup))) {
        // Names are looked up in TownMixer when the registry asks, so the mixer is not built
        // before a group is needed.
        registry.RegisterNamedObjects<engine::AudioMixerGroup>(
            [](std::string_view name) { return TownMixer().FindGroup(name); });
    }
}

std::filesystem::path TownContent(const std::filesystem::path& scratch) {
    const std::filesystem::path real = testsupport::SourcePath("content");
    // Copies what is inside the content folder, so scenes/City.json ends up directly below
    // scratch. No overwrite option is given: a file that already exists there makes the copy
    // throw, so each call needs a fresh folder.
    std::filesystem::copy(real, scratch, std::filesystem::copy_options::recursive);
    // The town's context runs the stand-in after the level installer.
    const std::filesystem::path city = scratch / "scenes" / "City.json";
    // The temporary stream closes at the end of this statement, before the same file is opened for
    // writing below. Text that is not valid JSON makes the parse throw.
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(city));
    for (auto& object : scene["objects"]) {
        if (object["name"] == "Level") {
            // Added before the inner loop starts, because growing the array inside that loop could
            // move the elements it is walking over.
            object["components"].push_back({{"type", "LevelStartStandIn"}});
            for (auto& component : object["components"]) {
                if (component["type"] == "SceneContext") {
                    // The entry finds the component by object name and type name, so both must
                    // match the name tested above and the one used in RegisterMissingLevelTypes.
                    // Being appended, it comes after the installers already listed.
                    component["Installers"].push_back({{"ref", "Level"}, {"component", "LevelStartStandIn"}});
                }
            }
        }
    }
    // Replaces the scratch copy only; the temporary stream is flushed and closed before the path
    // is returned.
    std::ofstream(city) << scene.dump();
    return scratch;
}

} // namespace towntest
