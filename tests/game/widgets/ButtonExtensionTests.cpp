/*
 * Checks what happens around a button click: the button's own handler runs first, then the sound
 * hook, then the vibration hook. The first tests use recording hooks and either simulated pointer
 * input or direct presses, so the list of calls shows both order and count. The last test installs
 * the real click hooks and follows one press through to the sound controller and the vibration
 * call. The hooks are static and shared by all buttons, so the fixtures clear them between tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/InputDispatcher.h"
#include "game/data/PlayerData.h"
#include "game/util/widgets/ButtonExtension.h"
#include "tests/game/audio/SoundFixture.h"
#include "tests/game/widgets/WidgetsFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ButtonExtensionTest = WidgetsTest;

TEST_F(ButtonExtensionTest, HandlerRunsBeforeTheSoundAndTheVibrationOncePerClick) {
    std::vector<std::string> calls;
    ButtonExtension::onClickSoundAction = [&] { calls.push_back("sound"); };
    ButtonExtension::onClickVibratorAction = [&] { calls.push_back("vibrate"); };
    ph::Button* button = MakeButton("btnStart");
    EXPECT_NE(ButtonExtension::AddListener(button, [&] { calls.push_back("start"); }), 0u);
    Frames(1);

    ClickAt(Centre());
    EXPECT_THAT(calls, ElementsAre("start", "sound", "vibrate"));
    // Holding the pointer down and moving it off again is no click.
    calls.clear();
    // The centre lies inside the 400 x 140 button, which spans x 340 to 740 and y 890 to 1030. The
    // release at (10, 10) is far outside it, so press and release don't make a click.
    PressAt(Centre());
    Frames(3);
    EXPECT_THAT(calls, IsEmpty());
    ReleaseAt({10, 10});
    EXPECT_THAT(calls, IsEmpty());

    ClickAt(Centre());
    ClickAt(Centre());
    EXPECT_THAT(calls, ElementsAre("start", "sound", "vibrate", "start", "sound", "vibrate"));
}

TEST_F(ButtonExtensionTest, HooksAreTakenWhenTheListenerIsAdded) {
    std::vector<std::string> calls;
    ph::Button* early = MakeButton("btnEarly");
    ButtonExtension::AddListener(early, [&] { calls.push_back("early"); });

    ButtonExtension::onClickSoundAction = [&] { calls.push_back("sound"); };
    ph::Button* late = MakeButton("btnLate");
    ButtonExtension::AddListener(late, [&] { calls.push_back("late"); });
    ButtonExtension::AddListener(late, {});  // no handler of its own: the hooks still run
    // Replacing the hook has no effect on listeners already added. The early button has no sound
    // at all, and the late one plays the old sound twice, once for each of its two listeners.
    ButtonExtension::onClickSoundAction = [&] { calls.push_back("other sound"); };

    early->Press();
    late->Press();
    EXPECT_THAT(calls, ElementsAre("early", "late", "sound", "sound"));

    EXPECT_EQ(ButtonExtension::AddListener(nullptr, [] {}), 0u) << "a null button gets nothing";
}

// The hooks the boot installs, with the real sound controller and the
// player's stored click-vibration length.
class ButtonClickHooksTest : public SoundTest {
protected:
    void TearDown() override {
        // The hooks are cleared before the base class tears down the sound set-up that the click
        // hook plays through.
        ButtonExtension::onClickSoundAction = {};
        ButtonExtension::onClickVibratorAction = {};
        SoundTest::TearDown();
    }
};

TEST_F(ButtonClickHooksTest, BootHooksPlayTheClickAndVibrateForTheStoredLength) {
    std::vector<std::tuple<std::int64_t, std::int64_t, int>> vibrations;
    ButtonExtension::InstallClickHooks([&](std::int64_t delay, std::int64_t duration, int repeat) {
        vibrations.emplace_back(delay, duration, repeat);
    });
    ph::Node* canvas = ph::Engine::GetScene().CreateNode("UICanvas");
    canvas->AddComponent<ph::Canvas>();
    ph::RectTransform* rt = ph::RectTransform::Create("btnOk", canvas);
    auto* button = rt->GetNode()->AddComponent<ph::Button>();
    int handled = 0;
    ButtonExtension::AddListener(button, [&] { ++handled; });

    button->Press();
    EXPECT_EQ(handled, 1);
    EXPECT_NE(Controller().GetSound(SoundType::Click), nullptr) << "the click sound plays";
    // The three values are delay, duration and repeat. The duration of 25 applies before this test
    // stores a length of its own.
    EXPECT_THAT(vibrations, ElementsAre(std::make_tuple(0, 25, -1)));

    PlayerData::ClickVibrator().SetValue(40);
    button->Press();
    EXPECT_EQ(std::get<1>(vibrations.back()), 40) << "the length is read at every click";

    // Without a host vibration call there is no vibration hook.
    ButtonExtension::InstallClickHooks({});
    // Installing with an empty call removes the vibration hook set earlier in this test, while the
    // sound hook stays in place.
    EXPECT_FALSE(ButtonExtension::onClickVibratorAction);
    EXPECT_TRUE(ButtonExtension::onClickSoundAction);
}

}  // namespace
