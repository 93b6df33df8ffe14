/*
 * Measures and places a node's children along axis_, with the other axis as the cross axis.
 * Measure only reads: it adds up child sizes for a parent group or fitter that asks how big this
 * node wants to be. Arrange writes: it takes the node's current size, shares out the room and sets
 * each child's rectangle. LayoutRebuilder calls it after placing the group's own rectangle and
 * before visiting the children, so they are placed from the new values.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"

namespace ph {

namespace {
// 0 start, 0.5 middle, 1 end of the free room along `axis` (y measured
// from the top, as children are laid top to bottom).
float AlignmentOn(TextAnchor a, int axis) {
    // Relies on TextAnchor listing its values row by row, three to a row. Value 5 gives 5 % 3 = 2,
    // so 1 across, and 5 / 3 = 1, so 0.5 down.
    const int i = static_cast<int>(a);
    return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}
}  // namespace

LayoutGroup::LayoutGroup(int axis) : axis_(axis) {
    // The work is done when the layout is rebuilt, not in a per-frame update.
    SetReceivesUpdates(false);
}

// Like the setters below, this only stores the value; the children move at the next Arrange.
void LayoutGroup::SetPadding(const Padding& padding) {
    padding_ = padding;
}
void LayoutGroup::SetSpacing(float spacing) {
    spacing_ = spacing;
}
void LayoutGroup::SetChildAlignment(TextAnchor anchor) {
    alignment_ = anchor;
}
void LayoutGroup::SetChildControl(bool width, bool height) {
    controlWidth_ = width;
    controlHeight_ = height;
}
void LayoutGroup::SetChildForceExpand(bool width, bool height) {
    expandWidth_ = width;
    expandHeight_ = height;
}

// Sizes add up along the layout axis, while across it the largest child counts. Children 30 and 40
// wide with spacing 5 and 20 of padding make a row 70 + 5 + 20 = 95 wide, but a column 40 + 20 =
// 60 wide.
float LayoutGroup::Measure(int axis, bool preferred) {
    const bool control = axis == 0 ? controlWidth_ : controlHeight_;
    float along = 0, across = 0;
    int n = 0;
    Node& node = *GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        if (!LayoutElement::TakesPart(child)) continue;
        float size;
        if (control) {
            size = preferred ? LayoutElement::PreferredSize(child, axis)
                             : LayoutElement::MinSize(child, axis);
        } else {
            // A size the group doesn't control is taken as it stands, so minimum and preferred are
            // equal here.
            const RectTransform* rt = child.GetComponent<RectTransform>();
            size = rt ? (axis == 0 ? rt->Size().x : rt->Size().y) : 0;
        }
        along += size;
        across = std::max(across, size);
        ++n;
    }
    const float pad = axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
    // The max keeps a group without children from subtracting one spacing.
    if (axis == axis_) return along + spacing_ * static_cast<float>(std::max(0, n - 1)) + pad;
    return across + pad;
}

float LayoutGroup::MinSize(int axis) {
    return Measure(axis, false);
}

float LayoutGroup::PreferredSize(int axis) {
    return Measure(axis, true);
}

void LayoutGroup::Arrange() {
    RectTransform& self = RectTransform::Of(*GetNode());
    const Vec2 size = self.Size();
    const float innerW = size.x - padding_.left - padding_.right;
    const float innerH = size.y - padding_.top - padding_.bottom;
    Node& node = *GetNode();
    std::vector<RectTransform*> kids;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        if (LayoutElement::TakesPart(child)) kids.push_back(&RectTransform::Of(child));
    }
    // Must come before the spacing sum below, where size() - 1 would wrap round for an empty list.
    if (kids.empty()) return;

    // Sizes along the layout axis, then the room left for alignment or
    // for expanding (shared by flexibility, or equally when forced).
    const int a = axis_, c = 1 - axis_;
    const bool controlA = a == 0 ? controlWidth_ : controlHeight_;
    const bool controlC = c == 0 ? controlWidth_ : controlHeight_;
    const bool expandA = a == 0 ? expandWidth_ : expandHeight_;
    const bool expandC = c == 0 ? expandWidth_ : expandHeight_;
    const float innerA = a == 0 ? innerW : innerH, innerC = c == 0 ? innerW : innerH;
    std::vector<float> along(kids.size()), flex(kids.size());
    float total = spacing_ * static_cast<float>(kids.size() - 1), flexTotal = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Node& child = *kids[i]->GetNode();
        along[i] = controlA ? LayoutElement::PreferredSize(child, a) : kids[i]->Size()[a];
        // Forced expansion gives each controlled child a weight of at least 1; uncontrolled
        // children weigh 0 and keep their size.
        flex[i] =
            controlA ? std::max(LayoutElement::FlexibleSize(child, a), expandA ? 1.0f : 0.0f) : 0;
        total += along[i];
        flexTotal += flex[i];
    }
    float free = innerA - total;
    // Spare room is split by weight. With 300 inside, children 100 and 60 and spacing 20, 120 is
    // free; weights 1 and 2 add 40 and 80, and 140 + 20 + 140 fills the group. Nothing is then
    // left for alignment.
    if (free > 0 && flexTotal > 0) {
        for (std::size_t i = 0; i < kids.size(); ++i) along[i] += free * flex[i] / flexTotal;
        free = 0;
    }
    // When the children are too big, free is negative and they start at the padding edge, running
    // over the far end.
    float pos = std::max(free, 0.0f) * AlignmentOn(alignment_, a);

    for (std::size_t i = 0; i < kids.size(); ++i) {
        RectTransform& rt = *kids[i];
        Node& child = *rt.GetNode();
        float across =
            controlC ? (expandC ? innerC : LayoutElement::PreferredSize(child, c)) : rt.Size()[c];
        // A preferred size is cut to the room inside, and to 0 when the padding takes up
        // everything. An uncontrolled child may stay larger, which makes crossPos negative unless
        // it is aligned to the start.
        if (controlC && !expandC) across = std::min(across, std::max(innerC, 0.0f));
        const float crossPos = (innerC - across) * AlignmentOn(alignment_, c);

        // Children hang from the group's top-left corner.
        Vec2 childSize, offset;
        childSize[a] = along[i];
        childSize[c] = across;
        offset[a] = pos;
        offset[c] = crossPos;
        const Vec2 pivot = rt.Pivot();
        // With both anchors in the top-left corner, the size delta is the child's whole size. The
        // position is that of the pivot, with y pointing up, hence the minus: a child 40 high with
        // pivot 0.5 under 10 of padding gets y = -(10 + 20) = -30.
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetSizeDelta(childSize);
        rt.SetAnchoredPosition({padding_.left + offset.x + childSize.x * pivot.x,
                                -(padding_.top + offset.y + childSize.y * (1 - pivot.y))});
        pos += along[i] + spacing_;
    }
}

void LayoutGroup::OnEnable() {
    RectTransform::Of(*GetNode());
    UiSystem::Instance().AddPart(*this);
}

void LayoutGroup::OnDisable() {
    // Existing may give null, in which case there is no list to leave.
    if (UiSystem* s = UiSystem::Existing()) s->RemovePart(*this);
}

// Stores straight into the members and stops at the first failing read, keeping what was read
// before it.
Result<void> LayoutGroup::ReadFields(const PrefabFields& fields) {
    if (auto r = uifields::ReadPadding(fields, "padding", padding_); !r) return r;
    if (auto r = fields.Read("spacing", spacing_); !r) return r;
    if (auto r =
            uifields::ReadEnum(fields, "childAlignment", uifields::TextAnchorNames(), alignment_);
        !r)
        return r;
    if (auto r = fields.Read("childControlWidth", controlWidth_); !r) return r;
    if (auto r = fields.Read("childControlHeight", controlHeight_); !r) return r;
    if (auto r = fields.Read("childForceExpandWidth", expandWidth_); !r) return r;
    if (auto r = fields.Read("childForceExpandHeight", expandHeight_); !r) return r;
    return {};
}

}  // namespace ph
