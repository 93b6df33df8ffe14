// Sequence: a handle to a tween that plays other tweens and callbacks on one
// timeline.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace ph {

// Made by Tweens::NewSequence(). Tweens added to it leave the list of running
// tweens and are owned by the sequence: they play when its playhead reaches
// them, on its time (scaled or not), and die with it. Build it in the frame
// it is made; once it has started, adding is refused (logged). A tween can be
// added only before it starts and to one sequence. A nested tween without
// end plays once.
//
//   Tweens::NewSequence()
//       .Append(Tweens::Move(*bag, top, 0.4f))
//       .Join(Tweens::Scale(*bag, Vec3(1.2f), 0.4f))
//       .AppendInterval(0.2f)
//       .AppendCallback([this] { Open(); })
//       .SetLoops(2, LoopType::Yoyo);
//
// Callbacks on the timeline fire when the playhead passes them, in either
// direction (so twice per round trip of a Yoyo loop), but not when a
// Restart loop rewinds. A sequence has no ease of its own.
class Sequence : public Tween {
public:
    Sequence() = default;

    // Puts `tween` at the present end of the sequence.
    Sequence& Append(Tween tween);
    // Puts `tween` at the start of what was last appended (or joined).
    Sequence& Join(Tween tween);
    // Puts `tween` at `seconds` from the sequence's start.
    Sequence& Insert(float seconds, Tween tween);
    // Adds an empty gap at the end.
    Sequence& AppendInterval(float seconds);
    // Calls `callback` when the playhead reaches the present end.
    Sequence& AppendCallback(std::function<void()> callback);
    // Calls `callback` when the playhead reaches `seconds`.
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

    // The Tween settings, returning the sequence for chaining.
    Sequence& SetDelay(float seconds);
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    Sequence& SetUpdate(bool unscaledTime);
    Sequence& SetTarget(const void* target);
    Sequence& OnComplete(std::function<void()> callback);
    Sequence& OnUpdate(std::function<void()> callback);
    Sequence& OnStepComplete(std::function<void()> callback);
    Sequence& SetEase(Ease) = delete;
    Sequence& SetRelative(bool) = delete;
    Sequence& From() = delete;

private:
    friend class Tweens;
    Sequence(std::uint32_t index, std::uint32_t generation) : Tween(index, generation) {}
};

}  // namespace ph
