#pragma once

#include <cstdint>
#include <memory>

#include "engine/json/Node.h"

class TrucksData {
public:
    TrucksData() = default;
    TrucksData(int32_t capacity, float speed) : _capacity(capacity), _speed(speed) {}

    // Units one truck carries per trip.
    int32_t Capacity() const { return _capacity; }
    // Base driving speed given to each truck's path mover.
    float Speed() const { return _speed; }

    static std::shared_ptr<TrucksData> FromJson(const engine::json::Node& node);

private:
    int32_t _capacity = 0;
    float _speed = 0.0f;
};
