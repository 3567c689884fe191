/*
 * Sets up the dependency container of the test town from one shared TownConfig, in place of the
 * game's own installers. A test edits the config first; when the scene opens, InstallBindings
 * binds its data and the scene's components, and TownRestore then fills the level manager and
 * replays the bought upgrades. The container is published through a static pointer, which is how
 * TownFixture reaches the services, and is withdrawn when the installer is destroyed.
 */
#include "tests/game/constructions/TownInstaller.h"

#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/Scripts/Analytics/Sender/FirebaseAnalyticsSender.h"
#include "game/Scripts/Analytics/Service/AnalyticsService.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/Location/LocationNumberController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/Upgrade.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "tests/support/RecordsOnlyLevelManager.h"

namespace Marrowick::Stonequay::Core {
class LevelManagerTestAccess {
public:
    // Gives the level manager the config's tutorial progress and bought upgrades, so a test
    // decides what an earlier session left behind.
    static void Fill(LevelManager& levelManager, const TownConfig& config) {
        levelManager.SetTutorialsProgress(config.Tutorials);
        levelManager.SetUpgradesData(config.Bought);
    }
};
} // namespace Marrowick::Stonequay::Core

namespace {
// Points to the container of the open town without owning it. Null means that no town is open.
engine::di::Container* current = nullptr;

// Makes five levels whose income grows in step: Ladder(2) gives 2, 4, 6, 8 and 10. The middle
// value is 0 at level 1, then 20, 30, 40 and 50.
std::shared_ptr<FactoryUpgradeData> Ladder(int64_t income) {
    std::vector<FactoryUpgrade> rows;
    for (int32_t level = 1; level <= 5; ++level) {
        rows.push_back({level, level == 1 ? 0 : 10 * level, income * level});
    }
    return std::make_shared<FactoryUpgradeData>(std::move(rows));
}

// One short click per completed construction, so each sound can be told apart.
std::shared_ptr<engine::AudioClip> CompletedClip() {
    // Static, because the sound manager is handed only a raw pointer and the clip must outlive it.
    // 400 samples at 8000 a second last 0.05 seconds.
    static const auto clip = engine::AudioClip::Create("completed", std::vector<float>(400, 0.1f), 8000);
    return clip;
}
} // namespace

void TownRestore::Initialize() {
    // Must come before the loop, which reads the bought set back from the level manager.
    Marrowick::Stonequay::Core::LevelManagerTestAccess::Fill(_levelManager, TownInstaller::Config());
    for (const UpgradeEntry& upgrade : _upgradesData.Upgrades) {
        // Only bought rows are fired: with indexes 10, 11 and 12 in the table and 10 and 11
        // bought, two signals go out, in table order.
        if (_levelManager.UpgradesData()->AppliedUpgrades.Contains(upgrade.Index)) {
            _signalBus.Fire(Upgrade{upgrade.Value, upgrade.Type});
        }
    }
}

TownConfig TownConfig::Simple(int32_t wood) {
    TownConfig config;
    // Income per unit: wood 2, metal 4, rock 3 at level 1.
    config.FactoryUpgrades = std::make_shared<FactoryUpgradesConfig>(Ladder(2), Ladder(4), Ladder(3));
    // Both tables start empty and must exist before SetNeeds, which fills them in place.
    config.Buildings = std::make_shared<BuildingsData>(std::make_shared<ResourceSpawnData>(),
                                                       std::make_shared<ResourceSpawnData>());
    // A truck carries 3 at speed 5. A full load of wood at level 1 therefore earns 3 x 2 = 6
    // coins, the "EarnMoney 6" of the tests.
    config.Trucks = std::make_shared<TrucksData>(3, 5.0f);
    config.SetNeeds(wood, 0, 0);
    return config;
}

// Every area and level gets the same needs, 12 rows in each table, so no lookup depends on which
// plot is chosen. Only the last value differs: at level 3 it is 30 for a new building and 15 for a
// repair.
void TownConfig::SetNeeds(int32_t wood, int32_t rock, int32_t metal) {
    auto& built = Buildings->NewBuildings()->Entries;
    auto& repaired = Buildings->Repairing()->Entries;
    // Cleared first, so that a call after Simple replaces its rows instead of adding a second set.
    built.clear();
    repaired.clear();
    for (FactoryType area : {FactoryType::Wood, FactoryType::Metal, FactoryType::Rock}) {
        for (int32_t level = 1; level <= 4; ++level) {
            built.push_back({area, level, wood, wood, rock, rock, metal, metal, 10 * level});
            repaired.push_back({area, level, wood, wood, rock, rock, metal, metal, 5 * level});
        }
    }
}

