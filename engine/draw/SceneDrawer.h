#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/Vector.h"
#include "engine/draw/TextCache.h"
#include "engine/render/Color.h"

namespace engine {
class Camera;
class LineRenderer;
class MeshShape;
class UiParticleEffect;
} // namespace engine

namespace engine::ui {
struct UiElement;
}

namespace engine::draw {

// Draws the open scene into an SDL renderer: the 3-D scene from the main camera in perspective,
// then every canvas on top. Works the same on a window's renderer and on a software renderer into a
// surface (no display needed).
//
// The 3-D scene: every active MeshShape as solid triangles, flat-shaded by the angle between the
// face and the light; every enabled LineRenderer as a band of its width (in world units, thinner
// with distance) in its material's colour. Triangles are clipped against the near plane (and a
// band around the screen), and drawn back to front (painter's algorithm). Flat planes seen from
// above are ground layers: they are drawn before everything else, the lowest first, so objects
// standing on them are never hidden by them. An upright plane (a billboard turned to the camera)
// is seen from both sides.
//
// The canvas: images as quads in their colour (a filled image only over its fill amount), labels
// with DejaVu Sans, buttons and toggles tinted while pressed, hovered or not interactable, group
// alpha multiplied in (a graphic at alpha 0 is not drawn), UI particle bursts over the rest.
//
// The target's output size is the picture's size; the front-end keeps Screen at that size.
// Steady frames allocate nothing of their own: the buffers keep their capacity and labels are cached.
// Opaque triangles are drawn without blending; SDL's software renderer still allocates a scratch
// copy of each translucent one.
class SceneDrawer {
public:
    // The clear colour when there is no camera.
    static constexpr Color NoCameraBackground{0.12f, 0.12f, 0.14f, 1.0f};
    // Share of a face's colour it keeps when turned away from the light.
    static constexpr float Ambient = 0.5f;
    static constexpr float PressedTint = 0.78f;
    static constexpr float HighlightTint = 0.96f;
    static constexpr float DisabledTint = 0.78f;
    static constexpr float DisabledAlpha = 0.5f;

    // The direction the light travels (unit length): down, slightly from the left and the front.
    static Vector3 LightDirection();
    // The colour of a face with this unit world normal (alpha kept).
    static Color Shade(Color base, Vector3 normal);

    explicit SceneDrawer(SDL_Renderer* renderer);
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Draws one frame (clearing the target first). Does not present.
    void Draw();

    TextCache& Labels() { return _text; }
    // Triangles drawn in the last frame (3-D scene only).
    size_t TriangleCount() const { return _keys.size(); }

private:
    struct Polygon;
    struct SortKey {
        bool Ground;
        float Height; // ground layers: world height
        float Depth;  // distance along the camera's forward axis
        uint32_t First;
        uint32_t Count; // vertices in _staged
    };

    void CollectShape(const MeshShape& shape);
    void CollectLine(const LineRenderer& line);
    void AddPolygon(const Polygon& polygon, SDL_Color color, bool ground, float height);
    void DrawScene();
    void DrawCanvas();
    void DrawImage(const ui::UiElement& element);
    void DrawLabel(const ui::UiElement& element);
    void DrawParticles(const UiParticleEffect& effect);
    SDL_FPoint ToTarget(Vector3 cameraPoint) const;
    SDL_FPoint CanvasToTarget(Vector2 screenPoint) const;
    // Triangles (three vertices each) in order, over what is drawn.
    void DrawTriangles(const SDL_Vertex* vertices, size_t count);
    void FillQuad(const SDL_FPoint (&corners)[4], SDL_Color color);

    SDL_Renderer* _renderer;
    TextCache _text;
    int _width = 1;
    int _height = 1;
    float _canvasScaleX = 1.0f;
    float _canvasScaleY = 1.0f;

    // The camera of this frame.
    const Camera* _camera = nullptr;
    glm::mat4 _worldToCamera{1.0f};
    Vector3 _cameraPosition{0.0f};
    float _tanX = 1.0f;
    float _tanY = 1.0f;
    float _near = 0.3f;
    float _far = 1000.0f;

    std::vector<SDL_Vertex> _staged; // triangles as collected
    std::vector<SortKey> _keys;
    std::vector<SDL_Vertex> _ordered; // back to front
    std::vector<const UiParticleEffect*> _particles;
};

} // namespace engine::draw
