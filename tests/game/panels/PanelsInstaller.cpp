/*
 * Builds the default test configuration and binds it, along with the scene's managers and the
 * game's controllers, into the town's dependency container. The configuration is read while the
 * bindings are installed, so a test replaces it before opening the town. The container's address
 * stays in a file-wide pointer from then until the installer is destroyed, and tests resolve
 * controllers through it.
 */
#include "tests/game/panels/PanelsInstaller.h"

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

namespace {
// Not owned. Null before the first install and again after OnDestroy.
engine::di::Container* current = nullptr;

// Short clips named after their sound, so a test can tell which one played.
const std::vector<std::shared_ptr<engine::AudioClip>>& Clips() {
    // Built on the first call and kept until the process ends, which lets a SoundEntity hold a
    // bare pointer to a clip. 400 samples at 8000 a second last 0.05 s.
    static const std::vector<std::shared_ptr<engine::AudioClip>> clips = {
        engine::AudioClip::Create("NewStar", std::vector<float>(400, 0.1f), 8000),
        engine::AudioClip::Create("TruckAdded", std::vector<float>(400, 0.1f), 8000),
    };
    return clips;
}
} // namespace

std::shared_ptr<FactoryUpgradesConfig> PanelsConfig::Ladders(int32_t lastLevel) {
    std::vector<FactoryUpgrade> rows;
    // Level 3 becomes {3, 1500, 6}; a lastLevel of 0 leaves the ladder without rows.
    for (int32_t level = 1; level <= lastLevel; ++level) {
        rows.push_back({level, 1500, 2 * level});
    }
    auto ladder = std::make_shared<FactoryUpgradeData>(std::move(rows));
    return std::make_shared<FactoryUpgradesConfig>(ladder, ladder, ladder);
}

std::shared_ptr<BuildingsData> PanelsConfig::Rows() {
    auto buildings = std::make_shared<BuildingsData>(std::make_shared<ResourceSpawnData>(),
                                                     std::make_shared<ResourceSpawnData>());
    auto& built = buildings->NewBuildings()->Entries;
    auto& repaired = buildings->Repairing()->Entries;
    // The bonus lets a test tell from a reward which area it came from: rock at level 3 gives 10 x
    // 3 + 1000 = 1030 for building and 5 x 3 + 1000 = 1015 for repairing.
    for (const auto& [area, bonus] : {std::pair{FactoryType::Wood, 0}, std::pair{FactoryType::Rock, 1000},
                                      std::pair{FactoryType::Metal, 2000}}) {
        for (int32_t level = 1; level <= 4; ++level) {
            built.push_back({area, level, level, level, 0, 0, 0, 0, 10 * level + bonus});
            repaired.push_back({area, level, level, level, 0, 0, 0, 0, 5 * level + bonus});
        }
    }
    return buildings;
}

PanelsConfig PanelsConfig::Default() {
    PanelsConfig config;
    config.FactoryUpgrades = Ladders();
    config.Buildings = Rows();
    return config;
}

PanelsConfig& PanelsInstaller::Config() {
    // One object for the whole process, so a test's changes carry over into the next test unless
    // Default() is assigned again.
    static PanelsConfig config = PanelsConfig::Default();
    return config;
}

engine::di::Container* PanelsInstaller::Container() {
    return current;
}

void PanelsInstaller::RegisterTestTypes(engine::scenefile::ComponentRegistry& registry) {
    registry.Register<PanelsInstaller>("PanelsInstaller");
    // The scene name "LevelManager" is tied to the records-only type here, and the empty visitor
    // reads no fields for it.
    registry.Register<testsupport::RecordsOnlyLevelManager>(
        "LevelManager", [](engine::scenefile::FieldVisitor&, testsupport::RecordsOnlyLevelManager&) {});
}

void PanelsInstaller::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_levelManager", _levelManager);
    visitor.Field("_constructionsManager", _constructionsManager);
    visitor.Field("_soundManager", _soundManager);
}

void PanelsInstaller::InstallBindings(engine::di::Container& container) {
    current = &container;
    const PanelsConfig& config = Config();

    // The configuration installer's part.
    container.Bind<FactoryUpgradesConfig>().FromInstance(config.FactoryUpgrades);
    container.Bind<ConstructionsData>().FromInstance(std::make_shared<ConstructionsData>());
    container.Bind<BuildingsData>().FromInstance(config.Buildings);
    container.Bind<UpgradesData>().FromInstance(std::make_shared<UpgradesData>());
    container.Bind<TrucksData>().FromInstance(std::make_shared<TrucksData>(3, 5.0f));
    container.Bind<FactoriesUnlockData>().FromInstance(config.Unlock);

    // The level installer's part.
    container.Bind<Marrowick::Stonequay::Core::LevelManager>().FromInstance(*_levelManager);
    // The scene has to set this reference and the level manager's, as both are dereferenced here;
    // the sound manager may be absent.
    container.Bind<ConstructionsManager>().FromInstance(*_constructionsManager);
    container.Bind<PopulationController>();
    container.Bind<CoinsController>();
    container.Bind<FactoryController>();
    container.Bind<ProgressionController>();
    container.BindInterfacesTo<Marrowick::Stonequay::Core::LocationNumberController>();
    // The bus goes in before the signals that are declared for it.
    container.InstallSignalBus();
    container.DeclareSignal<QuestProgress>();
    container.DeclareSignal<MoveSignal>();
    container.DeclareSignal<Upgrade>();
    container.BindInterfacesTo<Marrowick::Stonequay::Analytics::FirebaseAnalyticsSender>();
    container.BindInterfacesTo<Marrowick::Stonequay::Analytics::AnalyticsService>();

    if (Quietwell::SoundManager* sounds = _soundManager.getOrNull()) {
        std::vector<Quietwell::SoundManager::SoundEntity> list;
        for (const auto& [type, clip] : {std::pair{Quietwell::GameSound::NewStar, Clips()[0]},
                                         std::pair{Quietwell::GameSound::TruckAdded, Clips()[1]}}) {
            Quietwell::SoundManager::SoundEntity entry;
            entry.soundType = type;
            entry.soundClip = clip.get();
            list.push_back(entry);
        }
        sounds->SetSoundList(std::move(list));
        sounds->SetLoggingType(Quietwell::SoundManager::LoggingType::None);
    }
}

void PanelsInstaller::OnDestroy() {
    // PanelTown::Open() checks for a non-null container, so clearing this keeps an unloaded town's
    // container from passing for that of a new one.
    current = nullptr;
}
