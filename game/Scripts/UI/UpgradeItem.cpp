/*
 * Fills one shop line from its upgrade entry and carries its purchase through. The factory makes
 * and injects the line, then Init sets the texts, listens to the button and follows the coin
 * balance to enable or disable it. A click checks the balance again, spends, announces the upgrade
 * through signals, records its index and destroys the line. The balance subscription lives on a
 * cancellation source, which a new Init, OnDestroy and the destructor all end.
 */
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
    // A type without a quest falls through to None, which ApplyUpgrade tests before it fires any
    // quest progress.
    default:
        return QuestType::None;
    }
}

} // namespace

void UpgradeItem::Construct(CoinsController& coinsController, engine::di::SignalBus& signalBus,
                            Marrowick::Stonequay::Core::LevelManager& levelManager) {
    _coinsController = &coinsController;
    _signalBus = &signalBus;
    _levelManager = &levelManager;
}

void UpgradeItem::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_upgradeButton", _upgradeButton);
    visitor.Field("_title", _title);
    visitor.Field("_description", _description);
    visitor.Field("_price", _price);
    visitor.Field("_icon", _icon);
    visitor.Field("_icons", _icons);
}

void UpgradeItem::Init(const UpgradeEntry& data) {
    _type = data.Type;
    if (auto* title = _title.getOrNull()) {
        title->SetText(data.Name);
    }
    if (auto* description = _description.getOrNull()) {
        description->SetText(data.Description);
    }
    // The price must be stored before the subscription below, because a new subscriber is told the
    // current balance at once and compares it with this value.
    _priceValue = data.Price;
    _index = data.Index;
    if (auto* price = _price.getOrNull()) {
        price->SetText(NumberFormatter::ToShortString(data.Price, 1));
    }
    _upgradeValue = data.Value;

    const UpgradeSprite* picture = nullptr;
    // The first entry of a matching type wins; later duplicates are ignored.
    for (const UpgradeSprite& entry : _icons) {
        if (entry.Type == _type) {
            picture = &entry;
            break;
        }
    }
    if (picture == nullptr) {
        // The line still works: it only lacks its picture.
        engine::Log::Warning(engine::Log::Format("[UpgradeItem] No icon for the upgrade type {0} of \"{1}\".",
                                                 ToString(_type), data.Name));
    }
    if (auto* icon = _icon.getOrNull()) {
        icon->SetSprite(picture != nullptr ? picture->Sprite : std::string());
    }

    // Ending the earlier subscription first lets Init run again on the same line without leaving
    // two callbacks on the balance.
    EndCoinSubscription();
    _cancellationTokenSource = std::make_unique<engine::CancellationTokenSource>();
    auto* button = _upgradeButton.getOrNull();
    if (button != nullptr) {
        // Removing before adding keeps a single listener after a repeated Init, so one click makes
        // one call.
        button->OnClick.RemoveListener(this, &UpgradeItem::OnUpgradeClicked);
        button->OnClick.AddListener(this, &UpgradeItem::OnUpgradeClicked);
    }
    if (_coinsController != nullptr) {
        _coinsController->Coins().Subscribe(
            [this](int64_t coins) {
                if (auto* buy = _upgradeButton.getOrNull()) {
                    // A balance equal to the price is enough: with a price of 500, 499 coins
                    // disable the button and 500 enable it.
                    buy->SetInteractable(coins >= _priceValue);
                }
            },
            _cancellationTokenSource->Token());
    }
}

void UpgradeItem::OnUpgradeClicked() {
    // The balance is tested here as well as in the subscription, so the purchase doesn't depend on
    // the button's state alone.
    if (_bought || _coinsController == nullptr || !_coinsController->CanAfford(_priceValue)) {
        return;
    }
    // Set before anything is spent or fired, so a call that comes back in during those steps
    // returns at the test above.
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
            // One purchase counts as one step of progress, whatever the upgrade's value, and is
            // fired ahead of the upgrade itself.
            _signalBus->Fire(QuestProgress{1.0f, questType});
        }
        _signalBus->Fire(Upgrade{_upgradeValue, _type});
    }
    // The conditional yields a temporary, which the const reference keeps alive until the function
    // returns.
    const auto& bought = _levelManager != nullptr ? _levelManager->UpgradesData() : nullptr;
    if (bought) {
        bought->AppliedUpgrades.Add(_index);
    } else {
        engine::Log::Error(engine::Log::Format(
            "[UpgradeItem] No upgrades record to keep the purchase of upgrade {0} in.", _index));
    }
}

void UpgradeItem::EndCoinSubscription() {
    if (_cancellationTokenSource) {
        // Cancel comes before the reset, as it's the cancel that ends the subscription; with no
        // source left, a repeated call does nothing.
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource.reset();
    }
}

// Also ends the subscription of a line that is dropped without ever having woken.
UpgradeItem::~UpgradeItem() {
    EndCoinSubscription();
}

void UpgradeItem::OnDestroy() {
    EndCoinSubscription();
    if (auto* button = _upgradeButton.getOrNull()) {
        button->OnClick.RemoveListener(this, &UpgradeItem::OnUpgradeClicked);
    }
}

UpgradeItemFactory::UpgradeItemFactory(engine::di::Container& container) : _container(container) {
    engine::di::ComponentInjectors::Register<UpgradeItem>();
}

UpgradeItem* UpgradeItemFactory::Create(const UpgradeItem& upgradeItem, engine::Transform& parent) {
    return &_container.InstantiateComponent(upgradeItem, &parent);
}
