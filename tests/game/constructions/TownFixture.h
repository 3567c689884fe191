#pragma once

// The small town of tests/fixtures/scenes/ConstructionsTown.json, opened headless: three plots
// (A and B in the wood area, C in the rock area), the three factories with their trucks and spare
// trucks, a short road and a camera. Records what the player would notice, frame by frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/async/Subscription.h"
#include "engine/core/GameObject.h"
#include "engine/di/SignalBus.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/ConstructionObject.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/Truck.h"
#include "tests/game/constructions/TownInstaller.h"
#include "tests/support/SceneHarness.h"

class TownFixture {
public:
    explicit TownFixture(testsupport::SceneHarness& harness);

    // Opens the town with TownInstaller::Config(); before its first frame.
    bool Open();
    // Runs frames, noting each completed-construction sound; stops early once `until` holds.
    // Returns false when it never held.
    bool Frames(int count, const std::function<bool()>& until = {});
    bool Seconds(double seconds, const std::function<bool()>& until = {});

    template <class T> T& Resolve() { return TownInstaller::Container()->Resolve<T>(); }
    engine::di::SignalBus& Bus() { return Resolve<engine::di::SignalBus>(); }
    int64_t Coins() { return Resolve<CoinsController>().Coins().Value(); }
    int64_t Population() { return Resolve<PopulationController>().Population().Value(); }
    ProgressionController& Progression() { return Resolve<ProgressionController>(); }

    ConstructionObject& Plot(const std::string& name);
    Factory& FactoryNamed(const std::string& name);
    Truck& TruckAt(const std::string& path);
    std::vector<Truck*> TrucksOf(const std::string& factory);
    ConstructionsManager& Scheduler();
    std::string Counter();
    // The built model's stage that is on ("L2"), or "" when none is.
    std::string ShownStage(const std::string& plot);

    // "EarnMoney 6", "CompleteBuilding 1", "population +10", "sound" in the order they happened.
    std::vector<std::string> journal;
    int Count(const std::string& line) const;

private:
    void NoteSounds();

    testsupport::SceneHarness& _harness;
    engine::async::Subscription _population;
};
