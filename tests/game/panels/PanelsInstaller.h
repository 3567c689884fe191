#pragma once

// Stands in for the level installer in the world panels' scenario tests: fills the fixture town's
// container in the level's order, with the configuration a test chose (PanelsConfig).

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/di/ComponentInstaller.h"
#include "engine/di/Container.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/ConstructionsData.h"
#include "game/Scripts/Configs/FactoriesUnlockData.h"
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Configs/TrucksData.h"
#include "game/Scripts/Configs/UpgradesData.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/LevelManager.h"

struct PanelsConfig {
    std::shared_ptr<FactoryUpgradesConfig> FactoryUpgrades;
    std::shared_ptr<BuildingsData> Buildings;
    std::shared_ptr<FactoriesUnlockData> Unlock = std::make_shared<FactoriesUnlockData>(1000, 5000);

    // Ladders of levels 1..lastLevel for every factory: price 1500, income 2 x level.
    static std::shared_ptr<FactoryUpgradesConfig> Ladders(int32_t lastLevel = 100);
    // Rows for every area and level 1..4: needs (wood, rock, metal) = (level, 0, 0) in the wood
    // area; rewards 10 x level + area bonus (wood 0, rock 1000, metal 2000), repairs 5 x level.
    static std::shared_ptr<BuildingsData> Rows();
    static PanelsConfig Default();
};

class PanelsInstaller : public engine::di::ComponentInstaller {
public:
    static PanelsConfig& Config();
    // The container of the town opened last (until it unloads).
    static engine::di::Container* Container();
    // The test-only types the fixture town uses, registered once per registry.
    static void RegisterTestTypes(engine::scenefile::ComponentRegistry& registry);

    void InstallBindings(engine::di::Container& container) override;
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void OnDestroy() override;

private:
    engine::Ref<Marrowick::Stonequay::Core::LevelManager> _levelManager;
    engine::Ref<ConstructionsManager> _constructionsManager;
    engine::Ref<Quietwell::SoundManager> _soundManager;
};
