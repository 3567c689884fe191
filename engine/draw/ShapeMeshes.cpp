/*
 * Builds the corner lists of four unit shapes and hands them out as read-only spans. The builders
 * for the box, cylinder and sphere work out corner points and pass them through AddOutward, which
 * settles the winding, so they need not care which way round they list them. The plane settles its
 * own winding, because it passes through the origin and has no outward side to test. Triangles
 * keeps the finished lists in function statics, all built on its first call.
 */
#include "engine/draw/ShapeMeshes.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

namespace engine::draw {

namespace {

// Adds a triangle turned so that its winding normal points away from the shape's centre (the
// shapes are convex and centred on the origin).
void AddOutward(std::vector<Vector3>& out, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 normal = glm::cross(b - a, c - a);
    // The cross product is twice the triangle's area long, so this drops slivers where that length
    // is below 1e-6. An exact zero test would not do: at the sphere's lower pole sin(pi) in float
    // is slightly off 0, so the two corners there do not quite coincide.
    if (glm::dot(normal, normal) < 1e-12f) {
        return;
    }
    if (glm::dot(normal, (a + b + c) / 3.0f) < 0.0f) {
        std::swap(b, c);
    }
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// The corners must run round the quad's edge, because it is cut along a-c. Either direction works,
// since each half is turned on its own.
void AddQuad(std::vector<Vector3>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    AddOutward(out, a, b, c);
    AddOutward(out, a, c, d);
}

std::vector<Vector3> MakeBox() {
    std::vector<Vector3> out;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-h, h}) {
            Vector3 corner[4];
            const float u[4] = {-h, h, h, -h};
            const float v[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                Vector3 p(0.0f);
                p[axis] = side;
                // The other two axes follow in cyclic order: for axis 1 and side 0.5, corner 0 is
                // (-0.5, 0.5, -0.5).
                p[(axis + 1) % 3] = u[i];
                p[(axis + 2) % 3] = v[i];
                corner[i] = p;
            }
            AddQuad(out, corner[0], corner[1], corner[2], corner[3]);
        }
    }
    return out;
}

Vector3 OnCircle(int i, int count, float y) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
    return {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)};
}

std::vector<Vector3> MakeCylinder() {
    std::vector<Vector3> out;
    const int n = ShapeMeshes::CylinderSegments;
    const Vector3 top(0.0f, 0.5f, 0.0f);
    const Vector3 bottom(0.0f, -0.5f, 0.0f);
    for (int i = 0; i < n; ++i) {
        Vector3 a0 = OnCircle(i, n, -0.5f), a1 = OnCircle(i + 1, n, -0.5f);
        Vector3 b0 = OnCircle(i, n, 0.5f), b1 = OnCircle(i + 1, n, 0.5f);
        AddQuad(out, a0, a1, b1, b0);
        // Caps: the centre of a cap triangle is off the shape's centre along y, so AddOutward turns
        // it the right way.
        AddOutward(out, top, b0, b1);
        AddOutward(out, bottom, a0, a1);
    }
    return out;
}

// Stack 0 is the top pole (y = 0.5) and stack SphereStacks the bottom one (y = -0.5); slice
// SphereSlices comes back round to slice 0, apart from float rounding.
Vector3 OnSphere(int slice, int stack) {
    const float pi = std::numbers::pi_v<float>;
    const float theta = pi * static_cast<float>(stack) / static_cast<float>(ShapeMeshes::SphereStacks);
    const float phi = 2.0f * pi * static_cast<float>(slice) / static_cast<float>(ShapeMeshes::SphereSlices);
    return 0.5f * Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
}

std::vector<Vector3> MakeSphere() {
    std::vector<Vector3> out;
    for (int stack = 0; stack < ShapeMeshes::SphereStacks; ++stack) {
        for (int slice = 0; slice < ShapeMeshes::SphereSlices; ++slice) {
            Vector3 a = OnSphere(slice, stack), b = OnSphere(slice + 1, stack);
            Vector3 c = OnSphere(slice + 1, stack + 1), d = OnSphere(slice, stack + 1);
            // At the poles two corners meet and one of the two triangles is dropped as empty.
            AddOutward(out, a, b, c);
            AddOutward(out, a, c, d);
        }
    }
    return out;
}

std::vector<Vector3> MakePlane() {
    const float h = 0.5f;
    const Vector3 a(-h, 0.0f, -h), b(-h, 0.0f, h), c(h, 0.0f, h), d(h, 0.0f, -h);
    // Face up: cross(b - a, c - a) must be +y.
    if (glm::cross(b - a, c - a).y > 0.0f) {
        return {a, b, c, a, c, d};
    }
    return {a, c, b, a, d, c};
}

} // namespace

// The spans point into the statics, so callers may keep them while the program runs. A value that
// matches no case gets the box.
std::span<const Vector3> ShapeMeshes::Triangles(ShapeKind shape) {
    static const std::vector<Vector3> box = MakeBox();
    static const std::vector<Vector3> cylinder = MakeCylinder();
    static const std::vector<Vector3> sphere = MakeSphere();
    static const std::vector<Vector3> plane = MakePlane();
    switch (shape) {
    case ShapeKind::Box:
        return box;
    case ShapeKind::Cylinder:
        return cylinder;
    case ShapeKind::Sphere:
        return sphere;
    case ShapeKind::Plane:
        return plane;
    }
    return box;
}

} // namespace engine::draw
