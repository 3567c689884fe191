#include "engine/draw/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/draw/ShapeMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Screen.h"
#include "engine/render/UiParticleEffect.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::draw {

namespace {

// How far past the screen's edges geometry is kept (as a factor of the half view): enough that no
// clipped edge shows, small enough that coordinates stay in the rasteriser's range.
constexpr float GuardBand = 1.5f;
// Cutting a convex polygon by one plane adds at most one corner, so a triangle cut by five planes
// has at most eight.
constexpr size_t MaxPolygon = 3 + 5;
constexpr float MinLineHalfWidth = 0.5f;

// Clamping first keeps the cast within a byte, and rounding picks the nearest step: 0.5 becomes
// 127.5 and then 128, while 1.7 becomes 255.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color color) {
    return SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

} // namespace

// A convex polygon in camera space (at most a triangle cut by five planes).
struct SceneDrawer::Polygon {
    Vector3 Points[MaxPolygon];
    size_t Count = 0;
};

namespace {

// Keeps the part of the polygon where plane(p) >= 0 (Sutherland-Hodgman against one plane).
template <class Plane> void ClipPolygon(Vector3* points, size_t& count, Plane plane) {
    Vector3 out[MaxPolygon];
    size_t kept = 0;
    // Walks the edges a to b, with the last corner joined to the first. Corners on the plane count
    // as inside, and an empty polygon stays empty. The result goes to a separate array because
    // later edges still need the old corners.
    for (size_t i = 0; i < count && kept < MaxPolygon; ++i) {
        const Vector3 a = points[i];
        const Vector3 b = points[(i + 1) % count];
        const float fa = plane(a);
        const float fb = plane(b);
        if (fa >= 0.0f) {
            out[kept++] = a;
        }
        // The edge crosses the plane, so the crossing point is added. With fa = 1 and fb = -3 it
        // lies 1 / 4 of the way from a to b. The signs differ here, so the divisor cannot be zero.
        if ((fa >= 0.0f) != (fb >= 0.0f) && kept < MaxPolygon) {
            out[kept++] = a + (b - a) * (fa / (fa - fb));
        }
    }
    std::copy(out, out + kept, points);
    count = kept;
}

} // namespace

Vector3 SceneDrawer::LightDirection() {
    static const Vector3 direction = glm::normalize(Vector3(0.45f, -1.0f, 0.6f));
    return direction;
}

Color SceneDrawer::Shade(Color base, Vector3 normal) {
    // The light direction is negated to point towards the light. For a face pointing straight up
    // the dot product is 1 / 1.25 = 0.8, which gives an intensity of 0.5 + 0.5 * 0.8 = 0.9. Faces
    // turned away stop at Ambient instead of going darker.
    const float lit = std::max(0.0f, glm::dot(normal, -LightDirection()));
    const float intensity = Ambient + (1.0f - Ambient) * lit;
    return Color(Vector3(base) * intensity, base.a);
}

SceneDrawer::SceneDrawer(SDL_Renderer* renderer) : _renderer(renderer), _text(renderer) {}

// Projects a camera-space point to target pixels. The depth must be above zero, which callers
// ensure by clipping to the near plane first. The y axis flips because the target's rows run
// downwards: ndcY = 1 lands on row 0.
SDL_FPoint SceneDrawer::ToTarget(Vector3 p) const {
    const float ndcX = p.x / (p.z * _tanX);
    const float ndcY = p.y / (p.z * _tanY);
    return SDL_FPoint{(ndcX + 1.0f) * 0.5f * static_cast<float>(_width),
                      (1.0f - ndcY) * 0.5f * static_cast<float>(_height)};
}

// Maps screen points, with y up from the bottom, to target pixels with y down from the top. The
// two scales cover a target whose size differs from Screen.
SDL_FPoint SceneDrawer::CanvasToTarget(Vector2 p) const {
    return SDL_FPoint{p.x * _canvasScaleX, static_cast<float>(_height) - p.y * _canvasScaleY};
}