// One object for the whole run, made on first use. Assigning to it replaces the contents, so
// references to it stay valid, but pointers to its old data do not follow.
TownConfig& TownInstaller::Config() {
    static TownConfig config = TownConfig::Simple();
    return config;
}

engine::di::Container* TownInstaller::Container() {
    return current;
}

void TownInstaller::RegisterTestTypes(engine::scenefile::ComponentRegistry& registry) {
    registry.Register<TownInstaller>("TownInstaller");
    // The registry may already know this type, so it is added only when absent.
    if (registry.Find("SoundManager") == nullptr) {
        registry.Register<Quietwell::SoundManager>(
            "SoundManager", [](engine::scenefile::FieldVisitor&, Quietwell::SoundManager&) {});
    }
    // The scene's "LevelManager" entry creates the test version of the class. The empty visitor
    // means that none of its fields are read from the scene.
    registry.Register<testsupport::RecordsOnlyLevelManager>(
        "LevelManager", [](engine::scenefile::FieldVisitor&, testsupport::RecordsOnlyLevelManager&) {});
}

// The scene file fills these references by name, so the strings must match its keys.
void TownInstaller::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_graphManager", _graphManager);
    visitor.Field("_levelManager", _levelManager);
    visitor.Field("_constructionsManager", _constructionsManager);
    visitor.Field("_factory", _factory);
    visitor.Field("_soundManager", _soundManager);
}

void TownInstaller::InstallBindings(engine::di::Container& container) {
    // Set before anything is bound; TownFixture::Open takes a null pointer here as a failed
    // opening.
    current = &container;
    const TownConfig& config = Config();

    // What the configuration installer binds, in its order.
    container.Bind<FactoryUpgradesConfig>().FromInstance(config.FactoryUpgrades);
    container.Bind<ConstructionsData>().FromInstance(config.Constructions);
    container.Bind<BuildingsData>().FromInstance(config.Buildings);
    container.Bind<UpgradesData>().FromInstance(config.Upgrades);
    container.Bind<TrucksData>().FromInstance(config.Trucks);

    // The level installer's order.
    container.Bind<GraphManager>().FromInstance(*_graphManager);
    container.Bind<Marrowick::Stonequay::Core::LevelManager>().FromInstance(*_levelManager);
    // Bound by its interfaces so that the container finds and runs its Initialize.
    container.BindInterfacesTo<TownRestore>();
    container.Bind<ConstructionsManager>().FromInstance(*_constructionsManager);
    container.Bind<Factory>().FromInstance(*_factory);
    container.Bind<PopulationController>();
    container.Bind<CoinsController>();
    container.Bind<FactoryController>();
    container.Bind<ProgressionController>();
    container.BindInterfacesTo<Marrowick::Stonequay::Core::LocationNumberController>();
    // The bus has to be installed before signals can be declared on it.
    container.InstallSignalBus();
    container.DeclareSignal<QuestProgress>();
    container.DeclareSignal<MoveSignal>();
    container.DeclareSignal<Upgrade>();
    container.BindInterfacesTo<Marrowick::Stonequay::Analytics::FirebaseAnalyticsSender>();
    container.BindInterfacesTo<Marrowick::Stonequay::Analytics::AnalyticsService>();

    // The sound library's part: a clip for the completed-construction sound.
    if (Quietwell::SoundManager* sounds = _soundManager.getOrNull()) {
        Quietwell::SoundManager::SoundEntity entry;
        entry.soundType = Quietwell::GameSound::ConstructionCompleted;
        entry.soundClip = CompletedClip().get();
        sounds->SetSoundList({entry});
        sounds->SetLoggingType(Quietwell::SoundManager::LoggingType::None);
    }
}

void TownInstaller::OnDestroy() {
    // Without this, Container() would still return the old container after the town has unloaded.
    current = nullptr;
}
