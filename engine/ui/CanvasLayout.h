#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Vector.h"

namespace engine {
class Transform;
}

namespace engine::ui {

class Canvas;
class CanvasScaler;
class Graphic;
class CanvasGroup;
class RectTransform;
class Selectable;
class UiComponent;

// One graphic as the screen shows it this frame.
struct UiElement {
    Graphic* Target = nullptr;
    Canvas* Owner = nullptr; // the root canvas it is drawn on
    // Screen pixels (origin bottom-left, y up): bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> Corners{};
    // The graphic's local space (relative to its pivot) to screen pixels.
    glm::mat4 LocalToScreen{1.0f};
    // Product of the CanvasGroup alphas above it (the graphic's own colour alpha not included).
    float GroupAlpha = 1.0f;
    // False when a CanvasGroup above it lets pointers through.
    bool BlocksRaycasts = true;
    // The control on the graphic's object, or nullptr; and whether every CanvasGroup on the object
    // and above it is interactable (the control's own flag not included).
    const Selectable* Control = nullptr;
    bool GroupsInteractable = true;
};

// The layout pass: lays out every active root canvas for the current screen (canvas placement,
// every RectTransform from the top down) and lists the graphics of active objects in drawing
// order: camera canvases, then overlay canvases, each by SortingOrder then waking order, and
// within a canvas parents before children and siblings in order. Later elements are drawn over
// earlier ones; pointers hit them first.
//
// Once per frame: the drawing front-end builds it after the frame's updates (BuildForDrawing), and
// the next frame's pointer step hits that same list, which is what the screen shows
// (ForPointerStep), unless something came, went or moved in the hierarchy since, or the screen
// changed size; without a front-end the pointer step builds it. The walk of each canvas's tree
// (which objects, which UI components on each) is kept between builds and made again only when a
// UI component, canvas, scaler or control is made or destroyed or the hierarchy changes, so a build tests
// no types and allocates nothing in steady state.
class CanvasLayout {
public:
    // Lays out now.
    static const std::vector<UiElement>& Build();
    // Lays out now, for the picture about to be drawn.
    static const std::vector<UiElement>& BuildForDrawing();
    // The list drawn at the end of the previous frame when it still stands, else a new Build.
    static const std::vector<UiElement>& ForPointerStep();
    // The list of the last Build; its pointers are good until the end of the frame it was built in.
    static const std::vector<UiElement>& Elements() { return _elements; }
    // Forgets the list (a scene is going away).
    static void Clear();
    // The topmost raycast-target element of the last Build containing the screen point, or nullptr.
    static const UiElement* HitTest(Vector2 screenPoint);

private:
    // One object of a canvas's tree, in walking order (parents before children).
    struct Node {
        const Transform* Object = nullptr;
        RectTransform* Rect = nullptr;
        const Selectable* Control = nullptr;
        uint32_t Parent = 0;     // index of the parent's node (unused for a canvas's own)
        uint32_t SubtreeEnd = 0; // one past its last descendant's node
        uint32_t FirstPart = 0;  // its groups and graphics in _parts, in component order
        uint32_t PartCount = 0;
    };
    struct CanvasTree {
        Canvas* Owner = nullptr;
        const CanvasScaler* Scaler = nullptr;
        // The CanvasGroups on objects above the canvas's own, in _outerGroups.
        uint32_t FirstOuterGroup = 0;
        uint32_t OuterGroupCount = 0;
        uint32_t FirstNode = 0;
        uint32_t EndNode = 0;
    };
    struct Frame {
        Vector2 Size{0.0f};
        Vector2 Pivot{0.0f};
        glm::mat4 Matrix{1.0f};
        float Alpha = 1.0f;
        bool Blocks = true;
        bool Interactable = true;
    };

    static bool TreesStand();
    static void MakeTrees();
    static void AddNode(const Transform& t, uint32_t parent);
    static void LayOut(const CanvasTree& tree);

    static inline std::vector<UiElement> _elements;
    static inline std::vector<const CanvasTree*> _canvases;
    static inline std::vector<CanvasTree> _trees;
    static inline std::vector<Node> _nodes;
    static inline std::vector<UiComponent*> _parts;
    static inline std::vector<const CanvasGroup*> _outerGroups;
    static inline std::vector<Frame> _frames;
    static inline bool _treesMade = false;
    static inline uint64_t _treesUi = 0;
    static inline uint64_t _treesHierarchy = 0;
    // What the drawn list was made under.
    static inline bool _drawn = false;
    static inline int64_t _drawnFrame = 0;
    static inline int _drawnWidth = 0;
    static inline int _drawnHeight = 0;
};

} // namespace engine::ui
