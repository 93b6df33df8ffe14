/*
 * Walks a node along a stored path by turning travelled distance into a progress and that progress
 * into a world position. Both Move overloads go through Begin, which loads the path and resets
 * scale and rotation, then StartLap, which fixes the origin. From there LateUpdate drives StepLap,
 * which advances the distance and speed and hands the progress to UpdatePathPos. The callback runs
 * inside UpdatePathPos, one update before the lap is marked as over.
 */
#include "game/core/path/PathMove.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/core/path/PathLoader.h"
#include "game/core/path/PathRotation.h"
#include "game/util/Dbg.h"

namespace {
// Shorter than this, a direction is taken as none.
constexpr float TinyLength = 1e-6f;
}  // namespace

// Sets canMove again, so a Move after Stop can run laps. When the path fails to load, the callback
// is already replaced, while pathInfo, the waypoints and the speeds keep their former values.
bool PathMove::Begin(std::function<void()> onEnd, const std::string& pathName, float moveSpeed,
                     float moveAcceleration, bool rotate, bool loopPath) {
    canMove = true;
    onMoveEnd = std::move(onEnd);
    std::shared_ptr<const PathInfo> loaded = PathLoader::Load(pathName);
    if (!loaded) {
        // PathLoader has logged it; whatever ran before stops here.
        lapRunning_ = false;
        return false;
    }
    pathInfo = std::move(loaded);
    waypointDic.clear();
    for (std::size_t i = 0; i < pathInfo->waypoints.size(); ++i)
        waypointDic.emplace(static_cast<std::int32_t>(i), pathInfo->waypoints[i]);
    speed = moveSpeed;
    acceleration = moveAcceleration;
    autoRotate = rotate;
    loop = loopPath;
    distanceRate = 1;
    quaternion = ph::IdentityQuat();
    return true;
}

void PathMove::Move(std::function<void()> onEnd, const ph::Vec3& targetPoint,
                    const std::string& pathName, float moveSpeed, float moveAcceleration,
                    bool rotate, bool loopPath) {
    if (!Begin(std::move(onEnd), pathName, moveSpeed, moveAcceleration, rotate, loopPath)) return;
    const ph::Vec3 want = targetPoint - GetNode()->Position();
    const ph::Vec3 designed = pathInfo->targetPoint - pathInfo->waypoints.front().pos;
    const float designedLength = glm::length(designed);
    if (!(designedLength > TinyLength)) {
        // Scaling by the ratio of the lengths would divide by zero and put
        // the node nowhere; the path is followed as stored instead.
        Dbg::LogError("path " + pathName +
                      ": its target point is its start, so it cannot be aimed at a target; "
                      "followed as stored");
    } else {
        const float wantLength = glm::length(want);
        // A path designed 10 units long and aimed at a point 25 away gets 2.5. A target at the
        // node itself gives about 0 and keeps the identity rotation, since a zero vector has no
        // direction.
        distanceRate = wantLength / designedLength;
        if (wantLength > TinyLength)
            quaternion = ShortestRotation(designed / designedLength, want / wantLength);
    }
    StartLap();
}

void PathMove::Move(std::function<void()> onEnd, const std::string& pathName, float moveSpeed,
                    float moveAcceleration, bool rotate, bool loopPath) {
    if (!Begin(std::move(onEnd), pathName, moveSpeed, moveAcceleration, rotate, loopPath)) return;
    StartLap();
}

void PathMove::End() {
    if (onMoveEnd) onMoveEnd();
}

void PathMove::StartLap() {
    if (!canMove) {
        lapRunning_ = false;
        return;
    }
    originPos = GetNode()->Position();
    dist_ = 0;
    lapRunning_ = true;
}

bool PathMove::StepLap(float deltaTime) {
    if (dist_ >= pathInfo->totalDist) return false;
    // The distance uses the speed from before this frame's acceleration: at speed 10, acceleration
    // 2 and 0.5 s it grows by 5, then the speed becomes 11.
    dist_ += deltaTime * speed;
    speed += deltaTime * acceleration;
    UpdatePathPos(dist_ / pathInfo->totalDist);
    return true;
}

void PathMove::LateUpdate() {
    if (!lapRunning_ || !pathInfo) return;
    const float deltaTime = ph::Time::DeltaTime();
    if (StepLap(deltaTime)) return;
    lapRunning_ = false;
    if (!loop) return;
    // The next lap begins where this one ended and takes this frame's step,
    // so a lap of a looping path lasts exactly as long as the first.
    StartLap();
    // A fresh lap refuses its first step only when totalDist is 0 or less, and such a path stops
    // here.
    if (lapRunning_ && !StepLap(deltaTime)) lapRunning_ = false;
}

void PathMove::UpdatePathPos(float progress) {
    if (!pathInfo || waypointDic.empty()) return;
    ph::Node* node = GetNode();
    if (progress <= 0) {
        node->SetPosition(originPos);
        return;
    }
    if (progress >= 1) {
        node->SetPosition(originPos + quaternion * pathInfo->endpoint * distanceRate);
        End();
        return;
    }

    const std::int32_t last = static_cast<std::int32_t>(waypointDic.size()) - 1;
    std::int32_t index = -1;
    // Segments are half open, so two waypoints of equal progress never form one and the division
    // below is not by zero. With progress values 0, 0.4 and 1, a progress of 0.55 picks index 1
    // and gives t = 0.15 / 0.6 = 0.25.
    for (std::int32_t i = 0; i < last; ++i)
        if (waypointDic[i].progress <= progress && progress < waypointDic[i + 1].progress)
            index = i;
    if (index < 0) index = last;

    ph::Vec3 local = waypointDic[index].pos;
    if (index < last) {
        const Waypoint& from = waypointDic[index];
        const Waypoint& to = waypointDic[index + 1];
        const float t =
            glm::clamp((progress - from.progress) / (to.progress - from.progress), 0.0f, 1.0f);
        local = glm::mix(from.pos, to.pos, t);
    }
    const ph::Vec3 next = originPos + quaternion * local * distanceRate;
    if (autoRotate) {
        // Needs the node's old position, so it must come before SetPosition.
        ph::Vec3 direction = next - node->Position();
        direction.z = 0;
        const float length = glm::length(direction);
        if (length > TinyLength)
            node->SetRotation(
                ShortestRotation(ph::Vec3(1, 0, 0), direction / length, ph::Vec3(0, 0, 1)));
    }
    node->SetPosition(next);
}