void SceneDrawer::Draw() {
    if (SDL_GetRendererOutputSize(_renderer, &_width, &_height) != 0 || _width < 1 || _height < 1) {
        // Both sizes stay at least 1, because the aspect ratio divides by the height.
        _width = std::max(_width, 1);
        _height = std::max(_height, 1);
    }
    _canvasScaleX = static_cast<float>(_width) / static_cast<float>(Screen::Width());
    _canvasScaleY = static_cast<float>(_height) / static_cast<float>(Screen::Height());
    _camera = Camera::Main();
    const SDL_Color clear = ToSdl(_camera != nullptr ? _camera->BackgroundColor() : NoCameraBackground);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(_renderer);
    // Geometry without a texture uses the renderer's blend mode, so translucent shapes, faded
    // images and particle squares depend on this being set before they are drawn.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    _staged.clear();
    _keys.clear();
    _particles.clear();
    // Must run before DrawCanvas, which draws the particle effects collected here.
    DrawScene();
    DrawCanvas();
    _text.EndFrame();
}

void SceneDrawer::DrawScene() {
    const bool view = _camera != nullptr;
    if (view) {
        _worldToCamera = _camera->WorldToCameraMatrix();
        _cameraPosition = _camera->transform().Position();
        _tanY = std::tan(glm::radians(_camera->FieldOfView()) * 0.5f);
        _tanX = _tanY * static_cast<float>(_width) / static_cast<float>(_height);
        _near = std::max(_camera->NearClipPlane(), 1e-3f);
        _far = std::max(_camera->FarClipPlane(), _near);
        for (const MeshShape* shape : MeshShape::All()) {
            if (!shape->IsRemoved() && shape->IsActiveAndEnabled()) {
                CollectShape(*shape);
            }
        }
    }
    if (view) {
        for (const LineRenderer* line : LineRenderer::All()) {
            if (!line->IsRemoved() && line->IsActiveAndEnabled() && line->Enabled()) {
                CollectLine(*line);
            }
        }
    }
    for (const UiParticleEffect* effect : UiParticleEffect::All()) {
        if (!effect->IsRemoved() && effect->IsActiveAndEnabled() && effect->IsPlaying()) {
            _particles.push_back(effect);
        }
    }

    // Back to front: ground layers first (lowest first, then farthest first), then the rest by depth.
    // Ties keep the order collected (std::sort, unlike std::stable_sort, needs no buffer each frame).
    std::sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.Ground != b.Ground) {
            return a.Ground;
        }
        if (a.Ground && a.Height != b.Height) {
            return a.Height < b.Height;
        }
        if (a.Depth != b.Depth) {
            return a.Depth > b.Depth;
        }
        return a.First < b.First;
    });
    _ordered.clear();
    for (const SortKey& key : _keys) {
        _ordered.insert(_ordered.end(), _staged.begin() + key.First, _staged.begin() + key.First + key.Count);
    }
    DrawTriangles(_ordered.data(), _ordered.size());
}

