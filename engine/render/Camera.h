// Camera: an orthographic view of the scene from its node, looking along the
// node's forward axis (+z) with its up axis (+y) up the screen. Pairheap's
// main camera looks straight down: node rotation LookRotation({0,-1,0},
// {0,0,1}) (Euler 90, 0, 0) puts world +x to the right and +z up the screen.
//
// Screen points are pixels of the drawing surface (Screen), origin at the
// bottom-left corner, y up, as Input reports pointers; z of a screen point is
// the distance in front of the camera along its forward axis.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace ph {

class Camera : public Component {
public:
    // Half the visible height in world units (Unity's orthographicSize).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight);
    // Distances along the forward axis between which things are drawn.
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    void SetClipPlanes(float nearClip, float farClip);
    // What is cleared before this camera draws, and to which colour.
    CameraClear ClearFlags() const { return clear_; }
    void SetClearFlags(CameraClear clear) { clear_ = clear; }
    const Color& BackgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    // Cameras draw in ascending depth; a higher one draws over a lower one.
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }
    // Bit n set: nodes on layer n are drawn. All layers by default.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    // The part of the screen drawn into, 0..1 from the bottom-left.
    const Rect& Viewport() const { return viewport_; }
    void SetViewport(const Rect& normalized) { viewport_ = normalized; }

    // The viewport in screen pixels.
    Rect PixelRect() const;
    // Width over height of the pixel rectangle.
    float Aspect() const;

    // World space to the camera's GL view space (x right, y up, looking down -z).
    Mat4 ViewMatrix() const;
    // View space to clip space.
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // The world point at screen point (x, y) and distance z in front.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // The screen point of a world point; z is its distance in front.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray from the near plane through a screen point, along the view.
    Ray ScreenPointToRay(const Vec2& screen) const;

    // The first live camera tagged "MainCamera", else the live camera of
    // lowest depth, else null.
    static Camera* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    float orthographicSize_ = 5;
    float near_ = 0.3f;
    float far_ = 1000;
    CameraClear clear_ = CameraClear::Color;
    Color background_{0.96f, 0.90f, 0.82f, 1};
    int depth_ = 0;
    std::uint32_t cullingMask_ = 0xffffffffu;
    Rect viewport_{0, 0, 1, 1};
};

}  // namespace ph
