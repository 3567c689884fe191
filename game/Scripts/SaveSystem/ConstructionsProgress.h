#pragma once

#include <cstdint>

#include "engine/core/OrderedMap.h"
#include "engine/json/Node.h"
#include "engine/json/Writer.h"

namespace Marrowick::Stonequay::SaveSystem {

// Each construction's level by its id (key "constructions_progress_save").
class ConstructionsProgress {
public:
    engine::OrderedMap<int32_t, int32_t> ConstructionsLevels;

    explicit ConstructionsProgress(engine::OrderedMap<int32_t, int32_t> constructionsLevels)
        : ConstructionsLevels(std::move(constructionsLevels)) {}

    void WriteJson(engine::json::Writer& writer) const;
    // A missing or null dictionary reads as empty.
    static ConstructionsProgress FromJson(const engine::json::Node& node);
};

} // namespace Marrowick::Stonequay::SaveSystem