void SceneDrawer::DrawTriangles(const SDL_Vertex* vertices, size_t count) {
    // Runs of opaque triangles are drawn without blending: the same pixels, but the software
    // renderer then fills them in place rather than through a blended copy of each triangle.
    const auto opaqueAt = [&](size_t i) {
        return vertices[i].color.a == 255 && vertices[i + 1].color.a == 255 && vertices[i + 2].color.a == 255;
    };
    count -= count % 3;
    size_t first = 0;
    while (first < count) {
        const bool opaque = opaqueAt(first);
        size_t end = first + 3;
        while (end < count && opaqueAt(end) == opaque) {
            end += 3;
        }
        SDL_SetRenderDrawBlendMode(_renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, nullptr, vertices + first, static_cast<int>(end - first), nullptr, 0);
        first = end;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Clips a camera-space polygon, projects it and stages it as triangles under one sort key. The
// caller's polygon is left unchanged.
void SceneDrawer::AddPolygon(const Polygon& source, SDL_Color color, bool ground, float height) {
    Polygon polygon = source;
    const float nearPlane = _near;
    const float tanX = _tanX * GuardBand;
    const float tanY = _tanY * GuardBand;
    ClipPolygon(polygon.Points, polygon.Count, [nearPlane](Vector3 p) { return p.z - nearPlane; });
    // The side planes pass through the camera and widen with depth. With _tanX = 1 the screen's
    // edge at depth 10 is x = 10, and the cut is made at x = 15.
    ClipPolygon(polygon.Points, polygon.Count, [tanX](Vector3 p) { return p.z * tanX + p.x; });
    ClipPolygon(polygon.Points, polygon.Count, [tanX](Vector3 p) { return p.z * tanX - p.x; });
    ClipPolygon(polygon.Points, polygon.Count, [tanY](Vector3 p) { return p.z * tanY + p.y; });
    ClipPolygon(polygon.Points, polygon.Count, [tanY](Vector3 p) { return p.z * tanY - p.y; });
    // Clipping left no area to draw.
    if (polygon.Count < 3) {
        return;
    }
    float depth = 0.0f;
    SDL_FPoint points[MaxPolygon];
    for (size_t i = 0; i < polygon.Count; ++i) {
        // Depth is averaged after clipping, so a large face that reaches behind the camera sorts
        // by the part that remains in view.
        depth += polygon.Points[i].z;
        points[i] = ToTarget(polygon.Points[i]);
    }
    depth /= static_cast<float>(polygon.Count);
    const auto first = static_cast<uint32_t>(_staged.size());
    // A fan from corner 0 covers a convex polygon: five corners give the triangles 0-1-2, 0-2-3
    // and 0-3-4, nine vertices in all.
    for (size_t i = 1; i + 1 < polygon.Count; ++i) {
        for (size_t corner : {size_t{0}, i, i + 1}) {
            _staged.push_back(SDL_Vertex{points[corner], color, SDL_FPoint{0.0f, 0.0f}});
        }
    }
    _keys.push_back(SortKey{ground, height, depth, first, static_cast<uint32_t>(_staged.size()) - first});
}

void SceneDrawer::CollectShape(const MeshShape& shape) {
    // Applied from right to left: the unit mesh is scaled by Size, moved by Center, then placed by
    // the object's transform. Center is therefore not multiplied by Size: a corner at y = 0.5 with
    // Size 2 and Center 1 ends at local y = 2.
    const glm::mat4 model = shape.transform().LocalToWorldMatrix() *
                            glm::translate(glm::mat4(1.0f), shape.Center()) *
                            glm::scale(glm::mat4(1.0f), shape.Size());
    // A mirroring transform turns the winding inside out.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const bool solid = ShapeMeshes::IsSolid(shape.Shape());
    const bool flat = shape.Shape() == ShapeKind::Plane;
    const glm::mat4 toCamera = _worldToCamera * model;
    const Color base = shape.Color();
    if (base.a <= 0.0f) {
        return;
    }
    const std::span<const Vector3> triangles = ShapeMeshes::Triangles(shape.Shape());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vector3 world[3];
        Polygon polygon;
        polygon.Count = 3;
        bool inFront = false;
        bool beforeFar = false;
        for (size_t k = 0; k < 3; ++k) {
            world[k] = Vector3(model * glm::vec4(triangles[i + k], 1.0f));
            polygon.Points[k] = Vector3(toCamera * glm::vec4(triangles[i + k], 1.0f));
            inFront = inFront || polygon.Points[k].z >= _near;
            beforeFar = beforeFar || polygon.Points[k].z <= _far;
        }
        // Drops a triangle that lies wholly before the near plane or wholly beyond the far one.
        // One that crosses the far plane is kept whole, as AddPolygon does not cut there.
        if (!inFront || !beforeFar) {
            continue;
        }
        // The normal is computed from the world corners, not transformed from the mesh, so it
        // stays right under uneven scaling.
        Vector3 normal = glm::cross(world[1] - world[0], world[2] - world[0]);
        const float length = glm::length(normal);
        // Written as a negated comparison so that a NaN length is rejected too, before the
        // division below.
        if (!(length > 1e-12f)) {
            continue; // scaled to nothing
        }
        normal = (mirrored ? -normal : normal) / length;
        const Vector3 centre = (world[0] + world[1] + world[2]) / 3.0f;
        // Compares the normal with the ray from the camera to the face. A face seen exactly
        // edge-on counts as facing away.
        const bool facingAway = glm::dot(normal, centre - _cameraPosition) >= 0.0f;
        if (facingAway) {
            // The back faces of a solid are hidden by its front faces. An open shape is kept, and
            // its normal is turned so that the visible side is the one shaded.
            if (solid) {
                continue;
            }
            normal = -normal;
        }
        // Uses the normal of the visible side, so a plane seen from below is not ground. The limit
        // of 0.98 allows a tilt of about 11 degrees from level.
        const bool ground = flat && normal.y > 0.98f;
        AddPolygon(polygon, ToSdl(Shade(base, normal)), ground, centre.y);
    }
}

void SceneDrawer::CollectLine(const LineRenderer& line) {
    const int32_t count = line.PositionCount();
    const Color color = line.Material().Color();
    if (count < 2 || color.a <= 0.0f) {
        return;
    }
    // The width runs from start to end along the line's length.
    float total = 0.0f;
    // The full length is needed before the first segment, because each width depends on the share
    // of the length already covered.
    for (int32_t i = 1; i < count; ++i) {
        total += glm::distance(line.WorldPosition(i - 1), line.WorldPosition(i));
    }
    const SDL_Color sdlColor = ToSdl(color);
    // At height 800 and _tanY = 1 this is 400 pixels, so one unit at depth 10 covers 40.
    const float pixelsPerUnit = static_cast<float>(_height) * 0.5f / _tanY; // at depth 1
    const float tanX = _tanX * GuardBand;
    const float tanY = _tanY * GuardBand;
    const float nearPlane = _near;
    float along = 0.0f;
    Vector3 previousWorld = line.WorldPosition(0);
    for (int32_t i = 1; i < count; ++i) {
        const Vector3 nextWorld = line.WorldPosition(i);
        const float segment = glm::distance(previousWorld, nextWorld);
        // With segments of length 1 and 3, the first runs from t = 0 to 0.25, so widths 0.4 to 0.8
        // give it 0.4 to 0.5. If all points coincide, the total is zero and the division is
        // avoided.
        const float t0 = total > 0.0f ? along / total : 0.0f;
        const float t1 = total > 0.0f ? (along + segment) / total : 1.0f;
        along += segment;
        Vector3 a = Vector3(_worldToCamera * glm::vec4(previousWorld, 1.0f));
        Vector3 b = Vector3(_worldToCamera * glm::vec4(nextWorld, 1.0f));
        // Moved on before any continue below, so that a skipped segment does not leave the next
        // one with a wrong start.
        previousWorld = nextWorld;
        float w0 = line.StartWidth() + (line.EndWidth() - line.StartWidth()) * t0;
        float w1 = line.StartWidth() + (line.EndWidth() - line.StartWidth()) * t1;

        // Cut the segment to the near plane and the band around the screen (Liang-Barsky).
        float from = 0.0f;
        float to = 1.0f;
        bool visible = true;
        // fa and fb are the ends' distances to a plane, negative outside. The kept range from..to
        // only shrinks: fa = -1 and fb = 3 raise from to 0.25. Two negative ends hide the whole
        // segment.
        auto clip = [&](float fa, float fb) {
            if (fa < 0.0f && fb < 0.0f) {
                visible = false;
            } else if (fa < 0.0f) {
                from = std::max(from, fa / (fa - fb));
            } else if (fb < 0.0f) {
                to = std::min(to, fa / (fa - fb));
            }
        };
        clip(a.z - nearPlane, b.z - nearPlane);
        clip(a.z * tanX + a.x, b.z * tanX + b.x);
        clip(a.z * tanX - a.x, b.z * tanX - b.x);
        clip(a.z * tanY + a.y, b.z * tanY + b.y);
        clip(a.z * tanY - a.y, b.z * tanY - b.y);
        if (!visible || from >= to) {
            continue;
        }
        const Vector3 ca = a + (b - a) * from;
        const Vector3 cb = a + (b - a) * to;
        // The widths are cut at the same parameters as the points, so the band does not change its
        // taper where it is clipped.
        const float wa = w0 + (w1 - w0) * from;
        const float wb = w0 + (w1 - w0) * to;
        w0 = wa;
        w1 = wb;
        const SDL_FPoint pa = ToTarget(ca);
        const SDL_FPoint pb = ToTarget(cb);
        // Half the world width in pixels at this end's depth. The minimum keeps distant or very
        // thin lines about one pixel wide.
        const float ha = std::max(MinLineHalfWidth, 0.5f * w0 * pixelsPerUnit / ca.z);
        const float hb = std::max(MinLineHalfWidth, 0.5f * w1 * pixelsPerUnit / cb.z);
        float dx = pb.x - pa.x;
        float dy = pb.y - pa.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // A segment seen end-on shrinks to a point and has no direction to build a band from.
        if (!(length > 1e-4f)) {
            continue;
        }
        dx /= length;
        dy /= length;
        // (-dy, dx) is the unit direction turned by a right angle; each end moves by its own half
        // width to both sides, which gives the band its taper.
        const SDL_FPoint quad[4] = {{pa.x - dy * ha, pa.y + dx * ha},
                                    {pb.x - dy * hb, pb.y + dx * hb},
                                    {pb.x + dy * hb, pb.y - dx * hb},
                                    {pa.x + dy * ha, pa.y - dx * ha}};
        const auto first = static_cast<uint32_t>(_staged.size());
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            _staged.push_back(SDL_Vertex{quad[corner], sdlColor, SDL_FPoint{0.0f, 0.0f}});
        }
        // A round joint where the next segment starts, so the bends of a polyline close.
        if (i + 1 < count && to >= 1.0f) {
            constexpr int Sides = 8;
            for (int k = 0; k < Sides; ++k) {
                const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / Sides;
                const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k + 1) / Sides;
                _staged.push_back(SDL_Vertex{pb, sdlColor, SDL_FPoint{0.0f, 0.0f}});
                _staged.push_back(SDL_Vertex{SDL_FPoint{pb.x + hb * std::cos(a0), pb.y + hb * std::sin(a0)},
                                             sdlColor, SDL_FPoint{0.0f, 0.0f}});
                _staged.push_back(SDL_Vertex{SDL_FPoint{pb.x + hb * std::cos(a1), pb.y + hb * std::sin(a1)},
                                             sdlColor, SDL_FPoint{0.0f, 0.0f}});
            }
        }
        // Each segment has its own depth, so a long line can pass behind one object and in front
        // of another.
        _keys.push_back(
            SortKey{false, 0.0f, (ca.z + cb.z) * 0.5f, first, static_cast<uint32_t>(_staged.size()) - first});
    }
}

