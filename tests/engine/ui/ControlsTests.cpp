// The controls driven by the pointer and the keyboard through real frames:
// toggles (alone and in a group), sliders (pressing, dragging, a time bar
// driven by code) and input fields (focus, typing, backspace, paste, the
// e-mail filter, the limit, ending the edit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace ph::testing {
namespace {

// Supplies a canvas and a toggle builder; the slider and input field fixtures build on it for the
// same canvas.
class UiControlsTest : public UiTest {
protected:
    // The base is set up first because the canvas is made in the world it prepares.
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
    }
    Toggle* MakeToggle(const std::string& name, Vec2 at) {
        UiImage* bg = ImageBox(name, canvas_->GetNode(), at, {120, 120});
        UiImage* check = ImageBox("Checkmark", bg->GetNode(), {0, 0}, {80, 80});
        // The checkmark lies over the middle of the background, just where the tests tap. It is
        // taken out of hit testing so that the press reaches the background, which carries the
        // toggle.
        check->SetRaycastTarget(false);
        auto* t = bg->GetNode()->AddComponent<Toggle>();
        t->SetGraphic(check);
        return t;
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(UiControlsTest, AToggleFlipsOnClickAndShowsItsCheckmark) {
    Toggle* t = MakeToggle("tglMusic", {0, 0});
    std::vector<bool> changes;
    t->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // One frame before anything is measured or tapped, so that the controls have been through an
    // update.
    Frame();
    EXPECT_EQ(t->GetGraphic()->TintColor().a, 0) << "off at start: hidden";
    const Vec2 at = CentreOf(*t->GetComponent<RectTransform>());
    Tap(at);
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(t->GetGraphic()->TintColor().a, 1);
    Tap(at);
    EXPECT_FALSE(t->IsOn());
    // The silent setter changes the state without an event, and setting the same state again is no
    // change, so the list holds only the two taps.
    t->SetIsOnWithoutNotify(true);
    t->SetIsOn(true);  // no change, no event
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(UiControlsTest, TogglesOfAGroupAreOnOneAtATime) {
    auto* group = canvas_->GetNode()->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", {-200, 0});
    Toggle* b = MakeToggle("b", {200, 0});
    a->SetGroup(group);
    b->SetGroup(group);
    // Switched on before the listeners are added, so the log holds only what the taps cause.
    a->SetIsOn(true);
    std::vector<std::string> log;
    a->onValueChanged.AddListener([&](bool on) { log.push_back(on ? "a on" : "a off"); });
    b->onValueChanged.AddListener([&](bool on) { log.push_back(on ? "b on" : "b off"); });
    Frame();
    Tap(CentreOf(*b->GetComponent<RectTransform>()));
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());
    // The order matters: the old toggle reports off before the new one reports on, so a listener
    // does not see two of them on.
    EXPECT_EQ(log, (std::vector<std::string>{"a off", "b on"}));
    Tap(CentreOf(*b->GetComponent<RectTransform>()));
    EXPECT_TRUE(b->IsOn()) << "the one that is on stays on";
    // With this allowed, the same tap that was refused above turns the last toggle off and leaves
    // the group with none on.
    group->SetAllowSwitchOff(true);
    Tap(CentreOf(*b->GetComponent<RectTransform>()));
    EXPECT_FALSE(group->AnyTogglesOn());
}

// Builds a slider from plain parts, so the tests can measure the fill and the handle on screen as
// well as read the value.
class UiSliderTest : public UiControlsTest {
protected:
    // A bar 400 wide: background, fill area with the fill, handle area with
    // the handle.
    Slider* MakeSlider() {
        UiImage* bg = ImageBox("sliderLeftTime", canvas_->GetNode(), {0, 0}, {400, 40});
        RectTransform* fillArea = RectTransform::Create("Fill Area", bg->GetNode());
        fillArea->SetFillParent();
        RectTransform* fill = RectTransform::Create("Fill", fillArea->GetNode());
        fill->GetNode()->AddComponent<UiImage>()->SetRaycastTarget(false);
        // No extra size: the fill is then just the share of the bar that the slider gives it, and
        // a value of 0.25 can be checked as a quarter of the bar's width.
        fill->SetSizeDelta({0, 0});
        RectTransform* handle = RectTransform::Create("Handle", bg->GetNode());
        handle->SetSizeDelta({20, 0});
        auto* s = bg->GetNode()->AddComponent<Slider>();
        s->SetFillRect(fill);
        s->SetHandleRect(handle);
        return s;
    }
};

TEST_F(UiSliderTest, ValueClampsRoundsAndMovesTheFill) {
    Slider* s = MakeSlider();
    std::vector<float> values;
    s->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // Set before the frame, so the rectangles read after it already show this value.
    s->SetValue(0.25f);
    Frame();
    const Rect bar = s->GetComponent<RectTransform>()->ScreenRect();
    const Rect fill = s->FillRect()->ScreenRect();
    EXPECT_NEAR(fill.width, bar.width * 0.25f, 1e-2f);
    EXPECT_NEAR(fill.x, bar.x, 1e-2f);
    EXPECT_NEAR(CentreOf(*s->HandleRect()).x, bar.x + bar.width * 0.25f, 1e-2f);
    s->SetValue(2);
    EXPECT_EQ(s->Value(), 1);
    // Raising the maximum and switching to whole numbers leave the value at 1 and raise no event.
    // Then 3.6 rounds to 4, and 7 is set silently, which is why the list ends at 4.
    s->SetMaxValue(10);
    s->SetWholeNumbers(true);
    s->SetValue(3.6f);
    EXPECT_EQ(s->Value(), 4);
    s->SetValueWithoutNotify(7);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1, 4}));
    s->SetDirection(SliderDirection::RightToLeft);
    // Rounding is switched off and the range put back first; with whole numbers on, 0.25 could not
    // be held.
    s->SetWholeNumbers(false);
    s->SetMaxValue(1);
    s->SetValue(0.25f);
    Frame();
    const Rect reversed = s->FillRect()->ScreenRect();
    // Filling from the right, the fill's right edge stays on the bar's right edge and its width is
    // still a quarter.
    EXPECT_NEAR(reversed.x + reversed.width, bar.x + bar.width, 1e-2f);
    EXPECT_NEAR(reversed.width, bar.width * 0.25f, 1e-2f);
}

