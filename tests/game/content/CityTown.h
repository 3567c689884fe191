#pragma once

// The default town (content/scenes/City.json) opened headless through the scene harness, with a
// player who plays it the way the balance assumes (TownPlayer below).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "game/Scripts/Configs/FactoryType.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionObject.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/TempDir.h"

namespace towntest {

class CityTown {
public:
    explicit CityTown(testsupport::SceneHarness& harness);

    // Opens City (composed, woken, initialised; the next frame starts it). False when it failed.
    bool Open();
    engine::di::Container& Container() const;
    template <class T> T& Resolve() const { return Container().Resolve<T>(); }

    int64_t Coins() const;
    int64_t Population() const;
    std::vector<ConstructionObject*> Plots() const;
    Factory& FactoryOf(FactoryType type) const;
    int32_t BuiltPlots() const;
    int32_t LevelSum() const;

private:
    testsupport::SceneHarness& _harness;
    testsupport::TempDir _scratch;
};

// When the town first showed each thing a new player waits for, in seconds of play.
struct Pace {
    std::optional<double> FirstBuilding;
    std::optional<double> FirstStar;
    std::optional<double> RockUnlocked;
    std::optional<double> MetalUnlocked;
    std::optional<double> AllMetalPlotsBuilt;
};

// A player who checks in every `interval` seconds and then: unlocks each area as soon as the
// population allows, takes every free truck a factory panel offers (one per star, while a factory
// has no more trucks than stars), and buys the cheapest affordable thing on offer (a factory level
// of an unlocked area or a shop upgrade) until nothing is affordable. With interval 0 the player
// only watches: the town is left alone.
class TownPlayer {
public:
    TownPlayer(testsupport::SceneHarness& harness, CityTown& town, double interval)
        : _harness(harness), _town(town), _interval(interval) {}

    // Plays for this many seconds of game time.
    void Play(double seconds);
    const Pace& Seen() const { return _pace; }
    double Clock() const { return _clock; }
    int32_t FactoryLevelsBought() const { return _levelsBought; }
    int32_t UpgradesBought() const { return _upgradesBought; }

private:
    void Decide();
    void UnlockAreas();
    void TakeOfferedTrucks();
    bool BuyCheapest();
    void Note();

    testsupport::SceneHarness& _harness;
    CityTown& _town;
    double _interval;
    double _clock = 0.0;
    double _nextDecision = 0.0;
    int32_t _levelsBought = 0;
    int32_t _upgradesBought = 0;
    Pace _pace;
};

// Stars of a factory level: one at each of 10, 25, 50, 75 and 100.
int32_t StarsAt(int32_t level);

} // namespace towntest
