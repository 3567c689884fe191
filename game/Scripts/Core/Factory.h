#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/SignalBus.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Configs/FactoryType.h"
#include "game/Scripts/Core/ConstructionObject.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/Truck.h"

class ConstructionsManager;

// One factory area: its trucks, the queue of free ones and a pool of spare trucks. While its area
// is unlocked it sends its free trucks to open jobs every 0.2 s and whenever a truck comes home.
class Factory : public engine::Component {
public:
    static constexpr const char* TutorialTruckId = "add_first_truck_tutorial";

    void Construct(ConstructionsManager& constructionsManager, ProgressionController& progressionController,
                   engine::di::SignalBus& signalBus, Marrowick::Stonequay::Core::LevelManager& levelManager);

    FactoryType Type() const { return _factoryType; }
    int32_t TrucksCount() const { return static_cast<int32_t>(_trucks.size()); }
    int32_t AvailableTrucksCount() const { return static_cast<int32_t>(_availableTrucks.size()); }
    // The first construction this factory ever sent a truck to; kept for the life of the scene.
    ConstructionObject* FirstBuiltObject() const { return _firstBuiltObject.getOrNull(); }

    // Moves one spare truck, picked at random, into the fleet and the free queue.
    void TakeTruckFromPool();
    // Both 0 while this factory's area is locked.
    int32_t GetFreeTruckCount() const;
    int32_t GetTruckCount() const;
    // Sends free trucks while a job qualifies; stops when a pass sends nothing.
    void TryAutoSendTrucks();
    bool HasFreeTruck() const { return !_availableTrucks.empty(); }
    // Sends the free truck nearest to the target.
    void SendTruckTo(ConstructionObject& target);

    // Authored settings.
    void SetType(FactoryType type) { _factoryType = type; }
    void SetTrucks(std::vector<engine::Ref<Truck>> trucks) { _trucks = std::move(trucks); }
    void SetTruckPool(std::vector<engine::Ref<Truck>> pool) { _truckPool = std::move(pool); }
    void SetCarPlacement(engine::Ref<engine::Transform> placement) { _carPlacement = std::move(placement); }
    const std::vector<engine::Ref<Truck>>& Trucks() const { return _trucks; }
    const std::vector<engine::Ref<Truck>>& TruckPool() const { return _truckPool; }
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Start() override;
    void Update() override;

private:
    ConstructionObject* FindPrioritizedTarget() const;
    // The truck sent, or nullptr when none could go.
    Truck* SendNearestTruck(ConstructionObject& target);
    void OnTruckFinished(Truck& truck);
    void LaunchTruck(Truck& truck, ConstructionObject& target);
    bool IsQueued(const Truck& truck) const;
    // Drops trucks that were destroyed from the fleet, the pool and the free queue.
    void ForgetDestroyedTrucks();
    bool Unlocked() const;

    FactoryType _factoryType = FactoryType::Wood;
    std::vector<engine::Ref<Truck>> _trucks;
    std::vector<engine::Ref<Truck>> _truckPool;
    engine::Ref<engine::LineRenderer> _routeLine;
    float _truckSpeed = 1.0f;
    engine::Ref<engine::Transform> _carPlacement;
    // The free queue: front first. Rebuilt in place when a truck leaves from the middle.
    std::vector<engine::Ref<Truck>> _availableTrucks;
    ConstructionsManager* _constructionsManager = nullptr;
    [[maybe_unused]] std::vector<engine::Material> _materialInstances;
    [[maybe_unused]] engine::Ref<ConstructionObject> _lastHoveredTarget;
    ProgressionController* _progressionController = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    Marrowick::Stonequay::Core::LevelManager* _levelManager = nullptr;
    float _autoAssignCooldown = 0.2f;
    float _autoAssignTimer = 0.0f;
    engine::Ref<ConstructionObject> _firstBuiltObject;
    bool _hasServedConstruction = false;
};
