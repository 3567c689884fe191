#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/PlaceholderFactory.h"
#include "engine/di/SignalBus.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Configs/UpgradeEntry.h"
#include "game/Scripts/Configs/UpgradeType.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/LevelManager.h"

// The picture of one upgrade type.
struct UpgradeSprite {
    std::string Sprite;
    UpgradeType Type = UpgradeType::TrucksCapacity;

    void VisitFields(engine::scenefile::FieldVisitor& visitor) {
        visitor.Field("Sprite", Sprite);
        visitor.Field("Type", Type);
    }
};

// One line of the upgrades shop: an upgrade not bought yet, with its buy button.
class UpgradeItem : public engine::Component {
public:
    // Copies a template line under a parent; made through UpgradeItemFactory.
    class Factory
        : public engine::di::PlaceholderFactory<UpgradeItem*, const UpgradeItem&, engine::Transform&> {};

    ~UpgradeItem() override;

    void Construct(CoinsController& coinsController, engine::di::SignalBus& signalBus,
                   Marrowick::Stonequay::Core::LevelManager& levelManager);
    void Init(const UpgradeEntry& data);
    void OnUpgradeClicked();

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void OnDestroy() override;

private:
    void ApplyUpgrade();
    void EndCoinSubscription();

    engine::Ref<engine::ui::Button> _upgradeButton;
    engine::Ref<engine::ui::Text> _title;
    engine::Ref<engine::ui::Text> _description;
    engine::Ref<engine::ui::Text> _price;
    engine::Ref<engine::ui::Image> _icon;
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
