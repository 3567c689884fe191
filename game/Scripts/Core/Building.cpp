/*
 * Switches the stage objects of a model so that at most one is active. Both show methods call Hide
 * first, settle on a valid index and pass it to ShowStage.
 */
#include "game/Scripts/Core/Building.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

void Building::Hide() {
    for (const auto& stage : _stages) {
        // Empty or destroyed slots are skipped but still count as stages.
        if (engine::GameObject* object = stage.getOrNull()) {
            object->SetActive(false);
        }
    }
}

void Building::ShowBuilding(int32_t level) {
    Hide();
    if (_stages.empty()) {
        engine::Log::Warning("Building " + Name() + " has no stages to show level " + std::to_string(level) +
                             ".");
        return;
    }
    const auto count = static_cast<int32_t>(_stages.size());
    int32_t stage = level;
    // With 3 stages, level 5 becomes stage 3 and index 2, while level 0 becomes stage 1 and index
    // 0.
    if (level > count) {
        engine::Log::Warning("Building " + Name() + " has " + std::to_string(count) + " stages; level " +
                             std::to_string(level) + " shows the last one.");
        stage = count;
    } else if (level < 1) {
        engine::Log::Warning("Building " + Name() + ": level " + std::to_string(level) +
                             " shows the first stage.");
        stage = 1;
    }
    ShowStage(static_cast<size_t>(stage - 1));
}

void Building::ShowRandom() {
    Hide();
    if (_stages.empty()) {
        return;
    }
    // The upper bound is exclusive: 3 stages give index 0, 1 or 2.
    ShowStage(static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(_stages.size()))));
}

// Does no range check of its own; callers must pass an index below _stages.size(). An empty slot
// leaves the building showing nothing.
void Building::ShowStage(size_t index) {
    if (engine::GameObject* object = _stages[index].getOrNull()) {
        object->SetActive(true);
    }
}
