#include "tests/game/content/LevelStandIns.h"

#include <fstream>
#include <memory>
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
        level.SetGameData(std::make_shared<SaveSystem::GameData>(0, 0, true, 0));
        level.SetUpgradesData(std::make_shared<SaveSystem::UpgradesProgress>());
        level.SetFactoryProgress(std::make_shared<::FactoryProgress>());
        level.SetQuestsProgress(std::make_shared<SaveSystem::QuestsProgress>());
        level.SetTutorialsProgress(std::make_shared<::TutorialsProgress>());
        level.SetConstructionsProgress(
            std::make_shared<SaveSystem::ConstructionsProgress>(engine::OrderedMap<int32_t, int32_t>{}));
        level.SetOptionsData(std::make_shared<SaveSystem::OptionsData>());
    }
};
} // namespace Marrowick::Stonequay::Core

namespace towntest {
namespace {

using Marrowick::Stonequay::Core::LevelManager;

class ConfigsInstallerStandIn : public engine::di::AssetInstaller {
public:
    void InstallBindings(engine::di::Container& container) override {
        BindUnlessBound(container, factoryUpgradesConfig);
        BindUnlessBound(container, _constructionsData);
        BindUnlessBound(container, _buildingsData);
        BindUnlessBound(container, _questsData);
        BindUnlessBound(container, _upgradesData);
        BindUnlessBound(container, _milestonesData);
        BindUnlessBound(container, _trucksData);
        BindUnlessBound(container, _factoriesUnlockData);
    }
    void VisitFields(engine::scenefile::FieldVisitor& visitor) {
        visitor.Field("factoryUpgradesConfig", factoryUpgradesConfig);
        visitor.Field("_constructionsData", _constructionsData);
        visitor.Field("_buildingsData", _buildingsData);
        visitor.Field("_questsData", _questsData);
        visitor.Field("_upgradesData", _upgradesData);
        visitor.Field("_milestonesData", _milestonesData);
        visitor.Field("_trucksData", _trucksData);
        visitor.Field("_factoriesUnlockData", _factoriesUnlockData);
    }

private:
    template <class T>
    static void BindUnlessBound(engine::di::Container& container, const std::shared_ptr<T>& asset) {
        if (asset && !container.HasBinding<T>()) {
            container.Bind<T>().FromInstance(asset);
        }
    }

    std::shared_ptr<FactoryUpgradesConfig> factoryUpgradesConfig;
    std::shared_ptr<ConstructionsData> _constructionsData;
    std::shared_ptr<BuildingsData> _buildingsData;
    std::shared_ptr<QuestsData> _questsData;
    std::shared_ptr<UpgradesData> _upgradesData;
    std::shared_ptr<MilestonesData> _milestonesData;
    std::shared_ptr<TrucksData> _trucksData;
    std::shared_ptr<FactoriesUnlockData> _factoriesUnlockData;
};

// The level start of a new game: default records, handed to the controllers that share them.
class NewGameStart : public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable>;
    using ConstructorArgs = engine::di::Args<LevelManager&, QuestsController&, FactoryController&>;
    NewGameStart(LevelManager& level, QuestsController& quests, FactoryController& factories)
        : _level(level), _quests(quests), _factories(factories) {}
    void Initialize() override {
        Marrowick::Stonequay::Core::LevelManagerTestAccess::NewGame(_level);
        _quests.ProgressByType = _level.QuestsProgress()->Progress;
        _factories.CurrentLevels = _level.FactoryProgress()->Progress;
    }

private:
    LevelManager& _level;
    QuestsController& _quests;
    FactoryController& _factories;
};

class LevelInstallerStandIn : public engine::di::ComponentInstaller {
public:
    void InstallBindings(engine::di::Container& container) override {
        container.Bind<GraphManager>().FromInstance(*_graphManager);
        container.Bind<QuestsController>().FromInstance(*_questsController);
        container.Bind<LevelManager>().FromInstance(*_levelManager);
        container.BindInterfacesTo<NewGameStart>(); // the level start, in the level manager's place
        container.Bind<UpgradesController>().FromInstance(*_upgradesController);
        container.Bind<ConstructionsManager>().FromInstance(*_constructionsManager);
        container.Bind<Factory>().FromInstance(*_factory);
        container.Bind<PopulationController>();
        container.Bind<CoinsController>();
        container.Bind<FactoryController>();
        container.Bind<ProgressionController>();
        container.BindInterfacesTo<Marrowick::Stonequay::Core::LocationNumberController>();
        container.InstallSignalBus();
        container.DeclareSignal<QuestProgress>();
        container.DeclareSignal<MoveSignal>();
        container.DeclareSignal<Upgrade>();
        container.BindFactory<UpgradeItem::Factory, UpgradeItemFactory>();
        container.BindInterfacesTo<TouchCameraController>().FromInstance(*_touchCameraController);
        container.BindInterfacesTo<Marrowick::Stonequay::Analytics::FirebaseInitializer>();
        container.BindInterfacesTo<Marrowick::Stonequay::Analytics::FirebaseAnalyticsSender>();
        container.BindInterfacesTo<Marrowick::Stonequay::Analytics::AnalyticsService>();

        // The town's sounds and music, made from the recipes beside the scenes.
        _sounds = SoundLibrary::Load(engine::scenefile::SceneFiles::ContentRoot() / "audio");
        if (auto* manager = gameObject().GetComponent<Quietwell::SoundManager>()) {
            _sounds->ApplyTo(*manager);
        }
        if (auto* music = gameObject().GetComponent<Marrowick::Gorsefield::Sounds::MusicManager>()) {
            _sounds->ApplyTo(*music);
        }
    }
    void VisitFields(engine::scenefile::FieldVisitor& visitor) {
        visitor.Field("_graphManager", _graphManager);
        visitor.Field("_constructionsManager", _constructionsManager);
        visitor.Field("_factory", _factory);
        visitor.Field("_touchCameraController", _touchCameraController);
        visitor.Field("_levelManager", _levelManager);
        visitor.Field("_questsController", _questsController);
        visitor.Field("_upgradesController", _upgradesController);
    }

private:
    engine::Ref<GraphManager> _graphManager;
    engine::Ref<ConstructionsManager> _constructionsManager;
    engine::Ref<Factory> _factory;
    engine::Ref<TouchCameraController> _touchCameraController;
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<QuestsController> _questsController;
    engine::Ref<UpgradesController> _upgradesController;
    std::shared_ptr<SoundLibrary> _sounds;
};

template <class T>
void RegisterAssetIfMissing(engine::scenefile::ComponentRegistry& registry, const char* name) {
    if (registry.Assets().Find(name) == nullptr) {
        registry.Assets().Register<T>(name);
    }
}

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

} // namespace

