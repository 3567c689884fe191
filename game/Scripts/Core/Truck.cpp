#include "game/Scripts/Core/Truck.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "game/Scripts/Core/ConstructionObject.h"

namespace {
// The whole-number part of an upgrade value, kept inside int32 (a plain cast of a huge float is undefined).
int32_t TruncateToInt32(float value) {
    // NaN has to go first: it fails both range tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(static_cast<double>(value));
    // Compared as double, which holds both int32 limits exactly. So 3e9 becomes the maximum, while
    // 2.9 becomes 2 and -2.9 becomes -2.
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(truncated);
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Two numbers overflow only when they have the same sign, so the sign of b tells which
        // limit was passed.
        return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    }
    return sum;
}

// Thrown for None or for several kinds combined. Inside a trip Launch catches it, finishes the
// truck and then throws it on.
[[noreturn]] void ThrowUnknownKind(FactoryType type) {
    throw std::out_of_range("type: " + std::to_string(static_cast<int32_t>(type)) +
                            " is not a resource kind (Wood, Rock or Metal)");
}
} // namespace

void Truck::Construct(engine::di::SignalBus& signalBus, TrucksData& trucksData,
                      Marrowick::Stonequay::Core::LevelManager& levelManager, UpgradesData& upgradesData) {
    _signalBus = &signalBus;
    _trucksData = &trucksData;
    _levelManager = &levelManager;
    _upgradesData = &upgradesData;
}

void Truck::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_pathMover", _pathMover);
    visitor.Field("_animator", _animator);
    visitor.Field("_woodAnim", _woodAnim);
    visitor.Field("_rockAnim", _rockAnim);
    visitor.Field("_metalAnim", _metalAnim);
    visitor.Field("_woodResources", _woodResources);
    visitor.Field("_rockResources", _rockResources);
    visitor.Field("_metalResources", _metalResources);
    visitor.Field("_available", _available);
}

void Truck::Awake() {
    _routeLine = engine::Ref<engine::LineRenderer>(gameObject().GetComponent<engine::LineRenderer>());
    if (_signalBus != nullptr) {
        _upgradeSubscription = _signalBus->Subscribe<Upgrade>(*this, &Truck::ApplyUpgrade);
    }
    if (_trucksData != nullptr) {
        // The base values must be in place before the bought upgrades are added below, since this
        // assignment would overwrite them.
        _capacity = _trucksData->Capacity();
        if (PathMover* mover = _pathMover.getOrNull()) {
            mover->SetMoveSpeed(_trucksData->Speed());
        }
    }
    // Upgrades bought or restored before this truck existed never reached it as signals.
    const auto& bought = _levelManager ? _levelManager->UpgradesData() : nullptr;
    if (bought && _upgradesData != nullptr) {
        for (const UpgradeEntry& entry : _upgradesData->Upgrades) {
            if (bought->AppliedUpgrades.Contains(entry.Index)) {
                ApplyUpgrade(Upgrade{entry.Value, entry.Type});
            }
        }
    }
}

void Truck::OnDestroy() {
    // A truck gone mid-trip no longer holds its kind's place at the construction.
    if (_currentTarget.alive()) {
        ResetTruck();
    }
    if (_signalBus != nullptr && _upgradeSubscription.Valid()) {
        _signalBus->Unsubscribe(_upgradeSubscription);
        // Clearing the handle makes a second call skip the unsubscribe.
        _upgradeSubscription = {};
    }
}

void Truck::ApplyUpgrade(const Upgrade& upgrade) {
    switch (upgrade.Type) {
    case UpgradeType::TrucksCapacity:
        // Upgrades add up, with fractions dropped from each one: capacity 5 and a value of 2.9
        // give 7.
        _capacity = SaturatingAdd(_capacity, TruncateToInt32(upgrade.Value));
        break;
    case UpgradeType::TrucksSpeed:
        if (PathMover* mover = _pathMover.getOrNull()) {
            // Adds to the multiplier instead of scaling it: two upgrades of 0.5 take 1.0 to 2.0,
            // not to 2.25.
            mover->SetSpeedMultiplier(mover->SpeedMultiplier() + upgrade.Value);
        }
        break;
    default:
        break;
    }
}

ConstructionObject* Truck::CurrentTarget() const {
    return _currentTarget.getOrNull();
}

