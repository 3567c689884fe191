#pragma once

// A stand-in for the game's level installer in the constructions scenario tests: it fills the
// scene's container as the level scene does, in the same order, with the configuration a test
// chose (TownConfig) in place of the configuration installer's assets.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/di/ComponentInstaller.h"
#include "engine/di/Container.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injection.h"
#include "engine/di/SignalBus.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/ConstructionsData.h"
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Configs/TrucksData.h"
#include "game/Scripts/Configs/UpgradesData.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/GraphManager.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/SaveSystem/TutorialsProgress.h"
#include "game/Scripts/SaveSystem/UpgradesProgress.h"

// The configuration and saved records the next opened town gets.
struct TownConfig {
    std::shared_ptr<FactoryUpgradesConfig> FactoryUpgrades;
    std::shared_ptr<ConstructionsData> Constructions = std::make_shared<ConstructionsData>();
    std::shared_ptr<BuildingsData> Buildings;
    std::shared_ptr<UpgradesData> Upgrades = std::make_shared<UpgradesData>();
    std::shared_ptr<TrucksData> Trucks;
    std::shared_ptr<::TutorialsProgress> Tutorials = std::make_shared<::TutorialsProgress>();
    std::shared_ptr<Marrowick::Stonequay::SaveSystem::UpgradesProgress> Bought =
        std::make_shared<Marrowick::Stonequay::SaveSystem::UpgradesProgress>();

    // Every area and level needs `wood` wood and nothing else; rewards are 10 x level (repairs 5 x level).
    static TownConfig Simple(int32_t wood = 3);
    // Needs of one row of every area and level.
    void SetNeeds(int32_t wood, int32_t rock, int32_t metal);
};

// The level start's part that these tests need: the saved records become the live ones, and the
// bought upgrades are announced again (after every component woke, before any started).
class TownRestore : public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable>;
    using ConstructorArgs =
        engine::di::Args<Marrowick::Stonequay::Core::LevelManager&, engine::di::SignalBus&, UpgradesData&>;
    TownRestore(Marrowick::Stonequay::Core::LevelManager& levelManager, engine::di::SignalBus& signalBus,
                UpgradesData& upgradesData)
        : _levelManager(levelManager), _signalBus(signalBus), _upgradesData(upgradesData) {}
    void Initialize() override;

private:
    Marrowick::Stonequay::Core::LevelManager& _levelManager;
    engine::di::SignalBus& _signalBus;
    UpgradesData& _upgradesData;
};

class TownInstaller : public engine::di::ComponentInstaller {
public:
    static TownConfig& Config();
    // The container of the town opened last (until it unloads).
    static engine::di::Container* Container();
    // The test-only types the town's file uses, registered once.
    static void RegisterTestTypes(engine::scenefile::ComponentRegistry& registry);

    void InstallBindings(engine::di::Container& container) override;
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void OnDestroy() override;

private:
    engine::Ref<GraphManager> _graphManager;
    engine::Ref<Marrowick::Stonequay::Core::LevelManager> _levelManager;
    engine::Ref<ConstructionsManager> _constructionsManager;
    engine::Ref<Factory> _factory;
    engine::Ref<Quietwell::SoundManager> _soundManager;
};
