/*
 * Stores the points of a line and guards access by index. Points are kept exactly as given; only
 * WorldPosition applies the object's transform, at the time of the call, so switching
 * UseWorldSpace reinterprets the stored points without converting them.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int32_t count) {
    // Growing keeps the existing points and shrinking drops those at the end.
    _positions.resize(count > 0 ? static_cast<size_t>(count) : 0, Vector3(0.0f));
}

void LineRenderer::SetPosition(int32_t index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error(Log::Format("LineRenderer.SetPosition: index {0} out of bounds (count {1})", index,
                               PositionCount()));
        return;
    }
    _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int32_t index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Error(Log::Format("LineRenderer.GetPosition: index {0} out of bounds (count {1})", index,
                               PositionCount()));
        return Vector3(0.0f);
    }
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    _positions = positions;
}

Vector3 LineRenderer::WorldPosition(int32_t index) const {
    // A bad index is logged here and continues as a zero point, which is still transformed in
    // local mode.
    Vector3 point = GetPosition(index);
    return _useWorldSpace ? point : transform().TransformPoint(point);
}

} // namespace engine
