/*
 * Holds construction rows in the order in which the JSON file lists them.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/json/Node.h"
#include "game/Scripts/Configs/Construction.h"

class ConstructionsData {
public:
    std::vector<Construction> Constructions;

    static std::shared_ptr<ConstructionsData> FromJson(const engine::json::Node& node);
};
