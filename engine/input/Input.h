// Input: what the player is doing this frame. The state changes only in the
// input step of Engine::Frame (step 2), so every reader in one frame sees the
// same pointer, keys and text. Positions are pixels of the drawing surface
// with the origin at its bottom-left corner and y up, the same screen points
// Camera maps to the world.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputTypes.h"

namespace ph {

class Input {
public:
    // --- the primary pointer: the mouse's left button or the first finger --
    // True on the frame the primary pointer went down.
    static bool PointerPressed();
    // True while it is down, from the frame it went down until the frame
    // before it goes up.
    static bool PointerHeld();
    // True on the frame it went up (or was cancelled).
    static bool PointerReleased();
    // Where it is, or was last seen; the mouse's hover position when no
    // button or finger is down.
    static Vec2 PointerPosition();

    // --- mouse buttons (0 left, 1 right, 2 middle) -----------------------
    static bool MouseButtonHeld(int button);
    static bool MouseButtonPressed(int button);
    static bool MouseButtonReleased(int button);

    // --- touches ------------------------------------------------------------
    // Fingers down this frame, plus those that went up this frame (phase
    // Ended); at most one while multi-touch is off.
    static int TouchCount();
    // The i-th touch, in the order the fingers went down; i < TouchCount().
    static Touch GetTouch(int i);
    // With multi-touch off only the first finger counts: fingers that go
    // down while another is down are ignored until they lift. On by default.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    // True while an overlay over everything (the debug overlay) has the
    // pointer: the UI and the game then leave new presses alone. The
    // pointer readings above are unchanged, so the overlay still reads them.
    static bool PointerCaptured();
    static void SetPointerCaptured(bool captured);

    // --- device -------------------------------------------------------------
    // Device acceleration in g, as the device feels gravity pull (a phone
    // held upright reads about (0, -1, 0), one lying face up (0, 0, -1));
    // from the device's accelerometer where there is one, else zero.
    static Vec3 Acceleration();

    // --- keys -----------------------------------------------------------------
    static bool KeyHeld(Key key);
    // True on the frame the key went down (auto-repeat does not count).
    static bool KeyPressed(Key key);
    static bool KeyReleased(Key key);
    // True on the frame the key went down and on the frames the keyboard
    // repeats it while held (a text field's Backspace).
    static bool KeyPressedOrRepeated(Key key);
    // The back key (Escape, Android's back button) was pressed this frame.
    static bool BackPressed() { return KeyPressed(Key::Escape); }

    // --- text entry -----------------------------------------------------------
    // Starts taking typed text (an input field got the focus); the app shows
    // the on-screen keyboard or the IME where there is one.
    static void StartTextInput();
    static void StopTextInput();
    static bool TextInputActive();
    // UTF-8 text typed this frame while text input was active.
    static const std::string& TypedText();

    // --- feeding ----------------------------------------------------------------
    // Queues an event for the next input step. The app feeds the devices'
    // events; headless tests and the autoplayer feed their own. A press and
    // a release of the same pointer or key never land in the same frame: the
    // release waits for the next frame, so every press is seen.
    static void Queue(InputEvent event);
};

}  // namespace ph