void SceneDrawer::FillQuad(const SDL_FPoint (&corners)[4], SDL_Color color) {
    const SDL_Vertex vertices[6] = {{corners[0], color, {0.0f, 0.0f}}, {corners[1], color, {0.0f, 0.0f}},
                                    {corners[2], color, {0.0f, 0.0f}}, {corners[0], color, {0.0f, 0.0f}},
                                    {corners[2], color, {0.0f, 0.0f}}, {corners[3], color, {0.0f, 0.0f}}};
    DrawTriangles(vertices, 6);
}

void SceneDrawer::DrawCanvas() {
    // A burst on a world object belongs to the world: under every canvas, so an open popup covers it.
    for (const UiParticleEffect* effect : _particles) {
        if (effect->gameObject().GetComponent<ui::RectTransform>() == nullptr) {
            DrawParticles(*effect);
        }
    }
    // Drawn after the frame's updates: the pointer step of the next frame hits what this shows.
    for (const ui::UiElement& element : ui::CanvasLayout::BuildForDrawing()) {
        if (element.Target == nullptr || element.GroupAlpha <= 0.0f) {
            continue;
        }
        switch (element.Target->GraphicLook()) {
        case ui::Graphic::Look::Image:
            DrawImage(element);
            break;
        case ui::Graphic::Look::Text:
            DrawLabel(element);
            break;
        case ui::Graphic::Look::Other:
            break;
        }
    }
    for (const UiParticleEffect* effect : _particles) {
        if (effect->gameObject().GetComponent<ui::RectTransform>() != nullptr) {
            DrawParticles(*effect);
        }
    }
}

