/*
 * Turns the canvas hierarchies into one flat list of elements, in two stages. MakeTrees flattens
 * the objects under each root canvas into _nodes, with their groups and graphics in _parts, and
 * Build reuses those arrays until a version counter moves. Build then sorts the enabled canvases,
 * and LayOut walks each one's node range, handing size, pivot, matrix and group state from parent
 * to child through _frames. HitTest reads the finished list backwards. All of this state is
 * static, so the returned references name one shared list that the next Build or Clear rewrites.
 */
#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {

// Read right to left: a point is scaled, then rotated, then moved, so an object's own scale does
// not stretch its LocalPosition.
glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(glm::mat4(1.0f), t.LocalScale());
}

// Drops z and w without dividing by w, which is exact only for affine matrices, where w stays 1.
Vector2 Project(const glm::mat4& matrix, float x, float y) {
    glm::vec4 p = matrix * glm::vec4(x, y, 0.0f, 1.0f);
    return Vector2(p.x, p.y);
}

// Positive when p lies left of the line from a to b, negative on the right, 0 on it: a (0,0), b
// (10,0), p (5,2) gives 20.
float Cross(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside a convex quad (either winding), edges included.
bool InsideQuad(const std::array<Vector2, 4>& q, Vector2 p) {
    // A point inside is on the same side of all four edges, so mixed signs mean outside. A zero
    // sets neither flag, which is how the edges count as inside.
    bool anyNegative = false;
    bool anyPositive = false;
    for (size_t i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        anyNegative = anyNegative || c < 0.0f;
        anyPositive = anyPositive || c > 0.0f;
    }
    // When all four corners coincide, each cross product is 0 for any p and the sign test alone
    // would accept every point; requiring a triangle with some area prevents that.
    bool degenerate = Cross(q[0], q[1], q[2]) == 0.0f && Cross(q[0], q[2], q[3]) == 0.0f;
    return !degenerate && !(anyNegative && anyPositive);
}

} // namespace

// _frames is left alone: it is scratch space that LayOut writes before it reads. Resetting
// _treesMade makes the next Build walk the hierarchy again instead of using the dropped arrays.
void CanvasLayout::Clear() {
    _elements.clear();
    _canvases.clear();
    _trees.clear();
    _nodes.clear();
    _parts.clear();
    _outerGroups.clear();
    _treesMade = false;
    _drawn = false;
}

bool CanvasLayout::TreesStand() {
    return _treesMade && _treesUi == UiComponent::Version() &&
           _treesHierarchy == Transform::HierarchyVersion();
}

// Depth first, so a node's descendants take the indexes right after its own and a parent's index
// is below its children's. With root R, children A and B, and C under A, the order is R 0, A 1, C
// 2, B 3, and A's SubtreeEnd is 3.
void CanvasLayout::AddNode(const Transform& t, uint32_t parent) {
    const auto index = static_cast<uint32_t>(_nodes.size());
    Node node;
    node.Object = &t;
    node.Parent = parent;
    node.FirstPart = static_cast<uint32_t>(_parts.size());
    // The Transform always comes first and is never a UI component.
    const auto& components = t.gameObject().Components();
    for (size_t i = 1; i < components.size(); ++i) {
        if (components[i]->IsRemoved()) {
            continue;
        }
        auto* ui = dynamic_cast<UiComponent*>(components[i].get());
        if (ui == nullptr) {
            // The first control in component order wins; later ones on the same object are
            // ignored.
            if (node.Control == nullptr) {
                node.Control = dynamic_cast<const Selectable*>(components[i].get());
            }
            continue;
        }
        if (ui->UiKind() == UiComponent::Kind::Rect) {
            node.Rect = static_cast<RectTransform*>(ui);
        } else {
            _parts.push_back(ui);
        }
    }
    // Counted before the recursion, which appends the children's parts to the same array.
    node.PartCount = static_cast<uint32_t>(_parts.size()) - node.FirstPart;
    _nodes.push_back(node);
    for (int i = 0; i < t.ChildCount(); ++i) {
        AddNode(t.GetChild(i), index);
    }
    // Written through the index because `node` is only a copy by now, and the recursion may have
    // moved the storage of _nodes.
    _nodes[index].SubtreeEnd = static_cast<uint32_t>(_nodes.size());
}

