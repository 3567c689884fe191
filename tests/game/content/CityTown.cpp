/*
 * Drives the authored town for tests. CityTown opens the scene and reads its state through the
 * container of the Level object, so its queries need a successful Open first. TownPlayer acts as a
 * steady player: Play advances the frames, lets Decide unlock areas, take trucks and spend coins
 * at set intervals, and has Note write down when each stage of the town was first reached. Unlocks
 * and factory levels are made by calling the controllers and firing the quest signals, not by
 * clicking.
 */
#include "tests/game/content/CityTown.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/di/SceneContext.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Configs/FactoriesUnlockData.h"
#include "game/Scripts/Configs/UpgradesData.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/UI/UpgradeItem.h"
#include "tests/game/content/LevelStandIns.h"

namespace towntest {

// One star for each threshold reached, the threshold itself included: level 9 gives 0, level 30
// gives 2 and level 100 gives 5.
int32_t StarsAt(int32_t level) {
    int32_t stars = 0;
    for (int32_t threshold : {10, 25, 50, 75, 100}) {
        stars += level >= threshold ? 1 : 0;
    }
    return stars;
}

namespace {
// Looks at direct children only and returns the first match, or null when there is none.
engine::GameObject* ChildNamed(engine::GameObject& parent, const std::string& name) {
    engine::Transform& transform = parent.transform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        engine::GameObject& child = transform.GetChild(i).gameObject();
        if (child.Name() == name) {
            return &child;
        }
    }
    return nullptr;
}
} // namespace

CityTown::CityTown(testsupport::SceneHarness& harness) : _harness(harness) {}

// The component types and the content root have to be in place before the scene is opened, because
// opening it reads the file and creates the components.
bool CityTown::Open() {
    RegisterMissingLevelTypes(_harness.Registry());
    _harness.SetContentRoot(TownContent(_scratch.Path() / "content"));
    return _harness.OpenScene("City");
}

// Looks the container up anew on each call, so no pointer is kept from a town that has been
// closed. Throws when the Level object, its context or the container is absent, which gives a test
// a clear message instead of a null access.
engine::di::Container& CityTown::Container() const {
    engine::GameObject* level = _harness.Find("Level");
    engine::di::SceneContext* context = level ? level->GetComponent<engine::di::SceneContext>() : nullptr;
    if (context == nullptr || context->GetContainer() == nullptr) {
        throw std::runtime_error("the town has no container");
    }
    return *context->GetContainer();
}

int64_t CityTown::Coins() const {
    return Resolve<CoinsController>().Coins().Value();
}

int64_t CityTown::Population() const {
    return Resolve<PopulationController>().Population().Value();
}

// Keeps the manager's order and count: a plot that no longer exists stays in the list as null, and
// callers have to allow for it.
std::vector<ConstructionObject*> CityTown::Plots() const {
    std::vector<ConstructionObject*> plots;
    for (const auto& plot : Resolve<ConstructionsManager>().Objects()) {
        plots.push_back(plot.getOrNull());
    }
    return plots;
}

// Whatever is neither wood nor rock ends up at the metal factory, FactoryType::None included, so
// pass one of the three real kinds.
Factory& CityTown::FactoryOf(FactoryType type) const {
    const char* name = type == FactoryType::Wood   ? "WoodFactory"
                       : type == FactoryType::Rock ? "RockFactory"
                                                   : "MetalFactory";
    engine::GameObject* object = _harness.Find(std::string("Town/Factories/") + name);
    if (object == nullptr || object->GetComponent<Factory>() == nullptr) {
        throw std::runtime_error(std::string("no factory ") + name);
    }
    return *object->GetComponent<Factory>();
}

int32_t CityTown::BuiltPlots() const {
    const auto plots = Plots();
    return static_cast<int32_t>(
        std::count_if(plots.begin(), plots.end(), [](auto* p) { return p && p->IsBuilt(); }));
}

// Adds the levels of all plots, so two plots at level 1 and one at level 3 give 5. A null plot
// adds 0.
int32_t CityTown::LevelSum() const {
    int32_t sum = 0;
    for (auto* plot : Plots()) {
        sum += plot ? plot->Level() : 0;
    }
    return sum;
}

// The clock runs on between calls, so Play(10) twice covers 20 seconds and the recorded times
// count from the first call.
void TownPlayer::Play(double seconds) {
    const double end = _clock + seconds;
    while (_clock < end) {
        // An interval of 0 or less means a player who never acts. The next decision is counted
        // from this one: made at 4.0 with an interval of 2, it is due at the first frame that
        // starts at 6.0 or later.
        if (_interval > 0.0 && _clock >= _nextDecision) {
            Decide();
            _nextDecision = _clock + _interval;
        }
        _harness.Frames(1);
        _clock += _harness.Step();
        // Runs after the clock has moved, so a stage is dated to the end of the frame in which it
        // was seen.
        Note();
    }
}

// Areas come first, so that a factory just unlocked can get its truck and be bought for in the
// same decision. Trucks are offered again after each purchase, because a new level may bring a
// star and with it another truck.
void TownPlayer::Decide() {
    UnlockAreas();
    TakeOfferedTrucks();
    while (BuyCheapest()) {
        TakeOfferedTrucks();
    }
}

