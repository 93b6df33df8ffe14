// PathMove: moves its node along a stored path, once per frame in LateUpdate
// (after the frame's other updates) by the scaled frame time, so a paused
// game stops it. A path can be followed as stored, from where the node is,
// or scaled and turned about its start so that its designed target lands on
// a requested world point. Each lap starts where the node is; with `loop` a
// new lap starts as soon as one ends, at the speed reached so far. Speeds
// are in path units: an aimed path scaled by distanceRate goes that much
// faster in the world. The first step is taken in the LateUpdate of the
// frame Move is called in (the next frame's for a mover added this frame).
//
//   pathMove->Move(nullptr, trTarget->Position(), "BagMove01", 10, 0, false, true);
//   ...
//   pathMove->Stop();  // the running lap finishes, no new one starts
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/path/PathInfo.h"

class PathMove : public ph::Component {
public:
    static constexpr const char* ClassName = "PathMove";

    // Called each time the end of the path is reached (every lap); may be empty.
    std::function<void()> onMoveEnd;
    // The path being followed; null before the first Move that found its path.
    std::shared_ptr<const PathInfo> pathInfo;
    // The path's waypoints by index (0, 1, ...).
    std::map<std::int32_t, Waypoint> waypointDic;
    // The world position at which the current lap started.
    ph::Vec3 originPos{0, 0, 0};
    // Scale from path units to world units.
    float distanceRate = 1;
    // The rotation applied to the path about its start.
    ph::Quat quaternion = ph::IdentityQuat();
    // Turn the node's right axis towards its direction of travel.
    bool autoRotate = false;
    // Units per second, and units per second squared.
    float speed = 0;
    float acceleration = 0;
    // Start a new lap when the end is reached.
    bool loop = false;
    // False after Stop: no further lap starts.
    bool canMove = false;

    // Follows the path `pathName` aimed at the world point `targetPoint`: the
    // path is scaled by |targetPoint - node| / |designed target - start| and
    // turned about its start by the shortest rotation between those two
    // directions, so its designed target lands on `targetPoint`. A path whose
    // designed target is its start cannot be aimed and is followed as stored
    // (logged). An unknown path leaves the node where it is, and any lap under
    // way stops (PathLoader logs it).
    void Move(std::function<void()> onMoveEnd, const ph::Vec3& targetPoint,
              const std::string& pathName, float speed, float acceleration, bool autoRotate,
              bool loop);
    // Follows the path `pathName` as stored (scale 1, no rotation), from
    // where the node is.
    void Move(std::function<void()> onMoveEnd, const std::string& pathName, float speed,
              float acceleration, bool autoRotate, bool loop);

    // No further lap is started; the running one is finished.
    void Stop() { canMove = false; }
    // Calls onMoveEnd if set.
    void End();

    // Places the node for a progress p along the path (0 the start of the
    // lap, 1 its end); at 1 or more also calls End.
    void UpdatePathPos(float progress);

    // True while a lap is under way.
    bool IsMoving() const { return lapRunning_; }

protected:
    void LateUpdate() override;

private:
    bool Begin(std::function<void()> onMoveEnd, const std::string& pathName, float speed,
               float acceleration, bool autoRotate, bool loop);
    void StartLap();
    // One frame of the lap: false when the lap is over.
    bool StepLap(float deltaTime);

    bool lapRunning_ = false;
    float dist_ = 0;
};
