// ContentSizeFitter: sizes its node's rectangle to its content on each axis:
// the preferred (or minimum) size of its graphic (a text's lines, an image's
// sprite) or of its layout group (the children plus padding and spacing). A
// tip's background grows with its text this way; call
// LayoutRebuilder::ForceRebuildLayoutImmediate to have the size in the same
// frame, before the next rebuild.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace ph {

class ContentSizeFitter : public Component {
public:
    FitMode HorizontalFit() const { return horizontal_; }
    FitMode VerticalFit() const { return vertical_; }
    void SetHorizontalFit(FitMode mode);
    void SetVerticalFit(FitMode mode);

    // Sets the rectangle's size now from the content.
    void Fit();

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace ph
