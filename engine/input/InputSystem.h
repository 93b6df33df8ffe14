// InputSystem: the frame service behind Input. It holds the queued events and
// the per-frame state, and in the input step rolls the state over and applies
// the events queued since. Internal to engine/input: game code uses Input.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputTypes.h"

namespace ph {

class InputSystem final : public FrameSystem {
public:
    static constexpr int MouseButtons = 3;

    // The one instance, installed into the frame on first use.
    static InputSystem& Instance();

    void Step(FramePhase phase) override;
    void Reset() override;

    struct Button {
        bool held = false;
        bool pressed = false;
        bool released = false;
        bool repeated = false;  // keys only: the device repeated a held key this frame
    };
    struct TouchRecord {
        Touch touch;
        bool down = true;
        bool wentDownThisFrame = true;
    };
    struct Primary {
        bool active = false;  // a button or finger is the primary pointer now
        PointerSource source = PointerSource::Mouse;
        int id = 0;
        bool pressed = false;
        bool released = false;
        Vec2 position{0, 0};
    };

    std::deque<InputEvent> queue;
    std::array<Button, MouseButtons> mouse{};
    Vec2 mousePosition{0, 0};
    std::vector<TouchRecord> touches;
    std::vector<int> ignoredFingers;  // down while multi-touch was off
    bool multiTouch = true;
    bool pointerCaptured = false;
    Primary primary;
    std::array<Button, static_cast<std::size_t>(Key::Count)> keys{};
    Vec3 acceleration{0, 0, 0};
    bool textInput = false;
    std::string typedText;

private:
    void RollOver();
    // True when `e` would undo a change made this frame; it and everything
    // after it wait for the next frame.
    bool MustWait(const InputEvent& e) const;
    void Apply(const InputEvent& e);
    void ApplyMouse(const InputEvent& e);
    void ApplyTouch(const InputEvent& e);
    void ApplyKey(const InputEvent& e);
    void PrimaryDown(PointerSource source, int id, Vec2 position);
    void PrimaryMove(PointerSource source, int id, Vec2 position);
    void PrimaryUp(PointerSource source, int id, Vec2 position);
    bool IsPrimary(PointerSource source, int id) const {
        return primary.active && primary.source == source && primary.id == id;
    }
    TouchRecord* FindTouch(int finger);
    const TouchRecord* FindTouch(int finger) const;
};

}  // namespace ph