namespace {

// A control's colour tint: dimmer while pressed or not interactable, a little while hovered.
Color Tinted(Color color, const ui::UiElement& element) {
    const ui::Selectable* control = element.Control;
    if (control == nullptr || control->IsRemoved()) {
        return color;
    }
    // The order of the tests sets the priority: not interactable wins over pressed, and pressed
    // over highlighted. A control is also dimmed when its groups block interaction, even if it is
    // interactable itself.
    if (!control->Interactable() || !element.GroupsInteractable) {
        return Color(Vector3(color) * SceneDrawer::DisabledTint, color.a * SceneDrawer::DisabledAlpha);
    }
    if (control->IsPressed()) {
        return Color(Vector3(color) * SceneDrawer::PressedTint, color.a);
    }
    if (control->IsHighlighted()) {
        return Color(Vector3(color) * SceneDrawer::HighlightTint, color.a);
    }
    return color;
}

} // namespace

void SceneDrawer::DrawImage(const ui::UiElement& element) {
    const auto& image = static_cast<const ui::Image&>(*element.Target);
    Color color = Tinted(image.Color(), element);
    // Group alpha multiplies what the tint left: an opaque image on a disabled control in a group
    // at 0.5 ends at 0.5 * 0.5 = 0.25.
    color.a *= element.GroupAlpha;
    if (color.a <= 0.0f) {
        return;
    }
    // Corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> c = element.Corners;
    if (image.Type() == ui::Image::ImageType::Filled) {
        const float fill = image.FillAmount();
        if (fill <= 0.0f) {
            return;
        }
        // Moves the two corners opposite the origin along the image's own edges, so rotated images
        // fill correctly too. From x = 100 to 300 with a fill of 0.5, a left origin puts the right
        // side at 200, and a right origin puts the left side there.
        if (image.FillOrigin() == ui::Image::OriginHorizontal::Left) {
            c[3] = c[0] + (c[3] - c[0]) * fill;
            c[2] = c[1] + (c[2] - c[1]) * fill;
        } else {
            c[0] = c[3] + (c[0] - c[3]) * fill;
            c[1] = c[2] + (c[1] - c[2]) * fill;
        }
    }
    const SDL_FPoint corners[4] = {CanvasToTarget(c[0]), CanvasToTarget(c[1]), CanvasToTarget(c[2]),
                                   CanvasToTarget(c[3])};
    FillQuad(corners, ToSdl(color));
}