void CanvasLayout::MakeTrees() {
    _trees.clear();
    _nodes.clear();
    _parts.clear();
    _outerGroups.clear();
    for (Canvas* canvas : Canvas::All()) {
        if (canvas->IsRemoved() || !canvas->IsRoot()) {
            continue;
        }
        CanvasTree tree;
        tree.Owner = canvas;
        tree.Scaler = canvas->gameObject().GetComponent<CanvasScaler>();
        tree.FirstOuterGroup = static_cast<uint32_t>(_outerGroups.size());
        // Starts at the parent, since groups on the canvas's own object are already among its
        // node's parts. LayOut folds the Interactable flag of these outer groups into the root's
        // starting frame.
        for (const Transform* at = canvas->transform().Parent(); at != nullptr; at = at->Parent()) {
            for (const auto& component : at->gameObject().Components()) {
                if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
                    _outerGroups.push_back(group);
                }
            }
        }
        tree.OuterGroupCount = static_cast<uint32_t>(_outerGroups.size()) - tree.FirstOuterGroup;
        tree.FirstNode = static_cast<uint32_t>(_nodes.size());
        AddNode(canvas->transform(), 0);
        tree.EndNode = static_cast<uint32_t>(_nodes.size());
        _trees.push_back(tree);
    }
    // Runs parallel to _nodes and only grows, so going back to smaller trees allocates nothing
    // here. LayOut indexes it without a size check.
    if (_frames.size() < _nodes.size()) {
        _frames.resize(_nodes.size());
    }
    _treesMade = true;
    _treesUi = UiComponent::Version();
    _treesHierarchy = Transform::HierarchyVersion();
}

void CanvasLayout::LayOut(const CanvasTree& tree) {
    Canvas& canvas = *tree.Owner;
    const Transform& root = canvas.transform();
    for (uint32_t i = tree.FirstNode; i < tree.EndNode;) {
        const Node& node = _nodes[i];
        const Transform& t = *node.Object;
        if (!t.gameObject().ActiveInHierarchy()) {
            // Jumps over the whole subtree. The frames skipped keep old values, but only
            // descendants would read them and those are skipped too.
            i = node.SubtreeEnd;
            continue;
        }
        const bool isRoot = i == tree.FirstNode;
        Frame parentFrame;
        if (isRoot) {
            parentFrame.Matrix =
                root.Parent() != nullptr ? root.Parent()->LocalToWorldMatrix() : glm::mat4(1.0f);
            for (uint32_t k = tree.FirstOuterGroup; k < tree.FirstOuterGroup + tree.OuterGroupCount; ++k) {
                const CanvasGroup* group = _outerGroups[k];
                parentFrame.Interactable =
                    parentFrame.Interactable && (group->IsRemoved() || group->Interactable());
            }
        } else {
            parentFrame = _frames[node.Parent];
        }
        Frame& frame = _frames[i];
        frame = parentFrame;
        RectTransform* rect = node.Rect != nullptr && !node.Rect->IsRemoved() ? node.Rect : nullptr;
        size_t graphics = 0;
        for (uint32_t k = node.FirstPart; k < node.FirstPart + node.PartCount; ++k) {
            UiComponent* ui = _parts[k];
            // TreesStand compares only the two counters, so the removed flag is read again here
            // rather than taken from the time of the walk.
            if (ui->IsRemoved()) {
                continue;
            }
            if (ui->UiKind() == UiComponent::Kind::Group) {
                auto* group = static_cast<CanvasGroup*>(ui);
                // Groups are folded in before any element is made, so a group listed after a
                // graphic on the same object still affects it. Alpha 0.5 under a parent's 0.5
                // gives 0.25.
                frame.Alpha *= group->Alpha();
                frame.Blocks = frame.Blocks && group->BlocksRaycasts();
                frame.Interactable = frame.Interactable && group->Interactable();
            } else {
                ++graphics;
            }
        }
        if (rect != nullptr) {
            if (isRoot) {
                frame.Size = canvas.SizeWith(tree.Scaler);
            } else {
                // Runs before LocalMatrix reads the transform below, so anything it changes there
                // counts in this same pass.
                rect->ApplyLayout(parentFrame.Size, parentFrame.Pivot);
                frame.Size = rect->SizeIn(parentFrame.Size);
            }
            frame.Pivot = rect->Pivot();
        } else {
            // Without a live RectTransform the object has no rectangle: its children are laid out
            // against a zero-sized parent, and its own graphics are not listed.
            frame.Size = Vector2(0.0f);
            frame.Pivot = Vector2(0.0f);
        }
        frame.Matrix = parentFrame.Matrix * LocalMatrix(t);

        if (rect != nullptr && graphics > 0) {
            for (uint32_t k = node.FirstPart; k < node.FirstPart + node.PartCount; ++k) {
                UiComponent* ui = _parts[k];
                if (ui->IsRemoved() || ui->UiKind() != UiComponent::Kind::Graphic) {
                    continue;
                }
                UiElement element;
                element.Target = static_cast<Graphic*>(ui);
                element.Owner = &canvas;
                element.LocalToScreen = frame.Matrix;
                // The local origin is the pivot: a width of 200 with pivot 0.25 spans x from -50
                // to 150.
                float x0 = -frame.Pivot.x * frame.Size.x;
                float y0 = -frame.Pivot.y * frame.Size.y;
                float x1 = x0 + frame.Size.x;
                float y1 = y0 + frame.Size.y;
                element.Corners = {Project(frame.Matrix, x0, y0), Project(frame.Matrix, x0, y1),
                                   Project(frame.Matrix, x1, y1), Project(frame.Matrix, x1, y0)};
                element.GroupAlpha = frame.Alpha;
                element.BlocksRaycasts = frame.Blocks;
                element.Control = node.Control;
                element.GroupsInteractable = frame.Interactable;
                _elements.push_back(element);
            }
        }
        ++i;
    }
}

