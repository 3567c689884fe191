#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/SignalBus.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/UiParticleEffect.h"
#include "engine/scenefile/FieldVisitor.h"
#include "game/Scripts/Configs/FactoryType.h"
#include "game/Scripts/Configs/TrucksData.h"
#include "game/Scripts/Configs/UpgradesData.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/PathMover.h"
#include "game/Scripts/Core/Upgrade.h"

class ConstructionObject;

// One delivery vehicle of a factory. A trip: wait until available, mark the kind as on its way at
// the construction, load at the factory when empty, drive there, hand the load over, unload and
// drive back, then hand itself to the factory's callback.
class Truck : public engine::Component {
public:
    using FinishedCallback = std::function<void(Truck&)>;

    // The trip's loading and unloading waits, in seconds of scaled time.
    static constexpr double LoadingTime = 0.5;
    static constexpr double UnloadingTime = 2.0;

    // The bought set and the upgrades configuration give a truck that wakes late the upgrades
    // announced before it existed.
    void Construct(engine::di::SignalBus& signalBus, TrucksData& trucksData,
                   Marrowick::Stonequay::Core::LevelManager& levelManager, UpgradesData& upgradesData);

    // Starts one trip; detach the task. The trip ends early, without calling back, when the truck
    // goes away or its scene unloads; when the factory or the construction goes away it ends and
    // calls back.
    [[nodiscard]] engine::async::Task<void> Launch(engine::Ref<ConstructionObject> target,
                                                   engine::Ref<engine::Transform> factory,
                                                   FinishedCallback onFinished, FactoryType factoryType);
    // Back to idle and empty (no cargo shown); clears the kind's on-the-way bit at the construction.
    void ResetTruck();
    void CancelMovement();
    void SetAvailable() { _available = true; }
    bool Available() const { return _available; }
    void PlayShowAnimation();

    ConstructionObject* CurrentTarget() const;
    FactoryType AssignedFactoryType() const { return _assignedFactoryType; }
    bool IsActive() const { return _isActive; }
    bool HasResource() const { return _hasResource; }
    int32_t Capacity() const { return _capacity; }

    // Authored settings.
    void SetPathMover(engine::Ref<PathMover> pathMover) { _pathMover = std::move(pathMover); }
    void SetAnimator(engine::Ref<engine::Animator> animator) { _animator = std::move(animator); }
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::async::Task<void> Walk(engine::Ref<engine::Transform> target, engine::CancellationToken token);
    void Finish(const FinishedCallback& onFinished, const engine::CancellationToken& life);
    void ShowResources(FactoryType type);
    void HideResources();
    void PlayResourcesAnim(FactoryType type);
    void ApplyUpgrade(const Upgrade& upgrade);
    bool IsAvailable() const { return _available; }
    void SetMove(bool move);

    engine::Ref<PathMover> _pathMover;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::UiParticleEffect> _woodAnim;
    engine::Ref<engine::UiParticleEffect> _rockAnim;
    engine::Ref<engine::UiParticleEffect> _metalAnim;
    engine::Ref<engine::GameObject> _woodResources;
    engine::Ref<engine::GameObject> _rockResources;
    engine::Ref<engine::GameObject> _metalResources;
    bool _available = false;
    engine::Ref<engine::LineRenderer> _routeLine;
    engine::Ref<ConstructionObject> _currentTarget;
    std::unique_ptr<engine::CancellationTokenSource> _cancellationTokenSource =
        std::make_unique<engine::CancellationTokenSource>();
    FactoryType _assignedFactoryType = FactoryType::None;
    bool _isActive = false;
    bool _hasResource = false;
    int32_t _capacity = 3;
    // Nothing reads it: the speed comes from the trucks data and the mover.
    [[maybe_unused]] int32_t _speedMultiplier = 3;
    engine::di::SignalBus* _signalBus = nullptr;
    TrucksData* _trucksData = nullptr;
    Marrowick::Stonequay::Core::LevelManager* _levelManager = nullptr;
    UpgradesData* _upgradesData = nullptr;
    engine::di::SignalHandle _upgradeSubscription;
};
