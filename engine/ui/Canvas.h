// Canvas: the root of a piece of UI that is laid out and drawn together. A
// root canvas (one with no canvas above it) covers the screen: its rectangle
// is the screen in canvas units (screen pixels / ScaleFactor) and it places
// its own node. Canvases are drawn after the 3D scene, root canvases in
// ascending sortingOrder (ties in hierarchy order); a nested canvas draws
// with its parent unless it overrides the sorting. Within a canvas, elements
// draw in hierarchy order; elements that share a texture and do not overlap
// something drawn between them are batched into one draw.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace ph {

class Camera;

class Canvas : public Component {
public:
    Canvas();

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // The camera of a ScreenSpaceCamera canvas; null draws it as an overlay.
    Camera* WorldCamera() const { return worldCamera_; }
    void SetWorldCamera(Camera* camera);
    // Distance in front of the camera of a ScreenSpaceCamera canvas's plane.
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);

    // Draw order among root canvases (and nested canvases that override it).
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // A nested canvas with this on sorts by its own order.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    // Screen pixels per canvas unit; a CanvasScaler on the node sets it.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);

    // True when no canvas is above this one.
    bool IsRootCanvas() const;
    // The root canvas this one belongs to (itself when root).
    Canvas& RootCanvas();
    // The camera the canvas is seen through, or null (overlay).
    Camera* EffectiveCamera() const;
    // Screen pixels per canvas unit after the root's scale.
    float PixelsPerUnit() const;

    // Places a root canvas's node over the screen now (the layout rebuild
    // does it every frame).
    void UpdatePlacement();

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Camera* worldCamera_ = nullptr;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
};

}  // namespace ph