TEST_F(UiSliderTest, PressingAndDraggingSetTheValue) {
    Slider* s = MakeSlider();
    Frame();
    const Rect bar = s->GetComponent<RectTransform>()->ScreenRect();
    const float y = bar.y + bar.height * 0.5f;
    // A press alone sets the value, from where along the bar it lands; no drag is needed.
    Input::Queue(InputEvent::TouchDown(0, {bar.x + bar.width * 0.25f, y}));
    Frame();
    EXPECT_NEAR(s->Value(), 0.25f, 1e-3f);
    // The finger also moves 30 away from the bar's middle line. The drag goes on and only the
    // position along the bar counts.
    Input::Queue(InputEvent::TouchMove(0, {bar.x + bar.width * 0.75f, y + 30}));
    Frame();
    EXPECT_NEAR(s->Value(), 0.75f, 1e-3f);
    Input::Queue(InputEvent::TouchMove(0, {bar.x + bar.width * 2, y}));
    Frame();
    EXPECT_EQ(s->Value(), 1) << "clamped past the end";
    // Ends this drag, so the tap below begins a new press of its own.
    Input::Queue(InputEvent::TouchUp(0, {bar.x + bar.width * 2, y}));
    Frame();
    // A time bar: not interactable, driven by code only.
    s->SetInteractable(false);
    // A tap here would set 0.1 on an interactable slider; the value staying at 1 shows that the
    // press is ignored.
    Tap({bar.x + bar.width * 0.1f, y});
    EXPECT_EQ(s->Value(), 1);
}

// Records what the field reports, each change and each ended edit, so the tests can check the
// events as well as the text.
class UiInputFieldTest : public UiControlsTest {
protected:
    // The placeholder and the shown text are two separate texts filling the same background. The
    // field sits on the background, shows one or the other and copies its own text into the
    // second.
    InputField* MakeField() {
        UiImage* bg = ImageBox("inputEmail", canvas_->GetNode(), {0, 0}, {600, 100});
        RectTransform* ph = RectTransform::Create("Placeholder", bg->GetNode());
        ph->SetFillParent();
        auto* placeholder = ph->GetNode()->AddComponent<Text>();
        placeholder->SetText("e-mail");
        RectTransform* tx = RectTransform::Create("Text", bg->GetNode());
        tx->SetFillParent();
        auto* text = tx->GetNode()->AddComponent<Text>();
        auto* field = bg->GetNode()->AddComponent<InputField>();
        field->SetPlaceholder(placeholder);
        field->SetTextComponent(text);
        field->onValueChanged.AddListener([this](const std::string& v) { changes_.push_back(v); });
        field->onEndEdit.AddListener([this](const std::string& v) { ended_.push_back(v); });
        return field;
    }
    std::vector<std::string> changes_, ended_;
};

