// LayoutGroup: places its node's children (those that take part) in a row
// (HorizontalLayoutGroup) or a column (VerticalLayoutGroup), inside the
// padding, `spacing` apart, aligned by childAlignment. With childControl the
// group also sizes the children on that axis (to their preferred size, or
// stretched to the group with childForceExpand); otherwise it keeps their
// sizes. A group's own preferred size is its children's plus padding and
// spacing, which a ContentSizeFitter on the same node can use.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace ph {

class LayoutGroup : public Component {
public:
    // The axis children are laid along: 0 a row, 1 a column.
    explicit LayoutGroup(int axis);

    const Padding& GetPadding() const { return padding_; }
    void SetPadding(const Padding& padding);
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor anchor);
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildControl(bool width, bool height);
    bool ChildForceExpandWidth() const { return expandWidth_; }
    bool ChildForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpand(bool width, bool height);
    int LayoutAxis() const { return axis_; }

    // The group's minimum and preferred size on `axis` from its children.
    float MinSize(int axis);
    float PreferredSize(int axis);
    // Places and sizes the children now.
    void Arrange();

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    float Measure(int axis, bool preferred);

    int axis_;
    Padding padding_;
    float spacing_ = 0;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool controlWidth_ = false, controlHeight_ = false;
    bool expandWidth_ = true, expandHeight_ = true;
};

// Children in a row, left to right.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(0) {}
};

// Children in a column, top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace ph