engine::async::Task<void> Truck::Launch(engine::Ref<ConstructionObject> target,
                                        engine::Ref<engine::Transform> factory, FinishedCallback onFinished,
                                        FactoryType factoryType) {
    // The truck's own life ends every wait: nothing resumes on a freed truck.
    const engine::CancellationToken life = DestroyCancellationToken();
    try {
        co_await engine::async::WaitUntil([this] { return IsAvailable(); }, life);
    } catch (const engine::OperationCanceledException&) {
        // The truck itself is going away, so onFinished is not called.
        co_return;
    }
    // Checked only after the wait, during which either one may have been destroyed. The truck is
    // handed back before anything is registered at the construction.
    if (!target.alive() || !factory.alive()) {
        Finish(onFinished, life);
        co_return;
    }

    _isActive = true;
    _assignedFactoryType = factoryType;
    _currentTarget = target;
    // Each trip gets its own source, so a cancelled earlier trip does not stop this one.
    _cancellationTokenSource = std::make_unique<engine::CancellationTokenSource>();
    // Adds this truck's bit and leaves the kinds brought by other trucks as they are; ResetTruck
    // takes it out again.
    target->SetIncomingFactoryTypes(target->IncomingFactoryTypes() | factoryType);
    target->RegisterTruck(*this);

    // The trip also ends when the construction or the factory goes away.
    const auto ends = engine::CancellationTokenSource::CreateLinked(target->DestroyCancellationToken(),
                                                                    factory->DestroyCancellationToken());
    // The links form a tree: a cancel through CancelMovement, the truck's end, or the end of the
    // construction or factory all reach the one token the trip waits on.
    const auto own = engine::CancellationTokenSource::CreateLinked(_cancellationTokenSource->Token(), life);
    const auto trip = engine::CancellationTokenSource::CreateLinked(own->Token(), ends->Token());
    const engine::CancellationToken token = trip->Token();

    std::exception_ptr error;
    try {
        // Still set when an earlier trip ended between loading and delivery without ResetTruck;
        // the truck then skips the factory and drives straight to the construction.
        if (!_hasResource) {
            co_await Walk(factory, token);
            _hasResource = true;
            SetMove(true);
            ShowResources(factoryType);
            co_await engine::async::Delay(LoadingTime, token);
        }
        co_await Walk(engine::Ref<engine::Transform>(&target->transform()), token);
        // A walk without a path mover returns without looking at the token, so a trip already
        // called off must be stopped here before it delivers.
        token.ThrowIfCancellationRequested();
        target->ApplyResources(_capacity, factoryType);
        // Cleared right after the delivery, so a trip cut short on the way back does not count as
        // loaded.
        _hasResource = false;
        SetMove(false);
        HideResources();
        PlayResourcesAnim(factoryType);
        co_await engine::async::Delay(UnloadingTime, token);
        SetMove(true);
        co_await Walk(factory, token);
        SetMove(false);
    } catch (const engine::OperationCanceledException&) {
        // Called off, or the truck, construction or factory went away.
    } catch (...) {
        error = std::current_exception();
    }
    // Runs after every outcome of the trip, errors included, so a failed trip does not leave the
    // truck active. The error is thrown on only afterwards.
    Finish(onFinished, life);
    if (error) {
        std::rethrow_exception(error);
    }
}

void Truck::Finish(const FinishedCallback& onFinished, const engine::CancellationToken& life) {
    _isActive = false;
    // A truck that is going away (or whose scene is) is handed back to no one: a factory would
    // only launch it again into a wait that fails at once.
    if (onFinished && !life.IsCancellationRequested()) {
        onFinished(*this);
    }
}

engine::async::Task<void> Truck::Walk(engine::Ref<engine::Transform> target,
                                      engine::CancellationToken token) {
    PathMover* mover = _pathMover.getOrNull();
    if (mover == nullptr) {
        engine::Log::Warning("[Truck] " + Name() + " has no path mover; it arrives where it stands.");
        co_return;
    }
    // A walk that finds no path ends at once; the trip goes on as if it had arrived.
    co_await mover->StartMovementAsync(std::move(target), token);
}

void Truck::ResetTruck() {
    if (ConstructionObject* target = _currentTarget.getOrNull()) {
        target->SetIncomingFactoryTypes(target->IncomingFactoryTypes() & ~_assignedFactoryType);
    }
    if (engine::LineRenderer* line = _routeLine.getOrNull()) {
        line->SetPositionCount(0);
    }
    _assignedFactoryType = FactoryType::None;
    _currentTarget = {};
    _isActive = false;
    _hasResource = false;
    // A trip ended early (its construction went away) must not drive home showing a load.
    HideResources();
}

void Truck::CancelMovement() {
    // The trip is cancelled before the reset. ResetTruck replaces neither the source nor its
    // token, so the coroutine still sees the cancel and ends through Finish.
    _cancellationTokenSource->Cancel();
    ResetTruck();
}

void Truck::PlayShowAnimation() {
    if (engine::Animator* animator = _animator.getOrNull()) {
        animator->SetTrigger("Spawn");
    }
}

void Truck::SetMove(bool move) {
    if (engine::Animator* animator = _animator.getOrNull()) {
        animator->SetBool("Move", move);
    }
}

void Truck::ShowResources(FactoryType type) {
    // Hiding all three first leaves at most one cargo model visible, whatever was shown before.
    HideResources();
    engine::Ref<engine::GameObject>* cargo = nullptr;
    switch (type) {
    case FactoryType::Rock:
        cargo = &_rockResources;
        break;
    case FactoryType::Metal:
        cargo = &_metalResources;
        break;
    case FactoryType::Wood:
        cargo = &_woodResources;
        break;
    default:
        ThrowUnknownKind(type);
    }
    if (engine::GameObject* model = cargo->getOrNull()) {
        model->SetActive(true);
    }
}

void Truck::HideResources() {
    for (const auto* cargo : {&_woodResources, &_rockResources, &_metalResources}) {
        if (engine::GameObject* model = cargo->getOrNull()) {
            model->SetActive(false);
        }
    }
}

void Truck::PlayResourcesAnim(FactoryType type) {
    engine::Ref<engine::UiParticleEffect>* effect = nullptr;
    switch (type) {
    case FactoryType::Wood:
        effect = &_woodAnim;
        break;
    case FactoryType::Metal:
        effect = &_metalAnim;
        break;
    case FactoryType::Rock:
        effect = &_rockAnim;
        break;
    default:
        ThrowUnknownKind(type);
    }
    // An effect that is not set is skipped; the delivery itself has already been made by then.
    if (engine::UiParticleEffect* particles = effect->getOrNull()) {
        particles->Play();
    }
}
