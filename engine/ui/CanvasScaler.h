// CanvasScaler: sets its canvas's scale factor from the screen, so a layout
// authored for a reference resolution fits every screen. In
// ScaleWithScreenSize mode the scale is the blend, in log space, of the width
// ratio and the height ratio by matchWidthOrHeight (0 matches width, 1
// height): scale = 2^lerp(log2(W / refW), log2(H / refH), match). The canvas's
// size in units is then the screen divided by it: on a 1080 x 2400 screen a
// 1080 x 1920 reference matched by width is 1080 x 2400 units; on 1536 x 2048
// matched by height it is 1440 x 1920.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace ph {

class CanvasScaler : public Component {
public:
    CanvasScaler();

    ScaleMode UiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode);
    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 resolution);
    float MatchWidthOrHeight() const { return match_; }
    // Clamped to 0..1.
    void SetMatchWidthOrHeight(float match);
    // The factor used by ConstantPixelSize.
    float ScaleFactor() const { return constantScale_; }
    void SetScaleFactor(float factor);

    // The scale for a screen of `width` x `height` pixels.
    float ComputeScale(float width, float height) const;
    // Applies the scale for the current screen to the canvas on this node;
    // the layout rebuild calls it every frame.
    void Apply();
    // The canvas's size in canvas units for the current screen.
    Vec2 UiSize() const;

protected:
    void OnEnable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{1080, 1920};
    float match_ = 0;
    float constantScale_ = 1;
};

}  // namespace ph
