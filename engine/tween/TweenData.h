// TweenData: one pooled tween or sequence, as the tween service keeps it.
// Internal to engine/tween; game code holds Tween and Sequence handles.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"

namespace ph {

class Node;

constexpr std::uint32_t NoTween = 0xffffffffu;

// What a tween writes.
enum class TweenKind : std::uint8_t {
    Position,       // node world position
    LocalPosition,  // node local position
    LocalScale,     // node local scale
    LocalEuler,     // node local Euler angles, interpolated as angles
    LocalRotation,  // node local rotation, the shortest way
    Float,          // a float through a getter and setter
    Color,          // a colour through a getter and setter
    Path,           // node world position along a point list
    LocalPath,      // node local position along a point list
    Sequence,       // other tweens and callbacks on one timeline
};

// A tween or callback placed on a sequence's timeline.
struct SequenceItem {
    double at = 0;
    std::uint32_t index = NoTween;  // NoTween for a callback
    std::uint32_t generation = 0;
    std::function<void()> callback;
};

struct TweenData {
    // --- identity and place ---------------------------------------------------
    std::uint32_t index = NoTween;   // its own slot
    std::uint32_t generation = 0;    // handles match this while alive
    std::uint32_t parent = NoTween;  // the sequence that owns it
    std::uint32_t nextFree = NoTween;
    bool alive = false;

    // --- settings -------------------------------------------------------------
    TweenKind kind = TweenKind::Float;
    Ease ease = DefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: without end
    bool relative = false;
    bool unscaled = false;
    bool paused = false;
    float delay = 0;
    double duration = 0;  // one loop
    const void* target = nullptr;
    Node* node = nullptr;

    // --- progress -------------------------------------------------------------
    double time = 0;             // on its own timeline, delay included
    std::int64_t loopsDone = 0;  // loop ends seen going forward
    bool started = false;        // start values captured
    bool fromCaptured = false;   // From(): start and end fixed before start
    bool endReached = false;     // OnComplete fired for the present pass
    bool inCallback = false;

    // --- values ---------------------------------------------------------------
    Vec4 from{0}, to{0};
    Quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<ph::Color()> getColor;
    std::function<void(const ph::Color&)> setColor;
    std::vector<Vec3> path;           // [0] is the position at the start
    std::vector<float> pathDistance;  // along the path to each point

    // --- callbacks ------------------------------------------------------------
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;

    // --- sequences --------------------------------------------------------------
    std::vector<SequenceItem> items;  // sorted by time when it starts
    double lastAppendAt = 0;          // where Join puts things
    std::int64_t loop = 0;            // the loop the playhead is in
    double head = 0;                  // playhead within the loop
    bool freshLoop = true;            // the playhead has not moved in this loop yet
};

}  // namespace ph
