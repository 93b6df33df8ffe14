// The seam from SDL's events to the engine's: coordinates flipped to a
// bottom-left origin and scaled to pixels, touches mapped from SDL's 0..1
// range, mouse events made up from touches dropped, keys named.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/SdlAccelerometer.h"
#include "engine/input/SdlInputEvents.h"

namespace ph {
namespace {

SdlSurfaceSize Portrait(int scale) {
    return {540, 960, 540 * scale, 960 * scale};
}

TEST(SdlInputEvents, PointerPositionsArePixelsFromTheBottomLeft) {
    struct Case {
        const char* name;
        SDL_Event event;
        SdlSurfaceSize size;
        InputEvent::Type type;
        PointerSource source;
        Vec2 position;
    };
    auto mouseButton = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = 0;
        return e;
    };
    auto finger = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    const Case cases[] = {
        {"top-left pixel",
         mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0),
         Portrait(1),
         InputEvent::Type::PointerDown,
         PointerSource::Mouse,
         {0.5f, 959.5f}},
        {"bottom-right pixel",
         mouseButton(SDL_MOUSEBUTTONUP, 539, 959),
         Portrait(1),
         InputEvent::Type::PointerUp,
         PointerSource::Mouse,
         {539.5f, 0.5f}},
        {"high-density window doubles",
         mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
         Portrait(2),
         InputEvent::Type::PointerDown,
         PointerSource::Mouse,
         {21, 1879}},
        {"finger in the upper left quarter",
         finger(SDL_FINGERDOWN, 0.25f, 0.25f),
         Portrait(2),
         InputEvent::Type::PointerDown,
         PointerSource::Touch,
         {270, 1440}},
        {"finger lifting at the bottom edge",
         finger(SDL_FINGERUP, 0.5f, 1.0f),
         Portrait(1),
         InputEvent::Type::PointerUp,
         PointerSource::Touch,
         {270, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputEvent out;
        ASSERT_TRUE(TranslateSdlEvent(c.event, c.size, out));
        EXPECT_EQ(out.type, c.type);
        EXPECT_EQ(out.source, c.source);
        EXPECT_NEAR(out.position.x, c.position.x, 1e-3);
        EXPECT_NEAR(out.position.y, c.position.y, 1e-3);
    }
}

TEST(SdlInputEvents, MouseEventsMadeUpFromTouchesAreDropped) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;
    InputEvent out;
    EXPECT_FALSE(TranslateSdlEvent(e, Portrait(1), out));
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(TranslateSdlEvent(e, Portrait(1), out));
}

TEST(SdlInputEvents, KeysAndText) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    const Case cases[] = {{SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
                          {SDLK_RETURN, Key::Enter},  {SDLK_BACKSPACE, Key::Backspace},
                          {SDLK_q, Key::Q},           {SDLK_7, Key::Digit7},
                          {SDLK_F11, Key::F11}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.code;
        InputEvent out;
        ASSERT_TRUE(TranslateSdlEvent(e, Portrait(1), out)) << c.code;
        EXPECT_EQ(out.type, InputEvent::Type::KeyDown);
        EXPECT_EQ(out.key, c.key) << c.code;
    }
    SDL_Event unknown{};
    unknown.type = SDL_KEYDOWN;
    unknown.key.keysym.sym = SDLK_CAPSLOCK;
    InputEvent out;
    EXPECT_FALSE(TranslateSdlEvent(unknown, Portrait(1), out));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é你");
    ASSERT_TRUE(TranslateSdlEvent(text, Portrait(1), out));
    EXPECT_EQ(out.type, InputEvent::Type::Text);
    EXPECT_EQ(out.text, "é你");
}

// SDL reports the push away from the earth in m/s^2; the game reads the pull
// of gravity in g.
TEST(SdlInputEvents, AccelerometerReadingsBecomeGravityInG) {
    const float g = static_cast<float>(SDL_STANDARD_GRAVITY);
    struct Case {
        const char* pose;
        Vec3 sdl;
        Vec3 expected;
    };
    const Case cases[] = {
        {"upright", {0, g, 0}, {0, -1, 0}},
        {"face up on a table", {0, 0, g}, {0, 0, -1}},
        {"tilted right, shaken", {g / 2, g / 2, 0.1f * g}, {-0.5f, -0.5f, -0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        const Vec3 a = AccelerationFromSdl(c.sdl.x, c.sdl.y, c.sdl.z);
        EXPECT_NEAR(a.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(a.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(a.z, c.expected.z, 1e-6f);
    }

    // A reading of a sensor nobody opened (or of a desktop without one) is
    // no input.
    SDL_Event reading{};
    reading.type = SDL_SENSORUPDATE;
    reading.sensor.which = 12345;
    reading.sensor.data[1] = g;
    InputEvent out;
    EXPECT_FALSE(TranslateSdlEvent(reading, Portrait(1), out));
}

}  // namespace
}  // namespace ph
