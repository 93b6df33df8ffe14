// The animator conveniences of Extensions, on a real animator driven by frames.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "game/util/Extensions.h"
#include "game/util/OptimizedComponent.h"

namespace {

// Drives a real animator through one triggered cross-fade to check the parameter and clip length
// lookups, and the animator cached by OptimizedComponent. The engine runs at a fixed step, so the
// number of frames alone decides how far the fade has come. Idle and Opening have different
// lengths, 1.0 and 0.5, so a returned length tells which state was read.
constexpr const char* Chest = R"({
  "name": "Chest", "default": "Idle",
  "parameters": [ { "name": "Open", "type": "Trigger" }, { "name": "Shiny", "type": "Bool" } ],
  "states": [ { "name": "Idle", "length": 1.0, "loop": true, "clip": "chest_idle" },
              { "name": "Opening", "length": 0.5, "clip": "chest_open" } ],
  "transitions": [ { "from": "Idle", "to": "Opening", "trigger": "Open", "duration": 0.2 } ]
})";

class Holder : public OptimizedComponent {};

class ExtensionsAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        // The parse result must be asserted before Value() is taken from it; the move then hands
        // the controller over, so it is not read again.
        auto controller = ph::AnimatorController::Parse(Chest, "Chest.json");
        ASSERT_TRUE(controller) << controller.Error();
        node = ph::Engine::GetScene().CreateNode("Chest");
        animator = node->AddComponent<ph::Animator>();
        animator->SetController(
            std::make_shared<const ph::AnimatorController>(std::move(controller).Value()));
    }
    void TearDown() override { ph::Engine::Reset(); }
    ph::Node* node = nullptr;
    ph::Animator* animator = nullptr;
};

TEST_F(ExtensionsAnimatorTest, ParametersAndClipLengths) {
    using Type = ph::AnimatorParameterType;
    EXPECT_TRUE(Extensions::HasParameter(*animator, "Open", Type::Trigger));
    EXPECT_FALSE(Extensions::HasParameter(*animator, "Open", Type::Bool))
        << "the type must match too";
    EXPECT_FALSE(Extensions::HasParameter(*animator, "Close", Type::Trigger));
    // Looked up by clip name, not by state name: "chest_open" belongs to the state Opening. An
    // unknown clip gives 0.
    EXPECT_FLOAT_EQ(Extensions::GetAnimationClipLength(*animator, "chest_open"), 0.5f);
    EXPECT_FLOAT_EQ(Extensions::GetAnimationClipLength(*animator, "missing"), 0.0f);
}

TEST_F(ExtensionsAnimatorTest, CurrentAndNextStateLengthsFollowTheTransition) {
    ph::Engine::Frame();
    EXPECT_FLOAT_EQ(Extensions::GetCurAnimationClipLength(*animator), 1.0f);
    EXPECT_FLOAT_EQ(Extensions::GetNextAnimatorClipInfo(*animator), 0.0f);
    animator->SetTrigger("Open");
    ph::Engine::Frame();
    EXPECT_FLOAT_EQ(Extensions::GetNextAnimatorClipInfo(*animator), 0.5f)
        << "cross-fading into Opening";
    // 30 frames of 1/60 s make 0.5 s, well past the 0.2 fade. Opening is then current, and with no
    // transition leaving it the next length is 0 again.
    for (int i = 0; i < 30; ++i) ph::Engine::Frame();
    EXPECT_FLOAT_EQ(Extensions::GetCurAnimationClipLength(*animator), 0.5f);
    EXPECT_FLOAT_EQ(Extensions::GetNextAnimatorClipInfo(*animator), 0.0f);
}

TEST_F(ExtensionsAnimatorTest, OptimizedComponentCachesTheAnimator) {
    auto* holder = node->AddComponent<Holder>();
    EXPECT_EQ(holder->CachedAnimator(), animator);
    // The call above has already filled the cache, so this checks that a cached pointer is dropped
    // once its animator is destroyed.
    ph::Engine::GetScene().Destroy(animator);
    EXPECT_EQ(holder->CachedAnimator(), nullptr) << "a destroyed animator is not handed out";
}

}  // namespace
