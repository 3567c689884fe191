#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/Upgrade.h"
#include "game/Scripts/Core/UpgradesController.h"
#include "game/Scripts/UI/UpgradeItem.h"
#include "game/Scripts/Utils/PurchaseFeedback.h"

namespace Marrowick::Stonequay::Core {
class LevelManagerTestAccess {
public:
    static void SetUpgradesData(LevelManager& levelManager,
                                std::shared_ptr<SaveSystem::UpgradesProgress> record) {
        levelManager.SetUpgradesData(std::move(record));
    }
};
} // namespace Marrowick::Stonequay::Core

namespace {

using Marrowick::Stonequay::Core::LevelManager;
using Marrowick::Stonequay::Core::LevelManagerTestAccess;
using Marrowick::Stonequay::SaveSystem::UpgradesProgress;

// Six upgrades; the template has no picture for MoreConstructions.
std::shared_ptr<UpgradesData> SixUpgrades() {
    auto data = std::make_shared<UpgradesData>();
    data->Upgrades = {
        {"Capacity", "More per truck", 100, 1.0f, UpgradeType::TrucksCapacity, 10},
        {"Speed", "Faster trucks", 1500, 0.2f, UpgradeType::TrucksSpeed, 11},
        {"Sites", "More sites", 200, 1.0f, UpgradeType::MoreConstructions, 12},
        {"Wood", "Wood profit", 300, 0.5f, UpgradeType::FactoryProfitWood, 13},
        {"Rock", "Rock profit", 400, 0.5f, UpgradeType::FactoryProfitRock, 14},
        {"Metal", "Metal profit", 500, 0.5f, UpgradeType::FactoryProfitMetal, 15},
    };
    return data;
}

class UpgradesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::di::ComponentInjectors::Register<UpgradesController>();
        container.InstallSignalBus();
        container.DeclareSignal<Upgrade>();
        container.DeclareSignal<QuestProgress>();
        container.Bind<CoinsController>();
        container.BindFactory<UpgradeItem::Factory, UpgradeItemFactory>();
        container.Bind<UpgradesData>().FromInstance(data);

        LevelManager& levelManager = engine::GameObject::Create("Level").AddComponent<LevelManager>();
        LevelManagerTestAccess::SetUpgradesData(levelManager, bought);
        container.Bind<LevelManager>().FromInstance(levelManager);

        engine::GameObject& templates = engine::GameObject::Create("Templates");
        templates.SetActive(false);
        engine::GameObject& line = engine::GameObject::Create("Line");
        line.transform().SetParent(&templates.transform());
        itemTemplate = &line.AddComponent<UpgradeItem>();
        itemTemplate->SetIcons({{"capacity", UpgradeType::TrucksCapacity},
                                {"speed", UpgradeType::TrucksSpeed},
                                {"wood", UpgradeType::FactoryProfitWood},
                                {"rock", UpgradeType::FactoryProfitRock},
                                {"metal", UpgradeType::FactoryProfitMetal}});
        list = &engine::GameObject::Create("Upgrades").transform();
        mark = &engine::GameObject::Create("Mark");

        auto& bus = container.Resolve<engine::di::SignalBus>();
        bus.Subscribe<QuestProgress>([this](const QuestProgress& p) {
            journal.push_back("quest " + ToString(p.Type) + " " + std::to_string(static_cast<int>(p.Value)));
        });
        bus.Subscribe<Upgrade>([this](const Upgrade& u) {
            journal.push_back("upgrade " + ToString(u.Type) +
                              (bought->AppliedUpgrades.Contains(12) ? " recorded" : ""));
        });
        PurchaseFeedback::PlayUpgradeSound = [this] {
            journal.push_back("sound");
        };
        PurchaseFeedback::VibrateMediumImpact = [this] {
            journal.push_back("vibrate");
        };
    }
    void TearDown() override {
        PurchaseFeedback::Restore();
        engine::FrameLoop::Reset();
    }

    // Makes the shop and runs its first frame (its start builds the list).
    UpgradesController& OpenShop() {
        engine::GameObject& object = engine::GameObject::Create("Shop");
        auto& shop = object.AddComponent<UpgradesController>();
        container.InjectGameObject(object);
        shop.SetUpgrades(list);
        shop.SetUpgradeItemTemplate(itemTemplate);
        shop.SetAvailableIcon(mark);
        engine::FrameLoop::RunFrame(1.0 / 60.0);
        return shop;
    }
    std::vector<UpgradeItem*> Lines() const {
        std::vector<UpgradeItem*> lines;
        for (int i = 0; i < list->ChildCount(); ++i) {
            lines.push_back(list->GetChild(i).gameObject().GetComponent<UpgradeItem>());
        }
        return lines;
    }
    CoinsController& Coins() { return container.Resolve<CoinsController>(); }

    engine::ScopedLogCapture log;
    std::shared_ptr<UpgradesData> data = SixUpgrades();
    std::shared_ptr<UpgradesProgress> bought = std::make_shared<UpgradesProgress>();
    engine::di::Container container;
    UpgradeItem* itemTemplate = nullptr;
    engine::Transform* list = nullptr;
    engine::GameObject* mark = nullptr;
    std::vector<std::string> journal;
};