void SceneDrawer::DrawLabel(const ui::UiElement& element) {
    const auto& text = static_cast<const ui::Text&>(*element.Target);
    Color color = text.Color();
    color.a *= element.GroupAlpha;
    if (color.a <= 0.0f || text.GetText().empty()) {
        return;
    }
    // Finds the upright box around the corners in target pixels. Since y runs down there, top is
    // the smallest y. A rotated label is still drawn upright, placed within this box.
    float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
    for (Vector2 corner : element.Corners) {
        const SDL_FPoint p = CanvasToTarget(corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Canvas units to target pixels along the label's vertical axis.
    const float scale = glm::length(Vector3(element.LocalToScreen[1])) * _canvasScaleY;
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * scale));
    if (pixelSize < 1) {
        return;
    }
    using ui::TextAnchor;
    const TextAnchor anchor = text.Alignment();
    const bool alignLeft = anchor == TextAnchor::UpperLeft || anchor == TextAnchor::MiddleLeft ||
                           anchor == TextAnchor::LowerLeft;
    const bool alignRight = anchor == TextAnchor::UpperRight || anchor == TextAnchor::MiddleRight ||
                            anchor == TextAnchor::LowerRight;
    const bool alignTop = anchor == TextAnchor::UpperLeft || anchor == TextAnchor::UpperCenter ||
                          anchor == TextAnchor::UpperRight;
    const bool alignBottom = anchor == TextAnchor::LowerLeft || anchor == TextAnchor::LowerCenter ||
                             anchor == TextAnchor::LowerRight;
    const TextCache::Align align = alignLeft    ? TextCache::Align::Left
                                   : alignRight ? TextCache::Align::Right
                                                : TextCache::Align::Center;
    const int wrapWidth = std::max(1, static_cast<int>(std::floor(right - left)));
    // The colour is not part of the request; it is applied to the texture below, so a fade or
    // colour change does not alter what is asked for here.
    const TextCache::Label& label = _text.Get(&text, text.GetText(), pixelSize, wrapWidth, align);
    if (label.Texture == nullptr) {
        return;
    }
    const auto w = static_cast<float>(label.Width);
    const auto h = static_cast<float>(label.Height);
    // With left = 100, right = 300 and a text width of 80, centred text starts at 160. Text larger
    // than the box is not cut and extends past it.
    const float x = alignLeft ? left : alignRight ? right - w : (left + right - w) * 0.5f;
    const float y = alignTop ? top : alignBottom ? bottom - h : (top + bottom - h) * 0.5f;
    // Whole-pixel positions and the texture's own size map texels one to one, which keeps the
    // letters sharp.
    const SDL_FRect destination{std::round(x), std::round(y), w, h};
    const SDL_Color sdl = ToSdl(color);
    // Colour and alpha stay set on a texture, so they are set again before each copy.
    SDL_SetTextureColorMod(label.Texture, sdl.r, sdl.g, sdl.b);
    SDL_SetTextureAlphaMod(label.Texture, sdl.a);
    SDL_RenderCopyF(_renderer, label.Texture, nullptr, &destination);
}

