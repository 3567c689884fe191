/*
 * Vector, scalar and quaternion helpers on top of glm. Angles enter and leave in degrees and are
 * radians only inside. Normalize turns vectors too short to have a direction into exact zero, and
 * the rotation builders test for that zero and answer with the identity instead of dividing by a
 * tiny length.
 */
#include "engine/core/Vector.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {
constexpr float NormalizeEpsilon = 1e-5f;
}

float Magnitude(Vector3 v) {
    return std::sqrt(SqrMagnitude(v));
}
float SqrMagnitude(Vector3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

Vector3 Normalize(Vector3 v) {
    float length = Magnitude(v);
    return length > NormalizeEpsilon ? v / length : Vectors::Zero;
}

float Distance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Distance(Vector2 a, Vector2 b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Cross(Vector3 a, Vector3 b) {
    return glm::cross(a, b);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float squared = SqrMagnitude(toTarget);
    // Comparing squares avoids a root when the target is in reach. The sign test is needed because
    // squaring would make a step of -5 look like 5; a negative step moves away from the target.
    if (squared == 0.0f || (maxDistanceDelta >= 0.0f && squared <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    float distance = std::sqrt(squared);
    return current + toTarget / distance * maxDistanceDelta;
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 toTarget = target - current;
    float squared = toTarget.x * toTarget.x + toTarget.y * toTarget.y;
    if (squared == 0.0f || (maxDistanceDelta >= 0.0f && squared <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    float distance = std::sqrt(squared);
    return current + toTarget / distance * maxDistanceDelta;
}

// Steps of 3 from 2 toward 10 give 5, 8, then exactly 10, with no overshoot.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

// A t outside 0 to 1 extrapolates past the ends.
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

// Also works when a is above b: 7.5 between 10 and 0 gives 0.25. Equal ends would divide by zero,
// so they give 0.
float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

float Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos returns NaN.
    float cosine = Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 unit = Normalize(axis);
    if (unit == Vectors::Zero) {
        return QuaternionIdentity();
    }
    return glm::angleAxis(glm::radians(degrees), unit);
}

// Read right to left: the z turn applies first, then x, then y, all about fixed axes.
Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Vectors::Up) * AngleAxis(x, Vectors::Right) * AngleAxis(z, Vectors::Forward);
}

Quaternion Euler(Vector3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = Normalize(from);
    Vector3 b = Normalize(to);
    if (a == Vectors::Zero || b == Vectors::Zero) {
        return QuaternionIdentity();
    }
    float cosine = Clamp(Dot(a, b), -1.0f, 1.0f);
    // For opposite vectors both 1 + cosine and the cross product below approach zero, leaving
    // nothing to normalize.
    if (cosine < -0.999999f) {
        // Opposite: any axis at right angles will do.
        Vector3 axis = Cross(Vectors::Right, a);
        // The first cross product vanishes when a lies along Right, so Up is used instead.
        if (SqrMagnitude(axis) < 1e-6f) {
            axis = Cross(Vectors::Up, a);
        }
        return glm::angleAxis(glm::pi<float>(), Normalize(axis));
    }
    Vector3 axis = Cross(a, b);
    // Normalizing this halves the angle without trigonometry: at 90 degrees, w and the axis part
    // are both 1, and become 0.707 each.
    return glm::normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 z = Normalize(forward);
    if (z == Vectors::Zero) {
        return QuaternionIdentity();
    }
    // up need not be at right angles to forward: x is made perpendicular to both, then y is
    // rebuilt from z and x, so the basis is orthonormal.
    Vector3 x = Cross(up, z);
    if (SqrMagnitude(x) < 1e-12f) {
        // Up is parallel to forward: turn the forward axis onto the direction.
        return FromToRotation(Vectors::Forward, z);
    }
    x = glm::normalize(x);
    Vector3 y = Cross(z, x);
    glm::mat3 basis(x, y, z);
    return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}
Quaternion Inverse(Quaternion q) {
    return glm::inverse(q);
}

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle: 0.707 gives 45 degrees, doubled to 90. Values within rounding of 1 count as
    // no difference.
    float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : glm::degrees(std::acos(dot) * 2.0f);
}

} // namespace engine
