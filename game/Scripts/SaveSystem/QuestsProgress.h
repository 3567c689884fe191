#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/OrderedMap.h"
#include "engine/core/OrderedSet.h"
#include "engine/json/Node.h"
#include "engine/json/Writer.h"
#include "game/Scripts/Configs/QuestType.h"

namespace Marrowick::Stonequay::SaveSystem {

// The quest state (key "quests_progress_save").
class QuestsProgress {
public:
    using ProgressMap = engine::OrderedMap<QuestType, float>;

    int32_t CurrentChapter = 1;
    int32_t CurrentMilestone = 1;
    // Shared with QuestsController::ProgressByType once the level has started.
    std::shared_ptr<ProgressMap> Progress = std::make_shared<ProgressMap>();
    engine::OrderedSet<int32_t> CompletedQuests;

    QuestsProgress() = default;
    QuestsProgress(std::shared_ptr<ProgressMap> progress, engine::OrderedSet<int32_t> completedQuests,
                   int32_t currentChapter, int32_t currentMilestone)
        : CurrentChapter(currentChapter), CurrentMilestone(currentMilestone), Progress(std::move(progress)),
          CompletedQuests(std::move(completedQuests)) {}

    void WriteJson(engine::json::Writer& writer) const;
    // Members present replace the defaults; missing ones keep them.
    static QuestsProgress FromJson(const engine::json::Node& node);
};

} // namespace Marrowick::Stonequay::SaveSystem
