// RectTransform: the rectangle of a UI node, placed in its parent's
// rectangle by anchors, a pivot and offsets, as UI layout tools do:
//
//   anchorMin/anchorMax  0..1 corners of the parent rectangle the node's
//                        corners are tied to (equal: a point; apart: the
//                        node stretches with the parent)
//   pivot                0..1 point of the node's own rectangle that its
//                        position, rotation and scale are about
//   anchoredPosition     the pivot's place relative to the anchors'
//                        reference point (lerp of the anchors by the pivot)
//   sizeDelta            the size beyond what the anchors span
//   offsetMin/offsetMax  the lower-left and upper-right corners' distance
//                        from their anchors (another view of the two above)
//
// Units are canvas units (screen pixels divided by the canvas scale). The
// node's local position is derived: setting a rectangle value moves the
// node at once, and a node moved by anything else (a tween, SetPosition) has
// its anchoredPosition follow at the next layout rebuild or read. A
// rectangle added to a node that already has a position keeps it there. Parents
// without a rectangle count as an empty rectangle at their origin.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace ph {

class RectTransform : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    // A new node named `name` under `parent` (a scene root when null) with a
    // rectangle; the rectangle is returned, its node is GetNode().
    static RectTransform* Create(std::string name, Node* parent);
    // The node's rectangle, added when it has none.
    static RectTransform& Of(Node& node);

    // --- authored values ---------------------------------------------------
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    // The pivot's place relative to the anchor reference point.
    Vec2 AnchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    // Keeps anchoredPosition, so the rectangle moves around the new pivot.
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    // Lower-left corner minus the lower-left anchor point.
    Vec2 OffsetMin() const;
    // Upper-right corner minus the upper-right anchor point.
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Fills the parent exactly: anchors (0,0)-(1,1), offsets 0.
    void SetFillParent();

    // --- derived -------------------------------------------------------------
    // The rectangle in the node's own space: x, y of its lower-left corner
    // measured from the pivot, and its size.
    Rect GetRect() const;
    Vec2 Size() const;
    // Sets the size on one axis, keeping the anchors (changes sizeDelta).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Corners in the node's own space and in world space, in the order
    // bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;
    // The corners on the screen (pixels, origin bottom-left), through the
    // canvas's camera when it has one.
    std::array<Vec2, 4> GetScreenCorners() const;
    // The axis-aligned bounds of the screen corners.
    Rect ScreenRect() const;
    // The parent's rectangle (its own space), or an empty one.
    Rect ParentRect() const;

    // The canvas this node is drawn by (the nearest ancestor's), or null.
    Canvas* GetCanvas() const;

    // --- layout ---------------------------------------------------------------
    // Asks for a layout rebuild of this node's canvas before it is next drawn
    // or hit-tested. Setting rectangle values asks by itself.
    void MarkLayoutForRebuild();
    // Brings the node's local position in line with its rectangle values
    // (and adopts a position someone else gave the node first).
    void ApplyPosition();

    // True when the node's local position was changed by something other
    // than this rectangle since it last placed the node.
    bool MovedExternally() const;

    // A number that changes whenever a rectangle is made or goes away, so
    // code that keeps a node's rectangle knows when to look it up again.
    static std::uint64_t Generation();

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    friend class Canvas;
    Vec2 AnchorReference(const Rect& parent) const;
    void Adopt() const;
    void Place();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_{0, 0};
    mutable Vec2 lastPlaced_{0, 0};
    mutable bool placed_ = false;
    bool given_ = false;  // values set by code or a prefab before the first placement
    // The parent's rectangle, looked up again when the parent or the set of
    // rectangles changed.
    mutable const Node* parentFor_ = nullptr;
    mutable const RectTransform* parentRect_ = nullptr;
    mutable std::uint64_t parentGeneration_ = 0;
};

}  // namespace ph
