#include "game/Scripts/UI/UpgradeItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/ComponentInjectors.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/Upgrade.h"
#include "game/Scripts/Utils/NumberFormatter.h"
#include "game/Scripts/Utils/PurchaseFeedback.h"

namespace {

// The quest kind a purchase counts for; the profit upgrades count for none.
QuestType QuestTypeOf(UpgradeType type) {
    switch (type) {
    case UpgradeType::TrucksCapacity:
        return QuestType::IncreaseTrucksCapacity;
    case UpgradeType::TrucksSpeed:
        return QuestType::IncreaseTrucksSpeed;
    case UpgradeType::MoreConstructions:
        return QuestType::AddConstruction;
    default:
        return QuestType::None;
    }
}

} // namespace

UpgradeItem::UpgradeItem(const UpgradeItem& other) : engine::Component(other), _icons(other._icons) {}

void UpgradeItem::Construct(CoinsController& coinsController, engine::di::SignalBus& signalBus,
                            Marrowick::Stonequay::Core::LevelManager& levelManager) {
    _coinsController = &coinsController;
    _signalBus = &signalBus;
    _levelManager = &levelManager;
}

void UpgradeItem::Init(const UpgradeEntry& data) {
    _type = data.Type;
    _title = data.Name;
    _description = data.Description;
    _priceValue = data.Price;
    _index = data.Index;
    _price = NumberFormatter::ToShortString(data.Price, 1);
    _upgradeValue = data.Value;

    _icon.clear();
    bool found = false;
    for (const UpgradeSprite& entry : _icons) {
        if (entry.Type == _type) {
            _icon = entry.Sprite;
            found = true;
            break;
        }
    }
    if (!found) {
        // The line still works: it only lacks its picture.
        engine::Log::Warning(engine::Log::Format("[UpgradeItem] No icon for the upgrade type {0} of \"{1}\".",
                                                 ToString(_type), data.Name));
    }

    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
    }
    _cancellationTokenSource = std::make_unique<engine::CancellationTokenSource>();
    if (_coinsController != nullptr) {
        _coinsController->Coins().Subscribe(
            [this](int64_t coins) { _buyInteractable = coins >= _priceValue; },
            _cancellationTokenSource->Token());
    }
}

void UpgradeItem::OnUpgradeClicked() {
    if (_bought || _coinsController == nullptr || !_coinsController->CanAfford(_priceValue)) {
        return;
    }
    _bought = true;
    PurchaseFeedback::PlayUpgrade();
    _coinsController->Spend(_priceValue);
    ApplyUpgrade();
    engine::Destroy(gameObject());
}

void UpgradeItem::ApplyUpgrade() {
    PurchaseFeedback::Vibrate();
    if (_signalBus != nullptr) {
        const QuestType questType = QuestTypeOf(_type);
        if (questType != QuestType::None) {
            _signalBus->Fire(QuestProgress{1.0f, questType});
        }
        _signalBus->Fire(Upgrade{_upgradeValue, _type});
    }
    const auto& bought = _levelManager != nullptr ? _levelManager->UpgradesData() : nullptr;
    if (bought) {
        bought->AppliedUpgrades.Add(_index);
    } else {
        engine::Log::Error(engine::Log::Format(
            "[UpgradeItem] No upgrades record to keep the purchase of \"{0}\" in.", _title));
    }
}

// Also ends the coin subscription of a line that is dropped without ever having woken.
UpgradeItem::~UpgradeItem() {
    OnDestroy();
}

void UpgradeItem::OnDestroy() {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource.reset();
    }
}

UpgradeItemFactory::UpgradeItemFactory(engine::di::Container& container) : _container(container) {
    engine::di::ComponentInjectors::Register<UpgradeItem>();
}

UpgradeItem* UpgradeItemFactory::Create(const UpgradeItem& upgradeItem, engine::Transform& parent) {
    return &_container.InstantiateComponent(upgradeItem, &parent);
}
