/*
 * Each frame closed jobs are dropped, the truck counter is refreshed and free job slots are filled
 * with constructions drawn at random from unlocked areas. A job is a construction held in
 * _processingObjects while it stays interactable; once it stops being so, its slot is free again
 * in the same frame. The number of slots starts at 1 and changes through upgrade signals.
 * Construct must run before Awake, or the upgrade signal is not subscribed.
 */
#include "game/Scripts/Core/ConstructionsManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

void ConstructionsManager::Construct(ProgressionController& progressionController,
                                     ConstructionsData& constructionsData, engine::di::SignalBus& signalBus) {
    _progressionController = &progressionController;
    _constructionsData = &constructionsData;
    _signalBus = &signalBus;
}

void ConstructionsManager::SetFactories(engine::Ref<Factory> wood, engine::Ref<Factory> metal,
                                        engine::Ref<Factory> rock) {
    _woodFactory = std::move(wood);
    _metalFactory = std::move(metal);
    _rockFactory = std::move(rock);
}

void ConstructionsManager::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_objects", _objects);
    visitor.Field("_woodFactory", _woodFactory);
    visitor.Field("_metalFactory", _metalFactory);
    visitor.Field("_rockFactory", _rockFactory);
    visitor.Field("_trucks", _trucks);
}

void ConstructionsManager::Awake() {
    if (_signalBus != nullptr) {
        _upgradeSubscription = _signalBus->Subscribe<Upgrade>(*this, &ConstructionsManager::ApplyUpgrade);
    }
}

// The handle is cleared after unsubscribing, so a second call does nothing.
void ConstructionsManager::OnDestroy() {
    if (_signalBus != nullptr && _upgradeSubscription.Valid()) {
        _signalBus->Unsubscribe(_upgradeSubscription);
        _upgradeSubscription = {};
    }
}

// With a count of 1, a value of 2.7 gives 3 and a value of -5 gives 0.
void ConstructionsManager::ApplyUpgrade(const Upgrade& upgrade) {
    if (upgrade.Type != UpgradeType::MoreConstructions) {
        return;
    }
    // Truncated toward zero and kept inside int32 (a cast of a huge float is undefined).
    const double sum =
        static_cast<double>(_constructionsCount) + std::trunc(static_cast<double>(upgrade.Value));
    // NaN would pass through the clamp unchanged and reach the cast, so the count is left as it
    // was.
    if (std::isnan(sum)) {
        return;
    }
    _constructionsCount =
        static_cast<int32_t>(std::clamp(sum, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Compares by address; a reference whose object is gone matches nothing.
bool ConstructionsManager::IsProcessing(const ConstructionObject& construction) const {
    return std::any_of(_processingObjects.begin(), _processingObjects.end(),
                       [&construction](const auto& job) { return job.getOrNull() == &construction; });
}

void ConstructionsManager::Update() {
    std::erase_if(_processingObjects, [](const engine::Ref<ConstructionObject>& job) {
        const ConstructionObject* construction = job.getOrNull();
        return construction == nullptr || !construction->Interactable();
    });
    WriteTruckCounter();
    // Leaving here when no slot is free also keeps the unsigned subtraction in OpenNewJobs from
    // wrapping.
    if (static_cast<int64_t>(_processingObjects.size()) >= _constructionsCount) {
        return;
    }
    OpenNewJobs();
}

// A missing factory adds nothing, and one in a locked area reports 0 for both numbers.
void ConstructionsManager::WriteTruckCounter() {
    int32_t free = 0;
    int32_t total = 0;
    for (const auto* factory : {&_woodFactory, &_metalFactory, &_rockFactory}) {
        if (const Factory* live = factory->getOrNull()) {
            free += live->GetFreeTruckCount();
            total += live->GetTruckCount();
        }
    }
    engine::ui::Text* label = _trucks.getOrNull();
    if (label == nullptr) {
        return;
    }
    // An int32 takes at most 11 characters, so two of them and the slash need 23. No terminator is
    // written; the view carries the length.
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + 12, free).ptr;
    *end++ = '/';
    end = std::to_chars(end, buffer + sizeof(buffer), total).ptr;
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    // Same text every frame in steady play: only a change is written.
    if (label->GetText() != text) {
        label->SetText(std::string(text));
    }
}

void ConstructionsManager::OpenNewJobs() {
    if (_progressionController == nullptr) {
        return;
    }
    const FactoryType unlocked = _progressionController->FactoryTypes();
    _candidates.clear();
    for (size_t i = 0; i < _objects.size(); ++i) {
        ConstructionObject* construction = _objects[i].getOrNull();
        if (construction == nullptr || (construction->Type & unlocked) == FactoryType::None ||
            IsProcessing(*construction)) {
            continue;
        }
        _candidates.push_back({construction, i, 0});
    }
    if (_candidates.empty()) {
        return;
    }
    // A construction listed twice counts once, at its first place.
    std::sort(_candidates.begin(), _candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Sorting by address puts duplicates side by side with the lowest list index first, which
        // is the one std::unique keeps.
        return a.Construction != b.Construction ? a.Construction < b.Construction : a.ListIndex < b.ListIndex;
    });
    _candidates.erase(
        std::unique(_candidates.begin(), _candidates.end(),
                    [](const Candidate& a, const Candidate& b) { return a.Construction == b.Construction; }),
        _candidates.end());
    // Addresses differ between runs, so list order is restored before the keys are drawn;
    // otherwise a seeded run could give the same key to another construction.
    std::sort(_candidates.begin(), _candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.ListIndex < b.ListIndex; });

    for (Candidate& candidate : _candidates) {
        candidate.Key = _random.Next();
    }
    // Keys are drawn beforehand because a comparator must answer the same way each time. Equal
    // keys fall back to the lower level, then to the earlier place in the list.
    std::sort(_candidates.begin(), _candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.Key != b.Key) {
            return a.Key < b.Key;
        }
        const int32_t levelA = a.Construction->Level();
        const int32_t levelB = b.Construction->Level();
        return levelA != levelB ? levelA < levelB : a.ListIndex < b.ListIndex;
    });

    // With 3 slots, 1 open job and 5 candidates, the first 2 candidates are opened.
    const auto free = static_cast<size_t>(_constructionsCount) - _processingObjects.size();
    const size_t picks = std::min(free, _candidates.size());
    for (size_t i = 0; i < picks; ++i) {
        ConstructionObject& pick = *_candidates[i].Construction;
        // At or above the cap there is no upgrade left: the job is a repair.
        if (pick.Level() >= _progressionController->MaxLevel()) {
            // Set before SetInteractable, because that call recomputes the needs of the job.
            pick.SetNeedsRepair();
        }
        pick.SetInteractable(true);
        _processingObjects.emplace_back(&pick);
    }
}
