/*
 * Translates one SDL event at a time into the engine's own input event. TranslateSdlEvent picks
 * the case by event type and uses the helpers above it to map key codes, mouse buttons and
 * coordinates. Nothing is remembered between calls, so the caller has to pass the current surface
 * size each time. When the result is false, the output event has not been written.
 */
#include "engine/input/SdlInputEvents.h"

#include <SDL.h>

#include "engine/input/SdlAccelerometer.h"

namespace ph {

namespace {
Key FromKeycode(SDL_Keycode code) {
    // SDL's letter codes are consecutive, so the offset carries over: SDLK_c is 2 past SDLK_a and
    // gives Key::A + 2, which is Key::C. This and the two ranges below rely on the Key enum
    // keeping its letters, digits and function keys in unbroken order.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE:
        // Android's back button arrives as this code.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
        // Left and right modifiers share one Key, so the engine cannot tell them apart.
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        default:
            return Key::Unknown;
    }
}

// Pixel centres, flipped so y grows upwards like the camera's screen points.
Vec2 FromWindowPoint(int x, int y, const SdlSurfaceSize& size) {
    // The window size is a divisor here, so both of its sides must be non-zero.
    const float sx = static_cast<float>(size.pixelWidth) / static_cast<float>(size.windowWidth);
    const float sy = static_cast<float>(size.pixelHeight) / static_cast<float>(size.windowHeight);
    // With a 100 by 50 window on a 200 by 100 surface, the point (10, 20) becomes (21, 41) after
    // centring and scaling, and (21, 59) once y is flipped.
    const float px = (static_cast<float>(x) + 0.5f) * sx;
    const float py = (static_cast<float>(y) + 0.5f) * sy;
    return {px, static_cast<float>(size.pixelHeight) - py};
}

// Touch positions come normalised to the window, 0 to 1 from the top-left.
Vec2 FromTouchPoint(float x, float y, const SdlSurfaceSize& size) {
    // Touches are already fractions of the window, so only the pixel size matters: (0.25, 0.25) on
    // a 200 by 100 surface gives (50, 75).
    return {x * static_cast<float>(size.pixelWidth),
            (1.0f - y) * static_cast<float>(size.pixelHeight)};
}

// The results index the engine's button array, where right is 1 and middle is 2. SDL numbers the
// middle button before the right one, so subtracting one would swap them. Extra buttons give -1,
// which the caller drops.
int FromMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

bool TranslateSdlEvent(const SDL_Event& event, const SdlSurfaceSize& size, InputEvent& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL marks the mouse events it makes from touches with this id. The finger events
            // below already cover them.
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            const int button = FromMouseButton(event.button.button);
            if (button < 0) return false;
            const Vec2 p = FromWindowPoint(event.button.x, event.button.y, size);
            out = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(p, button)
                                                    : InputEvent::MouseUp(p, button);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            out = InputEvent::MouseMove(FromWindowPoint(event.motion.x, event.motion.y, size));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int finger = static_cast<int>(event.tfinger.fingerId);
            const Vec2 p = FromTouchPoint(event.tfinger.x, event.tfinger.y, size);
            if (event.type == SDL_FINGERDOWN)
                out = InputEvent::TouchDown(finger, p);
            else if (event.type == SDL_FINGERUP)
                out = InputEvent::TouchUp(finger, p);
            else
                out = InputEvent::TouchMove(finger, p);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = FromKeycode(event.key.keysym.sym);
            // Keys the engine has no name for end here, so no Unknown key event is produced.
            if (key == Key::Unknown) return false;
            // The repeat flag is passed on so that InputSystem can tell auto-repeat from a new
            // press.
            out = event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key, event.key.repeat != 0)
                                            : InputEvent::KeyUp(key);
            return true;
        }
        case SDL_TEXTINPUT:
            out = InputEvent::TextTyped(event.text.text);
            return true;
        case SDL_SENSORUPDATE: {
            // Only sensors the app opened report; of those, accelerometers.
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which);
            // The lookup gives null for a sensor that is not open, for example when an update was
            // still queued as the sensor was closed.
            if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) return false;
            const float* d = event.sensor.data;
            out = InputEvent::AccelerationChanged(AccelerationFromSdl(d[0], d[1], d[2]));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace ph