TEST_F(UpgradesTest, LinesAreMadeThroughTheFactoryForUnboughtRowsOnly) {
    bought->AppliedUpgrades.Add(11);
    bought->AppliedUpgrades.Add(14);
    Coins().Coins() = 250;
    OpenShop();

    std::vector<std::string> titles;
    for (UpgradeItem* line : Lines()) {
        ASSERT_NE(line, nullptr);
        titles.push_back(line->TitleText());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Capacity", "Sites", "Wood", "Metal"}));
    const auto lines = Lines();
    EXPECT_EQ(lines[0]->DescriptionText(), "More per truck");
    EXPECT_EQ(lines[0]->PriceText(), "100");
    EXPECT_EQ(lines[3]->PriceText(), "500");
    EXPECT_EQ(lines[0]->IconSprite(), "capacity");
    // Interactable from the moment it was made, by the coins at that moment.
    EXPECT_TRUE(lines[0]->IsBuyInteractable());
    EXPECT_TRUE(lines[1]->IsBuyInteractable());
    EXPECT_FALSE(lines[2]->IsBuyInteractable());

    // No picture for MoreConstructions: an empty icon and a warning, and the line still works.
    EXPECT_EQ(lines[1]->IconSprite(), "");
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
    Coins().Coins() = 150;
    EXPECT_FALSE(lines[1]->IsBuyInteractable());
    Coins().Coins() = 200;
    lines[1]->OnUpgradeClicked();
    EXPECT_TRUE(bought->AppliedUpgrades.Contains(12));
}

TEST_F(UpgradesTest, TheMarkShowsWhileAnUnboughtUpgradeIsAffordable) {
    bought->AppliedUpgrades.Add(10); // the cheapest is bought already
    OpenShop();
    EXPECT_FALSE(mark->ActiveSelf());
    Coins().Coins() = 150;
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_FALSE(mark->ActiveSelf());
    Coins().Coins() = 200;
    EXPECT_FALSE(mark->ActiveSelf()); // shown on the next frame
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_TRUE(mark->ActiveSelf());
}

TEST_F(UpgradesTest, APurchaseRunsItsEffectsInOrderOnce) {
    OpenShop();
    UpgradeItem* sites = Lines()[2];
    Coins().Coins() = 350; // enough for one
    auto coinWatch = Coins().Coins().Subscribe([this](int64_t coins) {
        if (!journal.empty()) {
            journal.push_back("spend " + std::to_string(coins) +
                              (Lines()[2]->IsBuyInteractable() ? "" : " button off"));
        }
    });
    journal.clear();

    sites->OnUpgradeClicked();
    EXPECT_EQ(journal, (std::vector<std::string>{"sound", "spend 150 button off", "vibrate",
                                                 "quest AddConstruction 1", "upgrade MoreConstructions"}));
    EXPECT_EQ(Coins().Coins().Value(), 150);

    coinWatch.Dispose();
    Coins().Coins() = 1000;
    journal.clear();
    sites->OnUpgradeClicked(); // a second click before the line is removed buys nothing
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Coins().Coins().Value(), 1000);
    EXPECT_TRUE(bought->AppliedUpgrades.Contains(12));
    EXPECT_EQ(bought->AppliedUpgrades.Count(), 1u);
    EXPECT_TRUE(sites->gameObject().IsDestroyRequested());

    engine::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Lines().size(), 5u);
    Coins().Coins() = 1000; // the removed line's subscription has ended
}

TEST_F(UpgradesTest, ProfitUpgradesCountForNoQuestAndUnaffordableClicksDoNothing) {
    OpenShop();
    UpgradeItem* rock = Lines()[4];
    journal.clear();
    rock->OnUpgradeClicked();
    EXPECT_TRUE(journal.empty());
    Coins().Coins() = 400;
    rock->OnUpgradeClicked();
    EXPECT_EQ(journal, (std::vector<std::string>{"sound", "vibrate", "upgrade FactoryProfitRock"}));
    EXPECT_EQ(Coins().Coins().Value(), 0);
}

TEST_F(UpgradesTest, RestoreAnnouncesOnlyTheUpgrade) {
    UpgradesController& shop = OpenShop();
    journal.clear();
    Coins().Coins() = 1000;
    shop.Restore(shop.UpgradesData().Upgrades[0]);
    EXPECT_EQ(journal, (std::vector<std::string>{"upgrade TrucksCapacity"}));
    EXPECT_EQ(Coins().Coins().Value(), 1000);
    EXPECT_TRUE(bought->AppliedUpgrades.Empty());
}

} // namespace