TEST_F(UiInputFieldTest, TypingBackspaceAndPaste) {
    InputField* f = MakeField();
    Frame();
    EXPECT_TRUE(f->Placeholder()->Enabled());
    Type("ignored");  // not focused: typing goes nowhere
    EXPECT_EQ(f->GetText(), "");
    Tap(CentreOf(*f->GetComponent<RectTransform>()));
    ASSERT_TRUE(f->IsFocused());
    EXPECT_TRUE(Input::TextInputActive());
    Type("héllo ");
    Type("한");
    EXPECT_EQ(f->GetText(), "héllo 한");
    EXPECT_EQ(f->TextComponent()->GetText(), "héllo 한");
    EXPECT_FALSE(f->Placeholder()->Enabled());
    // The first backspace removes the Korean syllable, three bytes in UTF-8, as one character; the
    // second removes the space before it.
    PressKey(Key::Backspace);
    PressKey(Key::Backspace);
    EXPECT_EQ(f->GetText(), "héllo");
    Clipboard::SetProvider([] { return std::string("<b>x</b>\n"); }, nullptr);
    // Control goes down before V, so it is already held when V arrives and the pair is read as
    // paste.
    Input::Queue(InputEvent::KeyDown(Key::Control));
    Input::Queue(InputEvent::KeyDown(Key::V));
    Frame();
    // Both keys are released, or Control would still be held for the Enter press below.
    Input::Queue(InputEvent::KeyUp(Key::V));
    Input::Queue(InputEvent::KeyUp(Key::Control));
    Frame();
    EXPECT_EQ(f->GetText(), "héllo<b>x</b>") << "pasted as typed, newline dropped";
    EXPECT_EQ(f->TextComponent()->GetText(), "héllo<b>x</b>");
    EXPECT_FALSE(f->TextComponent()->SupportRichText()) << "typed tags are shown, not applied";
    // Two typed texts, two backspaces and one paste: a whole text typed or pasted at once is one
    // change.
    EXPECT_EQ(changes_.size(), 5u);
    // Enter ends the edit, which drops the focus, closes text input and reports the final text
    // once.
    PressKey(Key::Enter);
    EXPECT_FALSE(f->IsFocused());
    EXPECT_FALSE(Input::TextInputActive());
    EXPECT_EQ(ended_, (std::vector<std::string>{"héllo<b>x</b>"}));
}

TEST_F(UiInputFieldTest, TheEmailFilterAndTheLimit) {
    struct Case {
        ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    // A limit of 0 means no limit. The e-mail filter drops a second @, a dot that follows a dot, a
    // dot at the start, spaces and non-Latin letters. An integer keeps a minus only at the front,
    // and a decimal keeps one dot. The last case shows that the limit counts characters and not
    // bytes: three syllables are nine bytes.
    const Case cases[] = {
        {ContentType::EmailAddress, 0, "Ann.Lee@@mail..com", "Ann.Lee@mail.com"},
        {ContentType::EmailAddress, 0, ".a b+c@d_e",
         "a"
         "b+c@d_e"},
        {ContentType::EmailAddress, 0, "名@x.kr", "@x.kr"},
        {ContentType::IntegerNumber, 0, "-12-3a4", "-1234"},
        {ContentType::DecimalNumber, 0, "3.1.4", "3.14"},
        {ContentType::Alphanumeric, 0, "a-b_c9", "abc9"},
        {ContentType::Standard, 5, "abcdefg", "abcde"},
        {ContentType::Standard, 3, "한국어입니다", "한국어"},
    };
    InputField* f = MakeField();
    Frame();
    for (const Case& c : cases) {
        // Cleared first, because what is already in the field decides what may follow, such as a
        // second @ or dot.
        f->SetText("");
        f->SetContentType(c.type);
        f->SetCharacterLimit(c.limit);
        f->Append(c.typed);
        EXPECT_EQ(f->GetText(), c.expected) << c.typed;
    }
    f->SetContentType(ContentType::Password);
    // Lifts the limit of 3 left by the last case, so the three stars come from the text alone: one
    // for each character, though the text is five bytes long.
    f->SetCharacterLimit(0);
    f->SetText("pw한");
    EXPECT_EQ(f->TextComponent()->GetText(), "***");
}

TEST_F(UiInputFieldTest, APressElsewhereEndsTheEditAndTheCaretBlinks) {
    InputField* f = MakeField();
    f->SetCaretBlinkRate(1);  // half a second on, half off
    Frame();
    Tap(CentreOf(*f->GetComponent<RectTransform>()));
    ASSERT_TRUE(f->IsFocused());
    std::vector<bool> visible;
    for (int i = 0; i < 60; ++i) {
        Frame();
        visible.push_back(f->CaretVisible());
    }
    // Asks only for more than 20 of the 60 frames in each state, so it does not matter at which
    // point of the blink the sampling starts.
    EXPECT_GT(std::count(visible.begin(), visible.end(), true), 20);
    EXPECT_GT(std::count(visible.begin(), visible.end(), false), 20);
    Type("a@b.c");
    // Losing the focus ends the edit as Enter does: the text is kept and reported once.
    Tap({50, 50});  // nothing there
    EXPECT_FALSE(f->IsFocused());
    EXPECT_FALSE(f->CaretVisible());
    EXPECT_EQ(ended_, (std::vector<std::string>{"a@b.c"}));
}

}  // namespace
}  // namespace ph::testing
