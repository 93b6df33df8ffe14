/*
 * Converts between screen points and rectangles by crossing a ray with the rectangle's plane. The
 * hit test builds on the local point, which builds on the world point, and a failure at any step
 * is passed up as false. The overloads without a camera look it up through CameraOf and forward to
 * the others.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ph {

namespace {
// Null stands both for no enabled canvas above the node and for a canvas without a camera; both
// are then treated as an overlay.
const Camera* CameraOf(const RectTransform& rect) {
    const Canvas* c = rect.GetCanvas();
    return c ? c->EffectiveCamera() : nullptr;
}
}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              Vec2 screenPoint,
                                                              const Camera* camera,
                                                              Vec3& worldPoint) {
    const Node& node = *rect.GetNode();
    const Vec3 planePoint = node.Position();
    // The plane passes through the node's position and faces along its local z, so a tilted node
    // is hit where it really lies.
    const Vec3 normal = node.TransformDirection({0, 0, 1});
    Ray ray;
    if (camera) {
        ray = camera->ScreenPointToRay(screenPoint);
    } else {
        ray.origin = {screenPoint.x, screenPoint.y, 0};
        // Without a camera world x, y are screen pixels, so the line runs straight along z through
        // the point.
        ray.direction = {0, 0, 1};
    }
    const float along = glm::dot(ray.direction, normal);
    // A ray almost parallel to the plane would divide by nearly zero. The output is left untouched
    // on false.
    if (std::abs(along) < 1e-6f) return false;
    // An overlay's pointer is a line through the screen, not a half line.
    const float t = glm::dot(planePoint - ray.origin, normal) / along;
    // With a camera, a negative distance means the plane is behind the ray's start. Without one, a
    // node at z -5 gives t = -5 and is still a hit.
    if (camera && t < 0) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              Vec2 screenPoint, Vec3& worldPoint) {
    return ScreenPointToWorldPointInRectangle(rect, screenPoint, CameraOf(rect), worldPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vec2 screenPoint,
                                                              const Camera* camera,
                                                              Vec2& localPoint) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    // In the node's own space the plane is z = 0, so dropping z loses nothing but rounding.
    const Vec3 local = rect.GetNode()->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vec2 screenPoint, Vec2& localPoint) {
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, CameraOf(rect), localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // Both sides are measured from the pivot, so the local point can be tested against GetRect
    // directly.
    return rect.GetRect().Contains(local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vec2 screenPoint) {
    return RectangleContainsScreenPoint(rect, screenPoint, CameraOf(rect));
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
    if (!camera) return {world.x, world.y};
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vec2 RectTransformUtility::WorldToScreenPoint(const RectTransform& rect) {
    return WorldToScreenPoint(CameraOf(rect), rect.GetNode()->Position());
}

Vec2 RectTransformUtility::ConvertLocalPoint(const RectTransform& from, Vec2 localPoint,
                                             const RectTransform& to) {
    const Vec3 world = from.GetNode()->TransformPoint({localPoint.x, localPoint.y, 0});
    const Vec2 screen = WorldToScreenPoint(CameraOf(from), world);
    Vec2 out{0, 0};
    // When the target's plane cannot be reached, out keeps its starting (0, 0), and the caller
    // gets that point.
    ScreenPointToLocalPointInRectangle(to, screen, CameraOf(to), out);
    return out;
}

}  // namespace ph
