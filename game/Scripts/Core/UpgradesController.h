#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/SignalBus.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Configs/UpgradeEntry.h"
#include "game/Scripts/Configs/UpgradesData.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/UI/UpgradeItem.h"

// The upgrades shop: one line per upgrade not bought yet, and a mark while one is affordable.
class UpgradesController : public engine::Component {
public:
    void Construct(UpgradeItem::Factory& factory, ::UpgradesData& upgradesData,
                   Marrowick::Stonequay::Core::LevelManager& levelManager, engine::di::SignalBus& signalBus,
                   CoinsController& coinsController);

    const ::UpgradesData& UpgradesData() const { return *_upgradesData; }
    // Announces a bought upgrade again at level start, so its effect is rebuilt; nothing is paid.
    void Restore(const UpgradeEntry& upgrade);

    // Authored: where the lines go, the template line, and the affordability mark.
    void SetUpgrades(engine::Ref<engine::ui::RectTransform> upgrades) { _upgrades = std::move(upgrades); }
    void SetUpgradeItemTemplate(engine::Ref<UpgradeItem> upgradeItemTemplate) {
        _upgradeItemTemplate = std::move(upgradeItemTemplate);
    }
    void SetAvailableIcon(engine::Ref<engine::ui::Image> availableIcon) {
        _availableIcon = std::move(availableIcon);
    }
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Start() override;
    void Update() override;

private:
    bool IsBought(const UpgradeEntry& upgrade) const;

    engine::Ref<engine::ui::RectTransform> _upgrades;
    engine::Ref<UpgradeItem> _upgradeItemTemplate;
    engine::Ref<engine::ui::Image> _availableIcon;
    UpgradeItem::Factory* _factory = nullptr;
    ::UpgradesData* _upgradesData = nullptr;
    Marrowick::Stonequay::Core::LevelManager* _levelManager = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    CoinsController* _coinsController = nullptr;
};