void RegisterMissingLevelTypes(engine::scenefile::ComponentRegistry& registry) {
    RegisterAssetIfMissing<FactoryUpgradesConfig>(registry, "FactoryUpgradesConfig");
    RegisterAssetIfMissing<ConstructionsData>(registry, "ConstructionsData");
    RegisterAssetIfMissing<BuildingsData>(registry, "BuildingsData");
    RegisterAssetIfMissing<QuestsData>(registry, "QuestsData");
    RegisterAssetIfMissing<UpgradesData>(registry, "UpgradesData");
    RegisterAssetIfMissing<MilestonesData>(registry, "MilestonesData");
    RegisterAssetIfMissing<TrucksData>(registry, "TrucksData");
    RegisterAssetIfMissing<FactoriesUnlockData>(registry, "FactoriesUnlockData");
    if (registry.Assets().Find("LevelConfigsInstaller") == nullptr) {
        registry.Assets().Register<ConfigsInstallerStandIn, engine::di::AssetInstaller>(
            "LevelConfigsInstaller");
    }
    if (registry.Find("LevelManager") == nullptr) {
        registry.Register<LevelManager>("LevelManager",
                                        [](engine::scenefile::FieldVisitor&, LevelManager&) {});
    }
    if (registry.Find("LevelInstaller") == nullptr) {
        registry.Register<LevelInstallerStandIn>("LevelInstaller");
        // Only the stand-in needs a mixer of its own: the game names its groups itself.
        registry.RegisterNamedObjects<engine::AudioMixerGroup>(
            [](std::string_view name) { return TownMixer().FindGroup(name); });
    }
}

std::filesystem::path TownContent(const std::filesystem::path& scratch) {
    const std::filesystem::path real = testsupport::SourcePath("content");
    if (std::filesystem::exists(real / "config" / "LevelConfigsInstaller.json")) {
        return real;
    }
    std::filesystem::copy(real, scratch, std::filesystem::copy_options::recursive);
    std::ofstream(scratch / "config" / "LevelConfigsInstaller.json")
        << R"({"$type": "LevelConfigsInstaller", "factoryUpgradesConfig": "config/FactoryUpgradesConfig",
  "_constructionsData": "config/ConstructionsData", "_buildingsData": "config/BuildingsData",
  "_questsData": "config/QuestsData", "_upgradesData": "config/UpgradesData",
  "_milestonesData": "config/MilestonesData", "_trucksData": "config/TrucksData",
  "_factoriesUnlockData": "config/FactoriesUnlockData"})";
    return scratch;
}

} // namespace towntest
