/*
 * Keeps a fleet of trucks and a queue of the free ones, and matches free trucks to constructions
 * that still need this factory's resource. A timer in Update and each truck's return both lead to
 * TryAutoSendTrucks, which picks a target, takes the nearest free truck out of the queue and
 * launches it. When the trip ends, a callback either sends the truck to the same target again or
 * puts it back in the queue. A truck may be in _trucks without being queued, which is how a busy
 * one is told apart.
 */
#include "game/Scripts/Core/Factory.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Vector.h"
#include "game/Scripts/Core/ConstructionsManager.h"

namespace {
// A truck whose destruction has been requested counts as gone even while its object still exists.
bool Gone(const engine::Ref<Truck>& truck) {
    const Truck* alive = truck.getOrNull();
    return alive == nullptr || alive->IsDestroyRequested();
}
} // namespace

void Factory::Construct(ConstructionsManager& constructionsManager,
                        ProgressionController& progressionController, engine::di::SignalBus& signalBus,
                        Marrowick::Stonequay::Core::LevelManager& levelManager) {
    _constructionsManager = &constructionsManager;
    _progressionController = &progressionController;
    _signalBus = &signalBus;
    _levelManager = &levelManager;
}

void Factory::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("FactoryType", _factoryType);
    visitor.Field("_trucks", _trucks);
    visitor.Field("_truckPool", _truckPool);
    visitor.Field("_routeLine", _routeLine);
    visitor.Field("_truckSpeed", _truckSpeed);
    visitor.Field("_carPlacement", _carPlacement);
}

// Without a progression controller the area counts as locked.
bool Factory::Unlocked() const {
    return _progressionController != nullptr && _progressionController->HasFactoryType(_factoryType);
}

// Once the tutorial is completed, a wood factory gets its extra truck back from the pool at each
// start.
void Factory::Start() {
    const auto& tutorials = _levelManager ? _levelManager->TutorialsProgress() : nullptr;
    if (_factoryType == FactoryType::Wood && tutorials &&
        tutorials->CompletedTutorials.Contains(TutorialTruckId)) {
        TakeTruckFromPool();
    }
    // Must come before the loop, which dereferences each truck without a null check.
    ForgetDestroyedTrucks();
    for (const auto& truck : _trucks) {
        // The truck taken from the pool above has already queued itself; without this test it
        // would be queued twice.
        if (!IsQueued(*truck)) {
            _availableTrucks.push_back(truck);
        }
    }
    // The route line starts hidden, with two points in world space.
    if (engine::LineRenderer* line = _routeLine.getOrNull()) {
        line->SetPositionCount(2);
        line->SetUseWorldSpace(true);
        line->SetEnabled(false);
    }
}

void Factory::Update() {
    _autoAssignTimer += engine::Time::DeltaTime();
    if (_autoAssignTimer >= _autoAssignCooldown) {
        // Reset to zero rather than reduced by the cooldown, so a 0.5 s frame gives one pass and
        // not two.
        _autoAssignTimer = 0.0f;
        TryAutoSendTrucks();
    }
}

bool Factory::IsQueued(const Truck& truck) const {
    return std::any_of(_availableTrucks.begin(), _availableTrucks.end(),
                       [&truck](const engine::Ref<Truck>& queued) { return queued.getOrNull() == &truck; });
}

void Factory::ForgetDestroyedTrucks() {
    std::erase_if(_trucks, Gone);
    std::erase_if(_truckPool, Gone);
    std::erase_if(_availableTrucks, Gone);
}

// Does nothing but warn when no live spare truck is left.
void Factory::TakeTruckFromPool() {
    std::erase_if(_truckPool, Gone);
    if (_truckPool.empty()) {
        engine::Log::Warning("Truck pool is empty.");
        return;
    }
    // A generator of its own per pick, seeded from the run's source so a seeded run repeats.
    engine::RandomGenerator random;
    // The bound is the pool's size, so the index falls inside it.
    const auto index = static_cast<size_t>(random.Next(static_cast<int32_t>(_truckPool.size())));
    // Copied before the erase, which shifts the later elements and would leave a reference into
    // the pool pointing at another truck.
    const engine::Ref<Truck> truck = _truckPool[index];
    _truckPool.erase(_truckPool.begin() + static_cast<std::ptrdiff_t>(index));
    // The authored lists may hold the same truck in both the fleet and the pool, so it is added
    // only if absent.
    if (std::none_of(_trucks.begin(), _trucks.end(),
                     [&truck](const auto& owned) { return owned == truck; })) {
        _trucks.push_back(truck);
    }
    if (!IsQueued(*truck)) {
        _availableTrucks.push_back(truck);
    }
    if (engine::Transform* placement = _carPlacement.getOrNull()) {
        truck->transform().SetPosition(placement->Position());
    }
    truck->PlayShowAnimation();
    // Nothing else would ever let a spare truck start its first trip.
    truck->SetAvailable();
}

// Counts the live queue entries instead of using its size, as destroyed trucks stay in the queue
// until the next purge.
int32_t Factory::GetFreeTruckCount() const {
    if (!Unlocked()) {
        return 0;
    }
    return static_cast<int32_t>(std::count_if(_availableTrucks.begin(), _availableTrucks.end(),
                                              [](const engine::Ref<Truck>& truck) { return !Gone(truck); }));
}

int32_t Factory::GetTruckCount() const {
    if (!Unlocked()) {
        return 0;
    }
    return static_cast<int32_t>(std::count_if(_trucks.begin(), _trucks.end(),
                                              [](const engine::Ref<Truck>& truck) { return !Gone(truck); }));
}