// Draws a burst as a ring of squares computed from its age alone, so no state is kept per spark.
void SceneDrawer::DrawParticles(const UiParticleEffect& effect) {
    // The floor avoids a division by zero for an effect without duration.
    const float duration = std::max(effect.Duration(), 1e-3f);
    const auto age = static_cast<float>(Time::UnscaledTimeSinceStart() - effect.LastPlayedAt());
    const float t = std::clamp(age / duration, 0.0f, 1.0f);
    // Where the burst comes from: the element's centre, or the object's place through the camera.
    Vector2 centre;
    float unit = 1.0f;
    if (const auto* rect = effect.gameObject().GetComponent<ui::RectTransform>()) {
        centre = rect->ScreenRect().Center();
    } else if (_camera != nullptr) {
        const Vector3 screen = _camera->WorldToScreenPoint(effect.transform().Position());
        // The place is at or behind the camera, where the projected position has no use.
        if (screen.z <= 0.0f) {
            return;
        }
        centre = Vector2(screen);
    } else {
        return;
    }
    unit = static_cast<float>(Screen::Height()) / 1920.0f;
    constexpr int Sparks = 12;
    // Over the burst the ring grows, the squares shrink and the colour fades out. At a Screen
    // height of 960, unit is 0.5, so the radius goes from 20 to 100 and the half size from 5 to 2.
    const float radius = (40.0f + 160.0f * t) * unit;
    const float half = (10.0f - 6.0f * t) * unit;
    const SDL_Color color = ToSdl(Color(1.0f, 0.85f, 0.3f, 1.0f - t));
    for (int i = 0; i < Sparks; ++i) {
        // Twelve sparks stand 30 degrees apart, starting to the right of the centre.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / Sparks;
        const Vector2 p = centre + radius * Vector2(std::cos(angle), std::sin(angle));
        const SDL_FPoint corners[4] = {
            CanvasToTarget(p + Vector2(-half, -half)), CanvasToTarget(p + Vector2(-half, half)),
            CanvasToTarget(p + Vector2(half, half)), CanvasToTarget(p + Vector2(half, -half))};
        FillQuad(corners, color);
    }
}

} // namespace engine::draw
