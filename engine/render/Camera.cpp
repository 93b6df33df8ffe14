/*
 * Converts between world space, view space and screen pixels for an orthographic camera. The pixel
 * rectangle gives the aspect ratio, which together with the half height sets the visible width
 * used by both the projection matrix and the point conversions, so these agree. Enabled cameras
 * are registered with RenderWorld, and Main picks from that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

namespace ph {

void Camera::SetOrthographicSize(float halfHeight) {
    // Kept above zero because WorldToScreenPoint and the projection divide by it.
    orthographicSize_ = std::max(1e-4f, halfHeight);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    near_ = nearClip;
    // Keeps the depth range from being empty or reversed: near 5 with far 2 gives far 5.001.
    far_ = std::max(farClip, nearClip + 1e-3f);
}

Rect Camera::PixelRect() const {
    const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // At least one pixel each way, so Aspect and ScreenToWorldPoint never divide by zero, even
    // with an empty viewport.
    return {viewport_.x * w, viewport_.y * h, std::max(1.0f, viewport_.width * w),
            std::max(1.0f, viewport_.height * h)};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.width / r.height;
}

Mat4 Camera::ViewMatrix() const {
    // The node's frame without scale, inverted: world to camera-local (x
    // right, y up, z forward); then z flips, since GL looks down -z.
    const Node* node = GetNode();
    const Mat4 rotation = glm::mat4_cast(glm::normalize(node->Rotation()));
    Mat4 cameraToWorld = rotation;
    cameraToWorld[3] = Vec4(node->Position(), 1);
    Mat4 flip(1);
    flip[2][2] = -1;
    return flip * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    // Half height 5 on a 1600 by 800 rectangle gives a half width of 10.
    const float h = orthographicSize_, w = h * Aspect();
    return glm::ortho(-w, w, -h, h, near_, far_);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Rect r = PixelRect();
    // Maps pixels to -1..1 across the viewport: x 600 in a rectangle starting at 0 and 800 wide
    // gives 0.5, halfway from the centre to the right edge.
    const float nx = (screen.x - r.x) / r.width * 2.0f - 1.0f;
    const float ny = (screen.y - r.y) / r.height * 2.0f - 1.0f;
    const Node* node = GetNode();
    const float h = orthographicSize_, w = h * Aspect();
    return node->Position() + node->Right() * (nx * w) + node->Up() * (ny * h) +
           node->Forward() * screen.z;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Rect r = PixelRect();
    const Node* node = GetNode();
    const Vec3 d = world - node->Position();
    const float h = orthographicSize_, w = h * Aspect();
    // The inverse of ScreenToWorldPoint: the offset is measured along the camera's axes, then
    // scaled back to pixels. Points outside the view are not clamped.
    const float nx = glm::dot(d, node->Right()) / w;
    const float ny = glm::dot(d, node->Up()) / h;
    return {r.x + (nx + 1.0f) * 0.5f * r.width, r.y + (ny + 1.0f) * 0.5f * r.height,
            glm::dot(d, node->Forward())};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    return {ScreenToWorldPoint({screen.x, screen.y, near_}), glm::normalize(GetNode()->Forward())};
}

Camera* Camera::Main() {
    const auto& cameras = RenderWorld::List<Camera>();
    Camera* best = nullptr;
    for (Camera* c : cameras) {
        // A tagged camera wins at once, whatever its depth. Among untagged ones, equal depths keep
        // the earlier in the list.
        if (c->GetNode()->CompareTag("MainCamera")) return c;
        if (!best || c->depth_ < best->depth_) best = c;
    }
    return best;
}

void Camera::OnEnable() {
    RenderWorld::Add(this);
}
void Camera::OnDisable() {
    RenderWorld::Remove(this);
}

Result<void> Camera::ReadFields(const PrefabFields& fields) {
    // Read into locals first, so a failed read returns with size, clip planes and depth unchanged.
    // The values then pass through the setters, which apply their limits; the clip planes go
    // together because far is limited by near.
    float size = orthographicSize_, nearClip = near_, farClip = far_;
    int depth = depth_;
    if (auto r = fields.Read("orthographicSize", size); !r) return r;
    if (auto r = fields.Read("nearClip", nearClip); !r) return r;
    if (auto r = fields.Read("farClip", farClip); !r) return r;
    if (auto r = fields.Read("depth", depth); !r) return r;
    if (auto r = fields.Read("backgroundColor", background_); !r) return r;
    SetOrthographicSize(size);
    SetClipPlanes(nearClip, farClip);
    depth_ = depth;
    return {};
}

}  // namespace ph