// Each send takes one truck out of the queue, and the target is chosen afresh for the next one, so
// one pass can serve several constructions.
void Factory::TryAutoSendTrucks() {
    ForgetDestroyedTrucks();
    while (HasFreeTruck()) {
        ConstructionObject* target = FindPrioritizedTarget();
        if (target == nullptr) {
            return;
        }
        // A pass that sends nothing (the queue holds only trucks that cannot go) ends the loop.
        if (SendNearestTruck(*target) == nullptr) {
            return;
        }
        // Recorded only after a truck has really left, and only once; later targets do not replace
        // it.
        if (!_hasServedConstruction) {
            _hasServedConstruction = true;
            _firstBuiltObject = engine::Ref<ConstructionObject>(target);
        }
    }
}

// A construction that a truck of another kind is already heading for beats any other, whatever the
// distance: one at 50 with a truck on its way wins over one at 10 without. Distance decides only
// within each of the two groups. Constructions already awaiting a truck from this factory are
// skipped.
ConstructionObject* Factory::FindPrioritizedTarget() const {
    if (_constructionsManager == nullptr || _progressionController == nullptr) {
        return nullptr;
    }
    const engine::Vector3 origin = transform().Position();
    const FactoryType unlocked = _progressionController->FactoryTypes();
    ConstructionObject* nearest = nullptr;
    ConstructionObject* nearestPreferred = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    float nearestPreferredDistance = std::numeric_limits<float>::infinity();
    for (const auto& reference : _constructionsManager->Objects()) {
        ConstructionObject* construction = reference.getOrNull();
        if (construction == nullptr || construction->IsDestroyRequested() || !construction->Interactable() ||
            (construction->Type & unlocked) == FactoryType::None ||
            construction->HasIncomingTruckFrom(_factoryType)) {
            continue;
        }
        const ResourceProgress* record = construction->Resources().Find(_factoryType);
        // A need of 5 with 5 delivered is met, and a need of 0 is met from the start.
        if (record == nullptr || record->ResourcesProgress >= record->ResourcesToUpgrade) {
            continue;
        }
        // Strictly nearer only: among equal distances the earlier construction wins.
        const float distance = engine::Distance(origin, construction->transform().Position());
        if (construction->HasAnyIncomingTruck()) {
            // The null test lets the first candidate in even when its distance is not below
            // infinity.
            if (nearestPreferred == nullptr || distance < nearestPreferredDistance) {
                nearestPreferred = construction;
                nearestPreferredDistance = distance;
            }
        } else if (nearest == nullptr || distance < nearestDistance) {
            nearest = construction;
            nearestDistance = distance;
        }
    }
    return nearestPreferred != nullptr ? nearestPreferred : nearest;
}

void Factory::SendTruckTo(ConstructionObject& target) {
    SendNearestTruck(target);
}

// Walks the fleet and not the queue, so among equal distances the truck earlier in the fleet wins,
// however long another has waited. For distances 8, 3 and 3 the second truck goes.
Truck* Factory::SendNearestTruck(ConstructionObject& target) {
    if (_availableTrucks.empty()) {
        return nullptr;
    }
    const engine::Vector3 destination = target.transform().Position();
    Truck* chosen = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& reference : _trucks) {
        Truck* truck = reference.getOrNull();
        if (truck == nullptr || truck->IsDestroyRequested() || truck->IsActive() || !IsQueued(*truck)) {
            continue;
        }
        const float distance = engine::Distance(truck->transform().Position(), destination);
        if (distance < best) {
            chosen = truck;
            best = distance;
        }
    }
    if (chosen == nullptr) {
        return nullptr;
    }
    // Removed before the launch, so that no later pass can pick the truck while it is travelling.
    std::erase_if(_availableTrucks,
                  [chosen](const engine::Ref<Truck>& queued) { return queued.getOrNull() == chosen; });
    chosen->gameObject().SetActive(true);
    LaunchTruck(*chosen, target);
    return chosen;
}

// The callback holds a Ref rather than a bare this, because the factory may be destroyed during
// the trip; the truck is then reset without going back to a queue. The launch is not waited for:
// its end is reported through the callback.
void Factory::LaunchTruck(Truck& truck, ConstructionObject& target) {
    truck
        .Launch(
            engine::Ref<ConstructionObject>(&target), engine::Ref<engine::Transform>(&transform()),
            [factory = engine::Ref<Factory>(this)](Truck& finished) {
                Factory* self = factory.getOrNull();
                if (self == nullptr || self->IsDestroyRequested()) {
                    finished.ResetTruck();
                    return;
                }
                self->OnTruckFinished(finished);
            },
            _factoryType)
        .Forget();
}

// With a need of 10, progress of 4 sends the truck straight out again without passing through the
// queue. Progress of 10 or of 0, or a target that is gone, frees it instead.
void Factory::OnTruckFinished(Truck& truck) {
    ConstructionObject* target = truck.CurrentTarget();
    if (target != nullptr && !target->IsDestroyRequested()) {
        const ResourceProgress* record = target->Resources().Find(_factoryType);
        if (record != nullptr && record->ResourcesProgress > 0 &&
            record->ResourcesProgress < record->ResourcesToUpgrade) {
            LaunchTruck(truck, *target);
            return;
        }
    }
    truck.ResetTruck();
    if (!IsQueued(truck)) {
        _availableTrucks.push_back(engine::Ref<Truck>(&truck));
    }
    // The freed truck can leave again at once rather than wait for the timer.
    TryAutoSendTrucks();
}
