#pragma once

#include <memory>

#include "engine/di/AssetInstaller.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/ConstructionsData.h"
#include "game/Scripts/Configs/FactoriesUnlockData.h"
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Configs/MilestonesData.h"
#include "game/Scripts/Configs/QuestsData.h"
#include "game/Scripts/Configs/TrucksData.h"
#include "game/Scripts/Configs/UpgradesData.h"

// The level's configuration asset ("Installers/LevelConfigsInstaller"): binds the eight records it
// names, each skipped when its type is already bound, so it may run in more than one context.
class LevelConfigsInstaller : public engine::di::AssetInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

private:
    std::shared_ptr<FactoryUpgradesConfig> factoryUpgradesConfig;
    std::shared_ptr<ConstructionsData> _constructionsData;
    std::shared_ptr<BuildingsData> _buildingsData;
    std::shared_ptr<QuestsData> _questsData;
    std::shared_ptr<UpgradesData> _upgradesData;
    std::shared_ptr<MilestonesData> _milestonesData;
    std::shared_ptr<TrucksData> _trucksData;
    std::shared_ptr<FactoriesUnlockData> _factoriesUnlockData;
};
