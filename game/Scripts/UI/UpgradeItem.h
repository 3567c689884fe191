#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/PlaceholderFactory.h"
#include "engine/di/SignalBus.h"
#include "game/Scripts/Configs/UpgradeEntry.h"
#include "game/Scripts/Configs/UpgradeType.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/LevelManager.h"

// The picture of one upgrade type.
struct UpgradeSprite {
    std::string Sprite;
    UpgradeType Type = UpgradeType::TrucksCapacity;
};

// One line of the upgrades shop: an upgrade not bought yet, with its buy button.
//
// There is no UI kit yet: the texts the labels show, the icon's sprite and the buy button's
// interactable flag are kept on the line (TitleText, ..., IsBuyInteractable) and the button's click
// is OnUpgradeClicked.
class UpgradeItem : public engine::Component {
public:
    // Copies a template line under a parent; made through UpgradeItemFactory.
    class Factory
        : public engine::di::PlaceholderFactory<UpgradeItem*, const UpgradeItem&, engine::Transform&> {};

    UpgradeItem() = default;
    // A copy of a template: the authored fields only.
    UpgradeItem(const UpgradeItem& other);
    ~UpgradeItem() override;

    void Construct(CoinsController& coinsController, engine::di::SignalBus& signalBus,
                   Marrowick::Stonequay::Core::LevelManager& levelManager);
    void Init(const UpgradeEntry& data);
    void OnUpgradeClicked();

    // Authored: the picture of each upgrade type.
    void SetIcons(std::vector<UpgradeSprite> icons) { _icons = std::move(icons); }

    const std::string& TitleText() const { return _title; }
    const std::string& DescriptionText() const { return _description; }
    const std::string& PriceText() const { return _price; }
    const std::string& IconSprite() const { return _icon; }
    bool IsBuyInteractable() const { return _buyInteractable; }

protected:
    void OnDestroy() override;

private:
    void ApplyUpgrade();

    std::string _title;
    std::string _description;
    std::string _price;
    std::string _icon;
    bool _buyInteractable = true;
    std::vector<UpgradeSprite> _icons;
    UpgradeType _type = UpgradeType::TrucksCapacity;
    int64_t _priceValue = 0;
    int32_t _index = 0;
    float _upgradeValue = 0.0f;
    CoinsController* _coinsController = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    Marrowick::Stonequay::Core::LevelManager* _levelManager = nullptr;
    std::unique_ptr<engine::CancellationTokenSource> _cancellationTokenSource;
    // Set by the first accepted click: a second click before the line is removed buys nothing.
    bool _bought = false;
};

// Makes upgrade lines for UpgradeItem::Factory: copies the template's object under the parent and
// injects the copy before it wakes.
class UpgradeItemFactory : public engine::di::IFactory<UpgradeItem*, const UpgradeItem&, engine::Transform&> {
public:
    using ConstructorArgs = engine::di::Args<engine::di::Container&>;

    explicit UpgradeItemFactory(engine::di::Container& container);
    UpgradeItem* Create(const UpgradeItem& upgradeItem, engine::Transform& parent) override;

private:
    engine::di::Container& _container;
};
