/*
 * Runs the small UI and scene widgets through engine frames and checks their visible results:
 * scale, visibility, colour, text, rotation, camera size and sprite. The fixture base supplies the
 * canvas and the helpers for buttons, clicks and frame stepping, and two fixtures here attach
 * their widget and run one frame so that it has started before the test body. A test then changes
 * something (the time scale, queued input, a direct call) and steps frames, because the animations
 * advance with frames alone. A time scale of 0 separates the widgets that follow game time from
 * those that run on real time. The last test builds widgets from prefab JSON instead, which needs
 * the component types registered first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiRegistry.h"
#include "game/util/widgets/CameraScaler.h"
#include "game/util/widgets/DelayDestroy.h"
#include "game/util/widgets/RotateAndFlyImage.h"
#include "game/util/widgets/RotateAnimation.h"
#include "game/util/widgets/SelectableScale.h"
#include "game/util/widgets/ToggleObjectVisible.h"
#include "game/util/widgets/ToggleObjectVisibleAndInvisible.h"
#include "game/util/widgets/ToggleTextColor.h"
#include "game/util/widgets/TypewriterEffect.h"
#include "game/util/widgets/WidgetsRegistry.h"
#include "tests/game/widgets/WidgetsFixture.h"

namespace {

using ::testing::HasSubstr;

// --- SelectableScale -----------------------------------------------------------

class SelectableScaleTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        button = MakeButton("btnStart");
        // The widget sits on the button's own node, so the scale it animates is the one ScaleX
        // reads; the frame below lets it start.
        scale = button->GetNode()->AddComponent<SelectableScale>();
        Frames(1);
    }
    float ScaleX() const { return button->GetNode()->LocalScale().x; }

    // Both pointers are borrowed: the components live on a node in the scene, so nothing here
    // deletes them.
    ph::Button* button = nullptr;
    SelectableScale* scale = nullptr;
};

// With the time scale at 0, game time adds nothing, so whatever movement is seen proves that a
// freshly added widget runs on unscaled time.
TEST_F(SelectableScaleTest, PressAndReleaseAnimateOnRealTimeWhileThePauseHoldsTheGame) {
    ph::Time::SetTimeScale(0);
    // Down: to 0.9 in 0.1 s (six frames of 1/60 s, give or take rounding).
    ph::Input::Queue(ph::InputEvent::MouseDown(Centre()));
    // Three frames are 0.05 s, half of the 0.1 s, which puts a linear scale near 0.95. The strict
    // bounds catch both a press that has not begun and one that jumps straight to its end.
    Frames(3);
    EXPECT_LT(ScaleX(), 1.0f);
    EXPECT_GT(ScaleX(), 0.9f) << "halfway";
    // Eight frames in all are about 0.133 s, past the end of the animation, so an exact 0.9 shows
    // that it stops on its target and does not overshoot.
    Frames(5);
    EXPECT_FLOAT_EQ(ScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(button->GetNode()->LocalScale().z, 1.0f) << "depth is left at 1";

    ReleaseAt(Centre());
    // Seven frames are about 0.117 s, one frame more than the 0.1 s strictly needs, which absorbs
    // rounding.
    Frames(7);
    // Up: back to 1 in 0.1 s (the mouse stays over the button, so no leave).
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-5f);
}

TEST_F(SelectableScaleTest, HoverGrowsAndANewAnimationStartsFromThePresentScale) {
    scale->PlayMoveIn();  // to 1.1 in 0.2 s
    Frames(6);            // about 0.1 s
    const float halfway = ScaleX();
    // Half of the way from 1 to 1.1 is 1.05. One frame is worth about 0.008 here, so the tolerance
    // of 0.01 forgives being a single frame early or late.
    EXPECT_NEAR(halfway, 1.05f, 0.01f);

    scale->PlayDown();  // to 0.9 in 0.1 s, from where the hover got to
    Frames(1);
    // The share of the press done after one frame: (1/60) / 0.1 is about 0.167. From 1.05 that
    // gives 1.05 - 0.15 * 0.167 = 1.025, while a restart from 1 would give about 0.983, so the
    // check tells the two apart.
    const float t = static_cast<float>(Step) / 0.1f;
    EXPECT_NEAR(ScaleX(), halfway + (0.9f - halfway) * t, 1e-4f);
    Frames(10);
    EXPECT_FLOAT_EQ(ScaleX(), 0.9f);

    scale->PlayMoveOut();
    Frames(15);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(SelectableScaleTest, TheClockFollowsTheUpdateMode) {
    ph::Time::SetTimeScale(0);
    scale->updateMode = SelectableUpdateMode::Normal;
    scale->PlayMoveIn();
    // Twenty frames are 0.33 s, longer than the 0.2 s hover, so a running clock would have
    // finished it. The hover stays pending and completes below once the time scale is 1 again,
    // without a second call.
    Frames(20);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "game time stands still while paused";
    ph::Time::SetTimeScale(1);
    Frames(20);
    EXPECT_FLOAT_EQ(ScaleX(), 1.1f);

    scale->updateMode = SelectableUpdateMode::AnimatePhysics;
    scale->PlayMoveOut();
    Frames(20);
    EXPECT_FLOAT_EQ(ScaleX(), 1.1f) << "physics time does not advance it";

    scale->updateMode = SelectableUpdateMode::UnscaledTime;
    scale->ScaleTo({2, 2, 1}, 0);
    Frames(2);
    // Two things must not happen here: a jump to the requested 2, and progress of the move-out
    // that the previous mode left unfinished, which unscaled time would otherwise carry towards 1.
    EXPECT_FLOAT_EQ(ScaleX(), 1.1f) << "no duration changes nothing";
}

// --- toggles -------------------------------------------------------------------

class ToggleWidgetsTest : public WidgetsTest {
protected:
    // The state is set without notifying, so a widget added afterwards gets no change event for it
    // and has to read the toggle itself when it starts.
    ph::Toggle* MakeToggle(const std::string& name, bool isOn) {
        ph::RectTransform* rt = ph::RectTransform::Create(name, canvas);
        auto* toggle = rt->GetNode()->AddComponent<ph::Toggle>();
        toggle->SetIsOnWithoutNotify(isOn);
        return toggle;
    }
    ph::Node* MakeNode(const std::string& name) {
        return ph::RectTransform::Create(name, canvas)->GetNode();
    }
};

TEST_F(ToggleWidgetsTest, EachShowsTheToggleStateFromTheStartAndFollowsIt) {
    // The target starts visible while its toggle is off, so the widget has to hide it at start for
    // the first check to pass.
    ph::Toggle* music = MakeToggle("toggleMusic", false);
    ph::Node* musicOn = MakeNode("MusicOn");
    auto* visible = music->GetNode()->AddComponent<ToggleObjectVisible>();
    visible->gaTarget = musicOn;

    ph::Toggle* sound = MakeToggle("toggleSound", true);
    ph::Node* soundOn = MakeNode("SoundOn");
    ph::Node* soundOff = MakeNode("SoundOff");
    auto* both = sound->GetNode()->AddComponent<ToggleObjectVisibleAndInvisible>();
    both->gaOnTarget = soundOn;
    both->gaOffTarget = soundOff;
    // Together with the still visible soundOff this is the opposite of what an on toggle calls
    // for, so both targets have to be switched at start.
    soundOn->SetActive(false);

    ph::Toggle* vibration = MakeToggle("toggleVibration", true);
    ph::RectTransform* labelRect = ph::RectTransform::Create("label", vibration->GetNode());
    auto* label = labelRect->GetNode()->AddComponent<ph::Text>();
    label->SetRaycastTarget(false);  // clicks further down go to the music toggle
    auto* color = vibration->GetNode()->AddComponent<ToggleTextColor>();
    color->txtTarget = label;
    color->colorOn = {0, 1, 0, 1};
    color->colorOff = {0.5f, 0.5f, 0.5f, 1};

    // Targets and colours have to be assigned before this frame, because the widgets apply the
    // toggle's state when they start.
    Frames(1);  // the components start
    EXPECT_FALSE(musicOn->ActiveSelf()) << "shown right before the toggle is touched";
    EXPECT_TRUE(soundOn->ActiveSelf());
    EXPECT_FALSE(soundOff->ActiveSelf());
    EXPECT_EQ(label->GetColor(), ph::Color(0, 1, 0, 1));

    // No frame runs between these changes and the checks, so the widgets have to react inside the
    // toggle's own notification.
    music->SetIsOn(true);
    sound->SetIsOn(false);
    vibration->SetIsOn(false);
    EXPECT_TRUE(musicOn->ActiveSelf());
    EXPECT_FALSE(soundOn->ActiveSelf());
    EXPECT_TRUE(soundOff->ActiveSelf());
    EXPECT_EQ(label->GetColor(), ph::Color(0.5f, 0.5f, 0.5f, 1));

    // A click on the toggle reaches the component too.
    ph::RectTransform::Of(*music->GetNode()).SetSizeDelta({200, 200});
    // The image gives the toggle's node a graphic that the pointer can hit. The toggle is on at
    // this point, so one click must turn it off.
    music->GetNode()->AddComponent<ph::UiImage>();
    Frames(1);
    ClickAt(Centre());
    EXPECT_FALSE(music->IsOn());
    EXPECT_FALSE(musicOn->ActiveSelf());

    // The component can go while its toggle stays.
    ph::Engine::GetScene().Destroy(visible);
    // The frame completes the destruction. After it the widget must no longer be listening, or the
    // toggle would call into a component that is gone; musicOn staying hidden while the toggle is
    // on shows the link is cut.
    Frames(1);
    music->SetIsOn(true);
    EXPECT_FALSE(musicOn->ActiveSelf());
}

// --- TypewriterEffect --------------------------------------------------------------

class TypewriterTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        ph::RectTransform* rt = ph::RectTransform::Create("txtTalk", canvas);
        text = rt->GetNode()->AddComponent<ph::Text>();
        // The typewriter shares its node with the text it writes to, and gets no other reference
        // to it here.
        typewriter = rt->GetNode()->AddComponent<TypewriterEffect>();
        Frames(1);
    }
    ph::Text* text = nullptr;
    TypewriterEffect* typewriter = nullptr;
};

TEST_F(TypewriterTest, RevealsCharactersOverRealTimeAndEndsOncePastTheLastOne) {
    // Ten characters, four of them beyond ASCII: counted as characters.
    const std::string words = "ab\u661F\u661Fcdé\u2605fg";
    int ended = 0;
    // Leftover text makes the empty string expected below meaningful: Show has to clear the label
    // at once, before a frame has run.
    text->SetText("old");
    ph::Time::SetTimeScale(0);  // real time: it types while the game is paused
    typewriter->Show(
        words, [&] { ++ended; }, 5);
    EXPECT_EQ(text->GetText(), "");
    EXPECT_TRUE(typewriter->isTyping);

    // 31 frames at 5 characters a second give 31 / 60 * 5 = 2.58, cut down to 2. After 63 frames
    // it is 5.25, cut down to 5, and the two stars count as one character each although they take
    // several bytes.
    Frames(31);  // 0.5 s typed: two characters
    EXPECT_EQ(text->GetText(), "ab");
    Frames(32);  // just over 1 s: five
    EXPECT_EQ(text->GetText(), "ab\u661F\u661Fc");

    // Then frame by frame: the whole text once 2 s have passed, the end in
    // the first frame whose count passes ten.
    bool sawWhole = false;
    // The limit keeps a missing end callback from looping for ever. Typing ends after about 2.2 s,
    // or 132 frames, and 63 have already run, so 200 more are plenty.
    for (int frame = 0; frame < 200 && ended == 0; ++frame) {
        // Read before the frame, because the frame shows the count of the timer as it stood before
        // adding its own step. A timer of 2.1 gives 10, the whole text without the end; 2.2 gives
        // 11, which ends it.
        const int count = static_cast<int>(typewriter->timer * typewriter->charsPerSecond);
        ph::Engine::Frame();
        if (count > 10) {
            EXPECT_EQ(ended, 1) << "ends in the first frame past ten";
        } else {
            EXPECT_EQ(ended, 0);
            if (count == 10) {
                EXPECT_EQ(text->GetText(), words);
                sawWhole = true;
            }
        }
    }
    // Without this check the test could pass with the text never having been whole before the end
    // callback.
    EXPECT_TRUE(sawWhole);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(typewriter->isTyping);
    EXPECT_EQ(text->GetText(), words);
    Frames(10);
    EXPECT_EQ(ended, 1);
}

TEST_F(TypewriterTest, FinishTypeSkipsToTheEndOnceAndTheSpeedIsAtLeastOne) {
    int ended = 0;
    typewriter->Show(
        "Hello there", [&] { ++ended; }, 0.1f);
    EXPECT_FLOAT_EQ(typewriter->charsPerSecond, 1);
    // At the raised speed of 1, 70 frames give 1.17, so one character. At the requested 0.1 the
    // label would still be empty.
    Frames(70);  // a little over a second: one character
    EXPECT_EQ(text->GetText(), "H");
    typewriter->FinishType();
    EXPECT_EQ(text->GetText(), "Hello there");
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(typewriter->timer, 0);
    // The first call cleared the typing state, so this one must find nothing to finish and must
    // not run the callback again.
    typewriter->FinishType();
    Frames(5);
    EXPECT_EQ(ended, 1) << "not typing: nothing more";

    // The next text from inside the end callback.
    typewriter->Show(
        "A", [&] { typewriter->Show("BC", {}, 20); }, 20);
    // At 20 characters a second "A" ends after about 0.1 s, inside these ten frames, and its
    // callback starts "BC". The widget has to be done with the first text before it runs the
    // callback; otherwise its own clean-up would wipe out the new one.
    Frames(10);
    EXPECT_TRUE(typewriter->isTyping || text->GetText() == "BC");
    Frames(20);
    EXPECT_EQ(text->GetText(), "BC");
}

// --- small effects -----------------------------------------------------------------

using SmallWidgetsTest = WidgetsTest;

TEST_F(SmallWidgetsTest, RotateAnimationTurnsOnGameTimeAboutItsAxis) {
    ph::Node* spinner = ph::Engine::GetScene().CreateNode("Spinner");
    auto* rotate = spinner->AddComponent<RotateAnimation>();
    Frames(60);  // one second at 100 degrees per second, decreasing
    // 100 degrees downwards from 0 is -100, which reads as 260 because the angle is reported
    // between 0 and 360.
    EXPECT_NEAR(spinner->LocalEulerAngles().z, 260, 0.05f);

    ph::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(spinner->LocalEulerAngles().z, 260, 0.05f) << "stands still while paused";
    ph::Time::SetTimeScale(1);

    // About X past 90 degrees it keeps turning the same way.
    spinner->SetLocalRotation(ph::IdentityQuat());
    // The fields are changed on a running widget, so they have to be read as it turns and not just
    // when it starts.
    rotate->axis = RotateAnimation::Axis::X;
    rotate->direction = 1;
    rotate->speed = 90;
    Frames(120);  // 180 degrees
    const ph::Quat expected = glm::angleAxis(glm::radians(180.0f), ph::Vec3(1, 0, 0));
    // Quaternions are compared because Euler angles about X become ambiguous past 90 degrees. A
    // quaternion and its negative are the same rotation, so the dot product may be 1 or -1, hence
    // the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(spinner->LocalRotation(), expected)), 1.0f, 1e-4f);
}

TEST_F(SmallWidgetsTest, DelayDestroyReportsTheNodeGoingForAnyReason) {
    ph::Scene& scene = ph::Engine::GetScene();
    ph::Node* effect = scene.CreateNode("Effect");
    int destroyed = 0;
    effect->AddComponent<DelayDestroy>()->Init(0.5f, [&] { ++destroyed; });
    // 25 frames are 0.42 s, short of the 0.5 s delay; the ten below bring it to 0.58 s, past it.
    Frames(25);
    EXPECT_EQ(destroyed, 0);
    EXPECT_NE(scene.Find("Effect"), nullptr);
    Frames(10);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene.Find("Effect"), nullptr);

    // Going with its parent, before the delay: reported once.
    ph::Node* parent = scene.CreateNode("Window");
    ph::Node* child = scene.CreateNode("Effect2", parent);
    child->AddComponent<DelayDestroy>()->Init(10, [&] { ++destroyed; });
    // The child goes with its parent, so the callback has to come from the node's destruction and
    // not from the ten-second delay running out.
    scene.Destroy(parent);
    Frames(1);
    EXPECT_EQ(destroyed, 2);
    // 700 frames are about 11.7 s, beyond the child's own delay, so a second report from a
    // leftover timer would show up here.
    Frames(700);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(SmallWidgetsTest, CameraScalerKeepsTheSceneTenPointEightUnitsWide) {
    struct Case {
        int width;
        int height;
        float halfHeight;
    };
    // The expected half height is 5.4 * height / width: 5.4 * 1920 / 1080 = 9.6 for the first
    // screen, and 5.4 * 1080 / 1920 = 3.0375 for the landscape one.
    for (const Case& c : {Case{1080, 1920, 9.6f}, Case{1080, 2400, 12.0f}, Case{1536, 2048, 7.2f},
                          Case{1920, 1080, 3.0375f}}) {
        // The size has to be set before the scaler is added, because the camera is checked
        // straight afterwards with no frame in between.
        ph::Screen::SetSize(c.width, c.height);
        ph::Node* node = ph::Engine::GetScene().CreateNode("Main Camera");
        auto* camera = node->AddComponent<ph::Camera>();
        node->AddComponent<CameraScaler>();
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), c.halfHeight) << c.width << "x" << c.height;
        // The orthographic size is half the visible height, so it is doubled before the aspect
        // ratio turns it into a width.
        const float visibleWidth = camera->OrthographicSize() * 2 * static_cast<float>(c.width) /
                                   static_cast<float>(c.height);
        EXPECT_NEAR(visibleWidth, 10.8f, 1e-4f);
        // Not recomputed later.
        ph::Screen::SetSize(500, 500);
        Frames(1);
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), c.halfHeight);
        ph::Engine::GetScene().DestroyImmediate(node);
    }
}

TEST_F(SmallWidgetsTest, RotateAndFlyImageStepsThroughItsPicturesOnGameTime) {
    ph::RectTransform* rt = ph::RectTransform::Create("imgStar", canvas);
    auto* image = rt->GetNode()->AddComponent<ph::UiImage>();
    auto* flip = rt->GetNode()->AddComponent<RotateAndFlyImage>();
    // The pictures are added after the component but before its first frame, so that it has them
    // when it starts.
    for (int i = 0; i < 3; ++i) {
        flip->sprites.push_back(ph::Sprite::FromTexture(
            ph::Texture::Create("frame" + std::to_string(i), 8, 8, ph::TextureFormat::Rgba8)));
    }
    Frames(1);
    // Which picture comes first is left open; it just has to be a valid index and the one on show.
    const int first = flip->index;
    ASSERT_GE(first, 0);
    ASSERT_LT(first, 3);
    EXPECT_EQ(image->GetSprite(), flip->sprites[static_cast<std::size_t>(first)]);

    std::vector<int> seen{first};
    // Stepping one frame at a time and noting changes alone means no picture is missed. At seven
    // frames each, 60 frames give about eight changes, so with the first entry at least eight are
    // expected.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (flip->index != seen.back()) seen.push_back(flip->index);
    }
    // About every 0.1 s (more than 0.1 s: seven frames each), wrapping round.
    ASSERT_GE(seen.size(), 8u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 3);
    EXPECT_EQ(image->GetSprite(), flip->sprites[static_cast<std::size_t>(flip->index)]);

    ph::Time::SetTimeScale(0);
    const int held = flip->index;
    Frames(30);
    EXPECT_EQ(flip->index, held);
}

// --- the registry ---------------------------------------------------------------------

TEST_F(SmallWidgetsTest, PrefabsNameTheWidgetsAndTheirFields) {
    // Both registrations have to come before Instantiate, which finds component types by the names
    // in the JSON.
    ph::RegisterUiComponents();
    RegisterWidgetComponents();
    // The toggle refers to "On" and "Off", which stand after it in the list, so references can be
    // resolved only once those nodes exist.
    const char* prefab = R"({ "name": "Panel", "root": { "name": "Panel",
        "components": [ { "type": "RectTransform" } ],
        "children": [
          { "name": "btnOk", "components": [ { "type": "RectTransform" }, { "type": "Image" },
              { "type": "Button" },
              { "type": "SelectableScale", "updateMode": "Normal", "shrinkScale": 0.8,
                "magnifyScale": 1.2, "duration": 0.4 } ] },
          { "name": "toggleMusic", "components": [ { "type": "RectTransform" }, { "type": "Toggle" },
              { "type": "ToggleObjectVisibleAndInvisible", "gaOnTarget": { "node": "On" },
                "gaOffTarget": { "node": "Off" } } ] },
          { "name": "On" }, { "name": "Off" },
          { "name": "Spinner", "components": [ { "type": "RotateAnimation", "speed": 30,
              "direction": 1, "axis": "Y" } ] }
        ] } })";
    auto parsed = ph::Prefab::Parse(prefab, "Panel");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    auto made = parsed->Instantiate(canvas);
    ASSERT_TRUE(made.Ok()) << made.Error();
    auto* scale = (*made)->Find("btnOk")->GetComponent<SelectableScale>();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->updateMode, SelectableUpdateMode::Normal);
    EXPECT_FLOAT_EQ(scale->shrinkScale, 0.8f);
    EXPECT_FLOAT_EQ(scale->magnifyScale, 1.2f);
    EXPECT_FLOAT_EQ(scale->duration, 0.4f);
    // The JSON does not mention tr, so the widget has to fall back on its own node.
    EXPECT_EQ(scale->tr, scale->GetNode());
    auto* rotate = (*made)->Find("Spinner")->GetComponent<RotateAnimation>();
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->axis, RotateAnimation::Axis::Y);
    EXPECT_EQ(rotate->direction, 1);
    // The toggle's JSON gives no state and it comes up off, so after this frame "Off" is shown and
    // "On" hidden.
    Frames(1);
    EXPECT_TRUE((*made)->Find("Off")->ActiveSelf());
    EXPECT_FALSE((*made)->Find("On")->ActiveSelf());

    for (const char* type :
         {"SelectableScale", "ToggleObjectVisible", "ToggleObjectVisibleAndInvisible",
          "ToggleTextColor", "TypewriterEffect", "RotateAndFlyImage", "RotateAnimation",
          "DelayDestroy", "CameraScaler", "ExplodeOutAndFlyEffect", "ExplodeOutAndFlyGroup",
          "ExplodeOutAndFlyObject"})
        EXPECT_TRUE(ph::ComponentRegistry::Has(type)) << type;

    struct Bad {
        const char* component;
        const char* message;
    };
    // These are well-formed JSON with a wrong value in a field, so Parse accepts them and
    // Instantiate has to fail, with a message that names the field or the unknown curve.
    for (const Bad& bad :
         {Bad{R"({"type":"SelectableScale","updateMode":"Fast"})", "updateMode"},
          Bad{R"({"type":"SelectableScale","updateMode":3})", "updateMode"},
          Bad{R"({"type":"RotateAnimation","axis":"W"})", "axis"},
          Bad{R"({"type":"ExplodeOutAndFlyGroup","config":{"flyEase":"Wobbly"}})",
              "no easing curve named 'Wobbly'"},
          Bad{R"({"type":"ExplodeOutAndFlyGroup","objPrefab":[1]})", "objPrefab"},
          Bad{R"({"type":"ExplodeOutAndFlyEffect","groups":[{"name":5}]})", "groups"}}) {
        const std::string json =
            std::string(R"({"name":"W","root":{"name":"W","components":[)") + bad.component + "]}}";
        auto p = ph::Prefab::Parse(json, "W");
        ASSERT_TRUE(p.Ok()) << p.Error();
        auto m = p->Instantiate(canvas);
        ASSERT_FALSE(m.Ok()) << bad.component;
        EXPECT_THAT(m.Error(), HasSubstr(bad.message)) << bad.component;
    }
}

}  // namespace
