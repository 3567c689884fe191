/*
 * Fills the shop list once and afterwards keeps the affordability mark up to date. Start makes a
 * line for each configured upgrade that IsBought rejects, and Update asks the same question every
 * frame together with the coin balance. What counts as bought is read from the level manager's
 * data; nothing here writes it. Restore only sends the upgrade's signal, leaving the effect to the
 * handlers.
 */
#include "game/Scripts/Core/UpgradesController.h"

#include "engine/core/Log.h"
#include "game/Scripts/Core/Upgrade.h"

void UpgradesController::Construct(UpgradeItem::Factory& factory, ::UpgradesData& upgradesData,
                                   Marrowick::Stonequay::Core::LevelManager& levelManager,
                                   engine::di::SignalBus& signalBus, CoinsController& coinsController) {
    _factory = &factory;
    _upgradesData = &upgradesData;
    _levelManager = &levelManager;
    _signalBus = &signalBus;
    _coinsController = &coinsController;
}

void UpgradesController::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_upgrades", _upgrades);
    visitor.Field("_upgradeItemTemplate", _upgradeItemTemplate);
    visitor.Field("_availableIcon", _availableIcon);
}

// Upgrades are matched by Index, so entries sharing an Index would count as bought together. With
// no level manager or no saved data, every upgrade counts as not bought.
bool UpgradesController::IsBought(const UpgradeEntry& upgrade) const {
    const auto& bought = _levelManager != nullptr ? _levelManager->UpgradesData() : nullptr;
    return bought && bought->AppliedUpgrades.Contains(upgrade.Index);
}

void UpgradesController::Start() {
    if (_upgradesData == nullptr || _factory == nullptr) {
        return;
    }
    UpgradeItem* itemTemplate = _upgradeItemTemplate.getOrNull();
    engine::ui::RectTransform* list = _upgrades.getOrNull();
    if (itemTemplate == nullptr || list == nullptr) {
        engine::Log::Error("[UpgradesController] The line template or the list to put lines in is missing.");
        return;
    }
    // The bought set is read once here, so it has to be loaded before Start for owned upgrades to
    // be left out.
    for (const UpgradeEntry& upgrade : _upgradesData->Upgrades) {
        if (!IsBought(upgrade)) {
            UpgradeItem* item = _factory->Create(*itemTemplate, list->transform());
            item->Init(upgrade);
        }
    }
}

void UpgradesController::Update() {
    engine::ui::Image* icon = _availableIcon.getOrNull();
    if (icon == nullptr || _upgradesData == nullptr || _coinsController == nullptr) {
        return;
    }
    // One affordable upgrade is enough, so the search stops at the first. An empty list, or one
    // bought out entirely, leaves the mark off.
    bool available = false;
    for (const UpgradeEntry& upgrade : _upgradesData->Upgrades) {
        if (!IsBought(upgrade) && _coinsController->CanAfford(upgrade.Price)) {
            available = true;
            break;
        }
    }
    engine::GameObject& mark = icon->gameObject();
    // The mark is switched only when its state differs, as this runs every frame.
    if (mark.ActiveSelf() != available) {
        mark.SetActive(available);
    }
}

void UpgradesController::Restore(const UpgradeEntry& upgrade) {
    if (_signalBus != nullptr) {
        _signalBus->Fire(Upgrade{upgrade.Value, upgrade.Type});
    }
}