// As the area's unlock button does.
void TownPlayer::UnlockAreas() {
    auto& progression = _town.Resolve<ProgressionController>();
    const auto& thresholds = _town.Resolve<FactoriesUnlockData>();
    const int64_t population = _town.Population();
    auto unlock = [&](FactoryType type, int64_t threshold, float questValue) {
        if (!progression.HasFactoryType(type) && population >= threshold) {
            // The signal carries 2 for rock and 3 for metal, which adds up to the 5 that
            // WalkQuests allows for unlock quests.
            _town.Resolve<engine::di::SignalBus>().Fire(QuestProgress{questValue, QuestType::UnlockFactory});
            progression.RegisterType(type);
        }
    };
    unlock(FactoryType::Rock, thresholds.UnlockRock(), 2.0f);
    // Metal waits for rock. The check is made after the attempt above, so one call can open both
    // areas when the population passes both thresholds.
    if (progression.HasFactoryType(FactoryType::Rock)) {
        unlock(FactoryType::Metal, thresholds.UnlockMetal(), 3.0f);
    }
}

// As a factory panel's add-truck button does, while it shows.
void TownPlayer::TakeOfferedTrucks() {
    auto& progression = _town.Resolve<ProgressionController>();
    auto& levels = _town.Resolve<FactoryController>();
    for (FactoryType type : {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal}) {
        if (!progression.HasFactoryType(type)) {
            continue;
        }
        Factory& factory = _town.FactoryOf(type);
        // Allows one truck plus one for each star: level 30 has 2 stars, so trucks are taken while
        // the factory has 2 or fewer, up to 3. A call takes at most one per factory.
        if (factory.TrucksCount() <= StarsAt(levels.GetCurrentLevel(type))) {
            factory.TakeTruckFromPool();
        }
    }
}

// Buys the one cheapest thing on offer and returns whether it bought anything, which is what ends
// the loop in Decide. At equal prices a factory level wins over a shop line, and wood over rock
// over metal, since a later offer must be strictly cheaper to replace the best one.
bool TownPlayer::BuyCheapest() {
    auto& progression = _town.Resolve<ProgressionController>();
    auto& levels = _town.Resolve<FactoryController>();
    auto& coins = _town.Resolve<CoinsController>();
    int64_t best = std::numeric_limits<int64_t>::max();
    FactoryType bestFactory = FactoryType::None;
    UpgradeItem* bestUpgrade = nullptr;
    for (FactoryType type : {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal}) {
        if (progression.HasFactoryType(type) && levels.CanIncreaseLevel(type) &&
            levels.GetPrice(type) < best) {
            best = levels.GetPrice(type);
            bestFactory = type;
        }
    }
    // The shop's lines, by the title each shows.
    for (const UpgradeEntry& row : _town.Resolve<UpgradesData>().Upgrades) {
        if (row.Price >= best || !coins.CanAfford(row.Price)) {
            continue;
        }
        // A row counts only while a line with its title is found in the scene, because the table
        // still lists upgrades that have been sold.
        for (UpgradeItem* item : engine::FindObjectsOfType<UpgradeItem>()) {
            engine::GameObject* title = ChildNamed(item->gameObject(), "Title");
            if (title && title->GetComponent<engine::ui::Text>()->GetText() == row.Name) {
                best = row.Price;
                bestUpgrade = item;
                // The cheaper shop line replaces the factory choice, so only one of the two stays
                // set.
                bestFactory = FactoryType::None;
            }
        }
    }
    if (bestUpgrade != nullptr) {
        bestUpgrade->OnUpgradeClicked();
        // The line goes at the end of the frame; it is not offered again before then.
        bestUpgrade->gameObject().SetActive(false);
        ++_upgradesBought;
        return true;
    }
    if (bestFactory == FactoryType::None) {
        return false;
    }
    // As the factory panel's level button does.
    levels.IncrementLevel(bestFactory);
    const QuestType quest = bestFactory == FactoryType::Wood   ? QuestType::UpgradeFactoryWood
                            : bestFactory == FactoryType::Rock ? QuestType::UpgradeFactoryRock
                                                               : QuestType::UpgradeFactoryMetal;
    // Raising the level and reporting it are separate steps; without the signal the factory quests
    // would not hear of the purchase.
    _town.Resolve<engine::di::SignalBus>().Fire(QuestProgress{1.0f, quest});
    ++_levelsBought;
    return true;
}

// Each time is written once, the first time its condition holds, and left alone afterwards.
void TownPlayer::Note() {
    auto& progression = _town.Resolve<ProgressionController>();
    auto& levels = _town.Resolve<FactoryController>();
    if (!_pace.FirstBuilding && _town.BuiltPlots() > 0) {
        _pace.FirstBuilding = _clock;
    }
    if (!_pace.FirstStar) {
        for (FactoryType type : {FactoryType::Wood, FactoryType::Rock, FactoryType::Metal}) {
            if (StarsAt(levels.GetCurrentLevel(type)) > 0) {
                _pace.FirstStar = _clock;
            }
        }
    }
    if (!_pace.RockUnlocked && progression.HasFactoryType(FactoryType::Rock)) {
        _pace.RockUnlocked = _clock;
    }
    if (!_pace.MetalUnlocked && progression.HasFactoryType(FactoryType::Metal)) {
        _pace.MetalUnlocked = _clock;
    }
    if (!_pace.AllMetalPlotsBuilt) {
        const auto plots = _town.Plots();
        // Null plots and other areas pass, so the result rests on the metal plots alone; a town
        // with no metal plots would count as finished at once.
        const bool all = std::all_of(plots.begin(), plots.end(), [](ConstructionObject* plot) {
            return plot == nullptr || plot->Type != FactoryType::Metal || plot->IsBuilt();
        });
        if (all) {
            _pace.AllMetalPlotsBuilt = _clock;
        }
    }
}

} // namespace towntest
