// The input state across frames, driven by injected events the way the app
// and the autoplayer feed them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"

namespace ph {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
    }
    void TearDown() override { Engine::Reset(); }

    // The primary pointer as one word per frame: "pressed", "held",
    // "released" or "-", so a table row reads like a timeline.
    static std::string PointerWord() {
        if (Input::PointerPressed() && Input::PointerReleased()) return "pressed+released";
        if (Input::PointerPressed()) return "pressed";
        if (Input::PointerReleased()) return "released";
        if (Input::PointerHeld()) return "held";
        return "-";
    }
};

struct PointerCase {
    const char* name;
    // Events queued before each frame (one entry per frame).
    std::vector<std::vector<InputEvent>> frames;
    std::vector<std::string> expected;
};

TEST_F(InputTest, PrimaryPointerAcrossFrames) {
    const Vec2 a{100, 200}, b{140, 260};
    const std::vector<PointerCase> cases = {
        {"mouse click held for a frame",
         {{InputEvent::MouseDown(a)}, {}, {InputEvent::MouseUp(a)}, {}},
         {"pressed", "held", "released", "-"}},
        {"finger tap held for a frame",
         {{InputEvent::TouchDown(3, a)}, {}, {InputEvent::TouchUp(3, a)}, {}},
         {"pressed", "held", "released", "-"}},
        // A tap shorter than a frame is still seen as a press, then a release.
        {"mouse down and up within one frame",
         {{InputEvent::MouseDown(a), InputEvent::MouseUp(b)}, {}, {}},
         {"pressed", "released", "-"}},
        {"finger down and up within one frame",
         {{InputEvent::TouchDown(0, a), InputEvent::TouchUp(0, b)}, {}, {}},
         {"pressed", "released", "-"}},
        {"two clicks queued together come one after the other",
         {{InputEvent::MouseDown(a), InputEvent::MouseUp(a), InputEvent::MouseDown(b),
           InputEvent::MouseUp(b)},
          {},
          {},
          {},
          {}},
         {"pressed", "released", "pressed", "released", "-"}},
        {"the right button is not the pointer",
         {{InputEvent::MouseDown(a, 1)}, {InputEvent::MouseUp(a, 1)}},
         {"-", "-"}},
        {"a second finger does not take over the pointer",
         {{InputEvent::TouchDown(0, a)},
          {InputEvent::TouchDown(1, b)},
          {InputEvent::TouchUp(1, b)},
          {InputEvent::TouchUp(0, a)}},
         {"pressed", "held", "held", "released"}},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        std::vector<std::string> seen;
        for (const auto& events : c.frames) {
            for (const InputEvent& e : events) Input::Queue(e);
            Engine::Frame();
            seen.push_back(PointerWord());
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(InputTest, PointerPositionFollowsMovesAndStaysAfterRelease) {
    Input::Queue(InputEvent::TouchDown(0, {10, 20}));
    Engine::Frame();
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
    Input::Queue(InputEvent::TouchMove(0, {30, 25}));
    Input::Queue(InputEvent::TouchMove(0, {50, 40}));
    Engine::Frame();
    EXPECT_EQ(Input::PointerPosition(), Vec2(50, 40));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(40, 20));
    Input::Queue(InputEvent::TouchUp(0, {55, 45}));
    Engine::Frame();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_EQ(Input::PointerPosition(), Vec2(55, 45));
    Engine::Frame();
    EXPECT_EQ(Input::PointerPosition(), Vec2(55, 45));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MultiTouchOffCountsOnlyTheFirstFinger) {
    Input::SetMultiTouchEnabled(false);
    Input::Queue(InputEvent::TouchDown(0, {10, 10}));
    Input::Queue(InputEvent::TouchDown(1, {90, 90}));
    Engine::Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    // The ignored finger's moves and lift change nothing, even after the
    // first finger has gone.
    Input::Queue(InputEvent::TouchMove(1, {95, 95}));
    Input::Queue(InputEvent::TouchUp(0, {10, 10}));
    Engine::Frame();
    EXPECT_TRUE(Input::PointerReleased());
    Input::Queue(InputEvent::TouchMove(1, {99, 99}));
    Engine::Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::PointerHeld());
    Input::Queue(InputEvent::TouchUp(1, {99, 99}));
    Engine::Frame();
    EXPECT_FALSE(Input::PointerReleased());

    // A new finger once the screen is clear counts again.
    Input::Queue(InputEvent::TouchDown(2, {40, 40}));
    Engine::Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_TRUE(Input::PointerPressed());
}

TEST_F(InputTest, MultiTouchOnReportsEveryFingerWithItsPhase) {
    Input::Queue(InputEvent::TouchDown(0, {10, 10}));
    Engine::Frame();
    Input::Queue(InputEvent::TouchDown(1, {90, 90}));
    Input::Queue(InputEvent::TouchMove(0, {12, 10}));
    Engine::Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Input::Queue(InputEvent::TouchUp(0, {12, 10}));
    Engine::Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Engine::Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, BackKeyIsPressedForOneFrameOnly) {
    Input::Queue(InputEvent::KeyDown(Key::Escape));
    Engine::Frame();
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::KeyHeld(Key::Escape));
    // Auto-repeat while held is not a new press, though text fields see it.
    Input::Queue(InputEvent::KeyDown(Key::Escape, true));
    Engine::Frame();
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_TRUE(Input::KeyPressedOrRepeated(Key::Escape));
    EXPECT_TRUE(Input::KeyHeld(Key::Escape));
    Engine::Frame();
    EXPECT_FALSE(Input::KeyPressedOrRepeated(Key::Escape));
    Input::Queue(InputEvent::KeyUp(Key::Escape));
    Engine::Frame();
    EXPECT_TRUE(Input::KeyReleased(Key::Escape));
    EXPECT_FALSE(Input::KeyHeld(Key::Escape));
    Engine::Frame();
    EXPECT_FALSE(Input::KeyReleased(Key::Escape));
    EXPECT_FALSE(Input::KeyPressed(Key::Enter));
}

