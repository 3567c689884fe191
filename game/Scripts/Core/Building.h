#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"

// The looks of one building model: stage N is level N of a built model, or one variant of a ruin.
// Shows exactly one stage, or none.
class Building : public engine::Component {
public:
    void Hide();
    // Stage `level` (counted from 1). A level past the last stage shows the last one, below 1 the
    // first, each with a warning, so a short model still shows something.
    void ShowBuilding(int32_t level);
    // One stage at random (from the run's seeded source); nothing when there are no stages.
    void ShowRandom();

    const std::vector<engine::Ref<engine::GameObject>>& Stages() const { return _stages; }
    void SetStages(std::vector<engine::Ref<engine::GameObject>> stages) { _stages = std::move(stages); }
    void VisitFields(engine::scenefile::FieldVisitor& visitor) { visitor.Field("_stages", _stages); }

private:
    void ShowStage(size_t index);

    std::vector<engine::Ref<engine::GameObject>> _stages;
};