const std::vector<UiElement>& CanvasLayout::Build() {
    _drawn = false;
    _elements.clear();
    _canvases.clear();
    if (!TreesStand()) {
        MakeTrees();
    }
    for (const CanvasTree& tree : _trees) {
        // The enabled state is read on every build and not kept in the tree, so switching a canvas
        // on or off needs no new walk. The pointers stored here point into _trees, so they are
        // taken only after MakeTrees has finished growing it.
        if (tree.Owner->IsActiveAndEnabled()) {
            _canvases.push_back(&tree);
        }
    }
    // Overlay canvases sort after all others whatever their SortingOrder. Equal canvases give
    // false both ways, which the sort below needs to keep their order.
    auto drawsBefore = [](const CanvasTree* a, const CanvasTree* b) {
        bool aOverlay = a->Owner->RenderMode() == RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b->Owner->RenderMode() == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) {
            return !aOverlay;
        }
        return a->Owner->SortingOrder() < b->Owner->SortingOrder();
    };
    // A stable insertion sort: there are a handful of canvases, and std::stable_sort would take a
    // buffer from the heap every frame.
    for (size_t i = 1; i < _canvases.size(); ++i) {
        const CanvasTree* tree = _canvases[i];
        size_t j = i;
        // Stops at the first canvas that is not strictly later: orders 2, 1, 1 become 1, 1, 2 with
        // the two 1s still in their first order.
        for (; j > 0 && drawsBefore(tree, _canvases[j - 1]); --j) {
            _canvases[j] = _canvases[j - 1];
        }
        _canvases[j] = tree;
    }
    for (const CanvasTree* tree : _canvases) {
        if (tree->FirstNode < tree->EndNode && _nodes[tree->FirstNode].Rect != nullptr) {
            // Comes before LayOut, which starts from the canvas's own transform.
            tree->Owner->Place(*_nodes[tree->FirstNode].Rect, tree->Scaler);
        }
        LayOut(*tree);
    }
    return _elements;
}

const std::vector<UiElement>& CanvasLayout::BuildForDrawing() {
    Build();
    // Set after Build, which clears the flag.
    _drawn = true;
    _drawnFrame = Time::FrameCount();
    _drawnWidth = Screen::Width();
    _drawnHeight = Screen::Height();
    return _elements;
}

// A list drawn in frame 10 is reused in frame 11 only, and only by the first call; a second call
// in that frame builds again.
const std::vector<UiElement>& CanvasLayout::ForPointerStep() {
    if (_drawn && Time::FrameCount() == _drawnFrame + 1 && _drawnWidth == Screen::Width() &&
        _drawnHeight == Screen::Height() && TreesStand()) {
        _drawn = false; // this frame's updates may change it: the next pointer step needs a new one
        return _elements;
    }
    return Build();
}

// The test `i-- > 0` compares before it decrements, so an empty list ends at once without the
// unsigned index wrapping. The result points into _elements and is good only until the list is
// next rebuilt or cleared.
const UiElement* CanvasLayout::HitTest(Vector2 screenPoint) {
    for (size_t i = _elements.size(); i-- > 0;) {
        const UiElement& element = _elements[i];
        if (element.BlocksRaycasts && element.Target->RaycastTarget() &&
            InsideQuad(element.Corners, screenPoint)) {
            return &element;
        }
    }
    return nullptr;
}

} // namespace engine::ui
