// SelectableAnimation: the base of press-and-hover animations on a button.
// It hears the same pointer events as the button on its node and turns them
// into four animations: the pointer enters (PlayMoveIn), leaves
// (PlayMoveOut), goes down (PlayDown) and goes up (PlayUp).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

// Which clock an animation runs on.
enum class SelectableUpdateMode : std::int32_t {
    Normal = 0,          // game time: stops while the game is paused
    AnimatePhysics = 1,  // physics time: such an animation does not advance
    UnscaledTime = 2,    // real time: runs on while the game is paused
};

class SelectableAnimation : public ph::Component,
                            public ph::PointerEnterHandler,
                            public ph::PointerExitHandler,
                            public ph::PointerDownHandler,
                            public ph::PointerUpHandler {
public:
    void OnPointerEnter(const ph::PointerEventData& e) override;
    void OnPointerExit(const ph::PointerEventData& e) override;
    void OnPointerDown(const ph::PointerEventData& e) override;
    void OnPointerUp(const ph::PointerEventData& e) override;

    // The node itself, found when the component wakes.
    ph::Node* tr = nullptr;
    SelectableUpdateMode updateMode = SelectableUpdateMode::UnscaledTime;
    // Scale while pressed.
    float shrinkScale = 0.9f;
    // Scale while the pointer is over it.
    float magnifyScale = 1.1f;
    // Seconds of a hover animation; a press animation takes half.
    float duration = 0.2f;

    virtual void PlayMoveIn() = 0;
    virtual void PlayMoveOut() = 0;
    virtual void PlayDown() = 0;
    virtual void PlayUp() = 0;

protected:
    // The creation hook: finds `tr`.
    void Awake() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
    // This frame's time on the chosen clock (0 for AnimatePhysics).
    float FrameTime() const;
};
