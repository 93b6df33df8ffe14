// LayoutElement: overrides the sizes a layout group or fitter reads from a
// node (its graphic's preferred size otherwise), or takes the node out of
// its parent's layout group. A negative value leaves that size alone.
#pragma once

#include "engine/core/Component.h"

namespace ph {

class Node;

class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) { ignoreLayout_ = on; }
    float MinWidth() const { return minWidth_; }
    float MinHeight() const { return minHeight_; }
    float PreferredWidth() const { return preferredWidth_; }
    float PreferredHeight() const { return preferredHeight_; }
    float FlexibleWidth() const { return flexibleWidth_; }
    float FlexibleHeight() const { return flexibleHeight_; }
    void SetMinWidth(float v) { minWidth_ = v; }
    void SetMinHeight(float v) { minHeight_ = v; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }

    // What layout reads from a node on one axis: its minimum, preferred and
    // flexible size (a LayoutElement's values over the node's graphic or
    // layout group, which count as 0 min and no flexibility).
    static float MinSize(Node& node, int axis);
    static float PreferredSize(Node& node, int axis);
    static float FlexibleSize(Node& node, int axis);
    // True when the node takes part in its parent's layout group.
    static bool TakesPart(Node& node);

protected:
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

}  // namespace ph
