#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/OrderedMap.h"
#include "engine/json/Node.h"
#include "engine/json/Writer.h"
#include "game/Scripts/Configs/FactoryType.h"

// Factory levels and unlocked areas (key "factory_progress_save").
class FactoryProgress {
public:
    using ProgressMap = engine::OrderedMap<FactoryType, int32_t>;

    // Each kind's row index in its upgrade ladder; shared with FactoryController::CurrentLevels once the
    // level has started.
    std::shared_ptr<ProgressMap> Progress = DefaultProgress();
    // The set of unlocked areas.
    FactoryType LastFactory = FactoryType::Wood;

    FactoryProgress() = default;
    FactoryProgress(std::shared_ptr<ProgressMap> progress, FactoryType lastFactory)
        : Progress(std::move(progress)), LastFactory(lastFactory) {}

    // Wood 0, Rock 0, Metal 0, in that order.
    static std::shared_ptr<ProgressMap> DefaultProgress() {
        return std::make_shared<ProgressMap>(
            ProgressMap{{FactoryType::Wood, 0}, {FactoryType::Rock, 0}, {FactoryType::Metal, 0}});
    }

    void WriteJson(engine::json::Writer& writer) const;
    // A saved Progress is merged into the default: Wood, Rock, Metal stay first and in that order.
    static FactoryProgress FromJson(const engine::json::Node& node);
};
