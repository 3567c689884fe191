/*
 * Exercises the upgrade shop end to end: a scene file is loaded, injected and started, then tests
 * click its lines and watch what follows. The coins decide which lines can be bought and whether
 * the mark shows, and a purchase is kept in a record shared between the fixture and the
 * LevelManager. Sound, vibration, quest and upgrade signals are written to one journal, so their
 * relative order can be compared. Coins and the record may be set before the shop opens, since the
 * list is built from the record during the first frame.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/Upgrade.h"
#include "game/Scripts/Core/UpgradesController.h"
#include "game/Scripts/UI/UpgradeItem.h"
#include "game/Scripts/Utils/PurchaseFeedback.h"
#include "tests/support/TempDir.h"

namespace Marrowick::Stonequay::Core {
// Hands a LevelManager a purchase record made by the test. The caller can keep its own shared
// pointer to that record and so sees what a purchase writes into it.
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
    // The third field is the price and the last is the id stored in the record of bought upgrades.
    // Row order matters too: with nothing bought, tests pick lines by position, such as Lines()[2]
    // for Sites and Lines()[4] for Rock.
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

// Holds the container, the shared data and the journal for one shop. SetUp does the wiring but
// leaves the shop closed, so a test can prepare the record and the coins before it calls OpenShop.
class UpgradesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        // The type names in the scene file are looked up in this registry, so a component used in
        // the JSON has to be registered under the same string.
        registry.Register<engine::ui::RectTransform>("RectTransform");
        registry.Register<engine::ui::Text>("Text");
        registry.Register<engine::ui::Image>("Image");
        registry.Register<engine::ui::Button>("Button");
        registry.Register<UpgradeItem>("UpgradeItem");
        registry.Register<UpgradesController>("UpgradesController");
        engine::scenefile::SceneFiles::Install(registry);

        container.InstallSignalBus();
        container.DeclareSignal<Upgrade>();
        container.DeclareSignal<QuestProgress>();
        container.Bind<CoinsController>();
        container.BindFactory<UpgradeItem::Factory, UpgradeItemFactory>();
        container.Bind<UpgradesData>().FromInstance(data);
        LevelManager& levelManager = engine::GameObject::Create("Level").AddComponent<LevelManager>();
        // The same record stays reachable through the fixture, which lets a test mark rows as
        // bought beforehand and check afterwards what was added.
        LevelManagerTestAccess::SetUpgradesData(levelManager, bought);
        container.Bind<LevelManager>().FromInstance(levelManager);

        auto& bus = container.Resolve<engine::di::SignalBus>();
        // Subscribed before the shop opens, so signals sent during its start would be journaled as
        // well. Tests that compare the journal clear it after opening.
        bus.Subscribe<QuestProgress>([this](const QuestProgress& p) {
            journal.push_back("quest " + ToString(p.Type) + " " + std::to_string(static_cast<int>(p.Value)));
        });
        bus.Subscribe<Upgrade>([this](const Upgrade& u) {
            // The suffix shows whether id 12 (Sites) was already in the record when the signal
            // arrived. A purchase of Sites is expected without it, which fixes the order: announce
            // first, record afterwards.
            journal.push_back("upgrade " + ToString(u.Type) +
                              (bought->AppliedUpgrades.Contains(12) ? " recorded" : ""));
        });
        // Replacing both hooks keeps these tests independent of sound and vibration managers, and
        // places the two effects in the same journal as the signals.
        PurchaseFeedback::PlayUpgradeSound = [this] {
            journal.push_back("sound");
        };
        PurchaseFeedback::VibrateMediumImpact = [this] {
            journal.push_back("vibrate");
        };
    }
    void TearDown() override {
        // The hooks are static and their lambdas capture this fixture, so they must be put back
        // before it is destroyed.
        PurchaseFeedback::Restore();
        engine::scenefile::SceneFiles::Uninstall();
        engine::FrameLoop::Reset();
    }

    // The shop as its scene lays it out: a hidden template line with its labels, icon and button
    // (no picture for MoreConstructions), the list, the mark. Its start, on the first frame, builds
    // the list.
    UpgradesController& OpenShop() {
        const std::filesystem::path file = dir.Path() / "Shop.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load reads it.
        std::ofstream(file) << R"({"objects": [
          {"name": "Templates", "active": false, "children": [
            {"name": "Line", "components": [
              {"type": "RectTransform"},
              {"type": "UpgradeItem", "_upgradeButton": "Templates/Line/Buy", "_title": "Templates/Line/Title",
               "_description": "Templates/Line/Description", "_price": "Templates/Line/Price",
               "_icon": "Templates/Line/Icon",
               "_icons": [{"Sprite": "capacity", "Type": "TrucksCapacity"}, {"Sprite": "speed", "Type": "TrucksSpeed"},
                          {"Sprite": "wood", "Type": "FactoryProfitWood"}, {"Sprite": "rock", "Type": "FactoryProfitRock"},
                          {"Sprite": "metal", "Type": "FactoryProfitMetal"}]}],
             "children": [
              {"name": "Title", "components": [{"type": "Text"}]},
              {"name": "Description", "components": [{"type": "Text"}]},
              {"name": "Price", "components": [{"type": "Text"}]},
              {"name": "Icon", "components": [{"type": "Image"}]},
              {"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]},
          {"name": "Shop", "components": [
            {"type": "UpgradesController", "_upgrades": "Upgrades", "_upgradeItemTemplate": "Templates/Line",
             "_availableIcon": "Mark"}]},
          {"name": "Upgrades", "components": [{"type": "RectTransform"}]},
          {"name": "Mark", "components": [{"type": "Image"}]}
        ]})";
        engine::Scene& scene = engine::SceneManager::GetActiveScene();
        engine::scenefile::SceneFile::Load(scene, file, registry, dir.Path());
        // Takes the first object with the given name and throws when there is none, so a mistake
        // in the layout fails with the name that was not found.
        auto find = [&scene](const char* name) -> engine::GameObject& {
            for (const auto& object : scene.Objects()) {
                if (object->Name() == name) {
                    return *object;
                }
            }
            throw std::logic_error(name);
        };
        // Injection comes before waking, so the controller already has its dependencies when its
        // own start-up code runs.
        container.InjectGameObject(find("Shop"));
        scene.WakeAll();
        mark = &find("Mark").transform();
        list = &find("Upgrades").transform();
        // One frame runs the controller's start. Before it the list has no lines to return.
        engine::FrameLoop::RunFrame(1.0 / 60.0);
        return *engine::FindObjectOfType<UpgradesController>();
    }
    // Reads the list afresh on each call, in child order. An entry is null if a child carries no
    // UpgradeItem, and pointers from an earlier call must not be used once a frame has removed
    // their line.
    std::vector<UpgradeItem*> Lines() const {
        std::vector<UpgradeItem*> lines;
        for (int i = 0; i < list->ChildCount(); ++i) {
            lines.push_back(list->GetChild(i).gameObject().GetComponent<UpgradeItem>());
        }
        return lines;
    }
    // A label, the icon or the button of a line.
    template <class T> static T& Part(UpgradeItem* line, const char* name) {
        // Looks at direct children only, matching by name. T has to be a component that the named
        // child carries in the scene file.
        for (int i = 0; i < line->transform().ChildCount(); ++i) {
            engine::GameObject& child = line->transform().GetChild(i).gameObject();
            if (child.Name() == name) {
                return *child.GetComponent<T>();
            }
        }
        throw std::logic_error(name);
    }
    static const std::string& TextOf(UpgradeItem* line, const char* name) {
        return Part<engine::ui::Text>(line, name).GetText();
    }
    static bool Interactable(UpgradeItem* line) {
        return Part<engine::ui::Button>(line, "Buy").Interactable();
    }
    // Invokes the button's event directly without looking at Interactable, so a refused click has
    // to be refused by the line itself.
    static void Click(UpgradeItem* line) { Part<engine::ui::Button>(line, "Buy").OnClick.Invoke(); }
    bool MarkShown() const { return mark->gameObject().ActiveSelf(); }

    CoinsController& Coins() { return container.Resolve<CoinsController>(); }

    engine::ScopedLogCapture log;
    testsupport::TempDir dir;
    engine::scenefile::ComponentRegistry registry;
    // Declared before the container, as is the record, so both outlive it when the fixture's
    // members are destroyed in reverse order.
    std::shared_ptr<UpgradesData> data = SixUpgrades();
    std::shared_ptr<UpgradesProgress> bought = std::make_shared<UpgradesProgress>();
    engine::di::Container container;
    engine::Transform* list = nullptr;
    engine::Transform* mark = nullptr;
    std::vector<std::string> journal;
};

// Ids 11 and 14 are Speed and Rock, so four of the six rows remain, in their original order.
TEST_F(UpgradesTest, LinesAreMadeThroughTheFactoryForUnboughtRowsOnly) {
    bought->AppliedUpgrades.Add(11);
    bought->AppliedUpgrades.Add(14);
    // Set before opening, so the first state of the buttons is tested without a later coin change:
    // 250 covers 100 and 200 but not 300.
    Coins().Coins() = 250;
    OpenShop();

    std::vector<std::string> titles;
    for (UpgradeItem* line : Lines()) {
        ASSERT_NE(line, nullptr);
        titles.push_back(TextOf(line, "Title"));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Capacity", "Sites", "Wood", "Metal"}));
    const auto lines = Lines();
    EXPECT_EQ(TextOf(lines[0], "Description"), "More per truck");
    EXPECT_EQ(TextOf(lines[0], "Price"), "100");
    EXPECT_EQ(TextOf(lines[3], "Price"), "500");
    EXPECT_EQ(Part<engine::ui::Image>(lines[0], "Icon").Sprite(), "capacity");
    // Interactable from the moment it was made, by the coins at that moment.
    EXPECT_TRUE(Interactable(lines[0]));
    EXPECT_TRUE(Interactable(lines[1]));
    EXPECT_FALSE(Interactable(lines[2]));

    // No picture for MoreConstructions: an empty icon and a warning, and the line still works.
    EXPECT_EQ(Part<engine::ui::Image>(lines[1], "Icon").Sprite(), "");
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
    // Lines follow the coins without a frame in between: 150 is below the price of 200 and
    // switches the button off, while exactly 200 is enough to buy.
    Coins().Coins() = 150;
    EXPECT_FALSE(Interactable(lines[1]));
    Coins().Coins() = 200;
    Click(lines[1]);
    EXPECT_TRUE(bought->AppliedUpgrades.Contains(12));
}

TEST_F(UpgradesTest, TheMarkShowsWhileAnUnboughtUpgradeIsAffordable) {
    bought->AppliedUpgrades.Add(10); // the cheapest is bought already
    OpenShop();
    EXPECT_FALSE(MarkShown());
    // 150 would pay for the 100-coin row, but that one is bought. The cheapest row left costs 200,
    // so a mark here would mean that bought rows are still counted.
    Coins().Coins() = 150;
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_FALSE(MarkShown());
    Coins().Coins() = 200;
    EXPECT_FALSE(MarkShown()); // shown on the next frame
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_TRUE(MarkShown());
}

// Buys Sites for 200 out of 350 and compares the journal before a frame runs, so these effects
// must all happen inside the click.
TEST_F(UpgradesTest, APurchaseRunsItsEffectsInOrderOnce) {
    OpenShop();
    UpgradeItem* sites = Lines()[2];
    Coins().Coins() = 350; // enough for one
    auto coinWatch = Coins().Coins().Subscribe([this](int64_t coins) {
        // Coin changes are noted only after something else was journaled. If the coins were spent
        // before the sound, the spend entry would be missing and the comparison would fail.
        if (!journal.empty()) {
            // 350 - 200 leaves 150, and the button must already be off when this watcher hears of
            // it, so a player cannot press it again during the purchase.
            journal.push_back("spend " + std::to_string(coins) +
                              (Interactable(Lines()[2]) ? "" : " button off"));
        }
    });
    journal.clear();

    Click(sites);
    EXPECT_EQ(journal, (std::vector<std::string>{"sound", "spend 150 button off", "vibrate",
                                                 "quest AddConstruction 1", "upgrade MoreConstructions"}));
    EXPECT_EQ(Coins().Coins().Value(), 150);

    coinWatch.Dispose();
    // With 1000 coins the second click cannot be refused for lack of money, so it has to be
    // refused because the line was already bought.
    Coins().Coins() = 1000;
    journal.clear();
    Click(sites); // a second click before the line is removed buys nothing
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Coins().Coins().Value(), 1000);
    EXPECT_TRUE(bought->AppliedUpgrades.Contains(12));
    EXPECT_EQ(bought->AppliedUpgrades.Count(), 1u);
    // Destruction is deferred: the line stays in the list until the next frame, which is why it
    // can still receive the second click.
    EXPECT_TRUE(sites->gameObject().IsDestroyRequested());

    engine::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Lines().size(), 5u);
    Coins().Coins() = 1000; // the removed line's subscription has ended
}

TEST_F(UpgradesTest, ProfitUpgradesCountForNoQuestAndUnaffordableClicksDoNothing) {
    OpenShop();
    UpgradeItem* rock = Lines()[4];
    journal.clear();
    // Calls the handler itself, past the button, to show that it checks the price on its own.
    rock->OnUpgradeClicked(); // not affordable (the button would not even be interactable)
    EXPECT_TRUE(journal.empty());
    Coins().Coins() = 400;
    Click(rock);
    // Unlike the purchase of Sites, there is no quest entry between the vibration and the upgrade
    // signal.
    EXPECT_EQ(journal, (std::vector<std::string>{"sound", "vibrate", "upgrade FactoryProfitRock"}));
    // Coins equal to the price are enough and leave exactly zero.
    EXPECT_EQ(Coins().Coins().Value(), 0);
}

// Restoring repeats the announcement of an upgrade without the purchase around it: no sound,
// vibration or quest, no coins taken and nothing added to the record.
TEST_F(UpgradesTest, RestoreAnnouncesOnlyTheUpgrade) {
    UpgradesController& shop = OpenShop();
    journal.clear();
    // More than the price of 100, so a restore that wrongly charged for the row would show in the
    // balance.
    Coins().Coins() = 1000;
    shop.Restore(shop.UpgradesData().Upgrades[0]);
    EXPECT_EQ(journal, (std::vector<std::string>{"upgrade TrucksCapacity"}));
    EXPECT_EQ(Coins().Coins().Value(), 1000);
    EXPECT_TRUE(bought->AppliedUpgrades.Empty());
}

} // namespace
