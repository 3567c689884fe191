#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/di/SignalBus.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Configs/ConstructionsData.h"
#include "game/Scripts/Core/ConstructionObject.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/Upgrade.h"

// Decides which constructions are open for work: up to a number of jobs at once, drawn at random
// among the constructions of unlocked areas; one at the building level cap becomes a repair job.
// Also writes the town's free/total truck counter.
class ConstructionsManager : public engine::Component {
public:
    void Construct(ProgressionController& progressionController, ConstructionsData& constructionsData,
                   engine::di::SignalBus& signalBus);

    const std::vector<engine::Ref<ConstructionObject>>& Objects() const { return _objects; }
    // The open jobs, in the order they were opened.
    const std::vector<engine::Ref<ConstructionObject>>& ProcessingObjects() const {
        return _processingObjects;
    }
    int32_t ConstructionsCount() const { return _constructionsCount; }
    void ApplyUpgrade(const Upgrade& upgrade);

    // Authored settings.
    void SetObjects(std::vector<engine::Ref<ConstructionObject>> objects) { _objects = std::move(objects); }
    void SetFactories(engine::Ref<Factory> wood, engine::Ref<Factory> metal, engine::Ref<Factory> rock);
    void SetTrucksLabel(engine::Ref<engine::ui::Text> label) { _trucks = std::move(label); }
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Candidate {
        ConstructionObject* Construction = nullptr;
        size_t ListIndex = 0;
        int32_t Key = 0;
    };

    void WriteTruckCounter();
    void OpenNewJobs();
    bool IsProcessing(const ConstructionObject& construction) const;

    std::vector<engine::Ref<ConstructionObject>> _objects;
    engine::Ref<Factory> _woodFactory;
    engine::Ref<Factory> _metalFactory;
    engine::Ref<Factory> _rockFactory;
    engine::Ref<engine::ui::Text> _trucks;
    std::vector<engine::Ref<ConstructionObject>> _processingObjects;
    ProgressionController* _progressionController = nullptr;
    ConstructionsData* _constructionsData = nullptr;
    int32_t _constructionsCount = 1;
    // Seeded from the run's source, so a seeded run draws the same jobs.
    engine::RandomGenerator _random;
    engine::di::SignalBus* _signalBus = nullptr;
    engine::di::SignalHandle _upgradeSubscription;
    // Reused every draw, so opening jobs allocates nothing once warm.
    std::vector<Candidate> _candidates;
};