TEST_F(InputTest, TypedTextArrivesOnlyWhileTextInputIsOn) {
    Input::Queue(InputEvent::TextTyped("ignored"));
    Engine::Frame();
    EXPECT_EQ(Input::TypedText(), "");

    Input::StartTextInput();
    Input::Queue(InputEvent::TextTyped("pay"));
    Input::Queue(InputEvent::TextTyped("pal 你好"));
    Engine::Frame();
    EXPECT_EQ(Input::TypedText(), "paypal 你好");
    Engine::Frame();
    EXPECT_EQ(Input::TypedText(), "");
    Input::StopTextInput();
    EXPECT_FALSE(Input::TextInputActive());
}

TEST_F(InputTest, AccelerationIsZeroUntilADeviceReportsIt) {
    Engine::Frame();
    EXPECT_EQ(Input::Acceleration(), Vec3(0, 0, 0));
    Input::Queue(InputEvent::AccelerationChanged({0.1f, -0.98f, 0}));
    Engine::Frame();
    EXPECT_EQ(Input::Acceleration(), Vec3(0.1f, -0.98f, 0));
}

TEST_F(InputTest, ResetForgetsHeldPointersQueuedEventsAndTheSwitch) {
    Input::SetMultiTouchEnabled(false);
    Input::StartTextInput();
    Input::Queue(InputEvent::MouseDown({5, 5}));
    Engine::Frame();
    Input::Queue(InputEvent::KeyDown(Key::A));
    Engine::Reset();
    Engine::SetFixedFrameStep(1.0 / 60);
    Engine::Frame();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::MouseButtonHeld(0));
    EXPECT_FALSE(Input::KeyPressed(Key::A));
    EXPECT_TRUE(Input::MultiTouchEnabled());
    EXPECT_FALSE(Input::TextInputActive());
}

}  // namespace
}  // namespace ph
