/*
 * Keeps the applied upgrades as a set of 32-bit integers, so a repeated index is held once, and
 * declares its JSON conversion.
 */
#pragma once

#include <cstdint>

#include "engine/core/OrderedSet.h"
#include "engine/json/Node.h"
#include "engine/json/Writer.h"

namespace Marrowick::Stonequay::SaveSystem {

// The Index of every bought upgrade (key "upgrades_save").
class UpgradesProgress {
public:
    engine::OrderedSet<int32_t> AppliedUpgrades;

    UpgradesProgress() = default;
    explicit UpgradesProgress(engine::OrderedSet<int32_t> progress) : AppliedUpgrades(std::move(progress)) {}

    // Matches the call SaveValue makes through its stored writer function.
    void WriteJson(engine::json::Writer& writer) const;
    static UpgradesProgress FromJson(const engine::json::Node& node);
};

} // namespace Marrowick::Stonequay::SaveSystem
