/*
 * Keeps the ids that tutorial steps look up before running and add when they end, together with
 * their JSON form.
 */
#pragma once

#include <string>

#include "engine/core/OrderedSet.h"
#include "engine/json/Node.h"
#include "engine/json/Writer.h"

// The ids of the completed tutorial steps (key "tutorials_progress_save").
class TutorialsProgress {
public:
    engine::OrderedSet<std::string> CompletedTutorials;

    TutorialsProgress() = default;
    explicit TutorialsProgress(engine::OrderedSet<std::string> completedTutorials)
        : CompletedTutorials(std::move(completedTutorials)) {}

    // SaveValue::Of needs this exact name and constness to write a live record.
    void WriteJson(engine::json::Writer& writer) const;
    static TutorialsProgress FromJson(const engine::json::Node& node);
};
