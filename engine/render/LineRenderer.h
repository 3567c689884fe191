#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Registry.h"

namespace engine {

// A polyline drawn through its points with a width running from StartWidth to EndWidth, in the
// colour of its own material instance. Points are world positions unless UseWorldSpace is off,
// in which case they are local to the object.
class LineRenderer : public Component {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other) = default;
    ~LineRenderer() override { Registry<LineRenderer>::Remove(this); }

    // Every line that has woken and still exists, in the order they woke.
    static const std::vector<LineRenderer*>& All() { return Registry<LineRenderer>::All(); }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    float StartWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    float EndWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width; }
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool useWorldSpace) { _useWorldSpace = useWorldSpace; }

    // This renderer's own material instance.
    engine::Material& Material() { return _material; }
    const engine::Material& Material() const { return _material; }

    int32_t PositionCount() const { return static_cast<int32_t>(_positions.size()); }
    // New points start at the origin; negative counts are 0.
    void SetPositionCount(int32_t count);
    // An index outside 0..PositionCount-1 is logged as an error and ignored (GetPosition gives zero).
    void SetPosition(int32_t index, Vector3 position);
    Vector3 GetPosition(int32_t index) const;
    // Replaces every point (and the count).
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& Positions() const { return _positions; }
    // The points in world space, for drawing.
    Vector3 WorldPosition(int32_t index) const;

protected:
    void Awake() override { Registry<LineRenderer>::Add(this); }

private:
    bool _enabled = true;
    float _startWidth = 1.0f;
    float _endWidth = 1.0f;
    bool _useWorldSpace = true;
    engine::Material _material;
    std::vector<Vector3> _positions;
};

} // namespace engine
