#pragma once

// Vector and rotation helpers over glm.
//
// Axes are left-handed with y up: x right, y up, z forward. A positive angle about an axis turns
// clockwise when looking along the axis: +90 degrees about +y takes forward (+z) to right (+x).
// Angles in this API are degrees unless a name says otherwise.

#include <cstring>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

namespace Vectors {
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
} // namespace Vectors

inline Quaternion QuaternionIdentity() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// Equal bit for bit (a NaN equals itself, -0 differs from 0): for skipping work whose result
// would be exactly what was there.
template <class T> bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

float Magnitude(Vector3 v);
float SqrMagnitude(Vector3 v);
// Unit vector in v's direction; zero when v's length is 1e-5 or less.
Vector3 Normalize(Vector3 v);
// Straight-line distance, computed in 32-bit floats.
float Distance(Vector3 a, Vector3 b);
float Distance(Vector2 a, Vector2 b);
float Dot(Vector3 a, Vector3 b);
Vector3 Cross(Vector3 a, Vector3 b);
// Moves current toward target by at most maxDistanceDelta, never past it.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
float MoveTowards(float current, float target, float maxDelta);
// Interpolation with t clamped to [0, 1]; the Unclamped forms extrapolate.
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Vector2 Lerp(Vector2 a, Vector2 b, float t);
float Lerp(float a, float b, float t);
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
float InverseLerp(float a, float b, float value);
float Clamp(float value, float min, float max);
float Clamp01(float value);
// Angle between two directions in degrees (0 when either is zero).
float Angle(Vector3 from, Vector3 to);

// Rotation of `degrees` about `axis` (the axis need not be unit length).
Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation by z degrees about z, then x about x, then y about y (the usual Euler order of a y-up engine).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vector3 degrees);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be;
// identity for a zero forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vectors::Up);
// The shortest rotation that takes direction `from` to direction `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion Inverse(Quaternion q);
// Angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);

} // namespace engine
