// The input dispatcher: which element the pointer hits (canvas order,
// hierarchy order, raycast targets, groups, masks), the order of pointer
// events a button sees with the mouse and with touch, switching all UI input
// off, and telling the 3D game that a tap hit the UI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace ph::testing {
namespace {

// Writes every pointer event it hears as "<name>.<event>".
class Recorder : public Component,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler {
public:
    Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPointerEnter(const PointerEventData&) override { Write("enter"); }
    void OnPointerExit(const PointerEventData&) override { Write("exit"); }
    void OnPointerDown(const PointerEventData&) override { Write("down"); }
    void OnPointerUp(const PointerEventData&) override { Write("up"); }
    void OnPointerClick(const PointerEventData&) override { Write("click"); }

private:
    void Write(const char* what) { log_->push_back(name_ + "." + what); }
    std::vector<std::string>* log_;
    std::string name_;
};

// Notes in Update whether the UI took the pointer this frame.
class OverUiProbe : public Component {
public:
    std::vector<bool> seen;
    bool clickedBeforeUpdate = false;
    bool* clicked = nullptr;

protected:
    void Update() override {
        seen.push_back(InputDispatcher::IsPointerOverUi());
        if (clicked && *clicked) clickedBeforeUpdate = true;
    }
};

class UiDispatcherTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
    }
    Button* MakeButton(const std::string& name, Vec2 at, Vec2 size = {200, 100},
                       Node* parent = nullptr) {
        UiImage* img = ImageBox(name, parent ? parent : canvas_->GetNode(), at, size);
        auto* b = img->GetNode()->AddComponent<Button>();
        b->onClick.AddListener([this, name] { log_.push_back(name + ".onClick"); });
        return b;
    }
    Canvas* canvas_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(UiDispatcherTest, TheTopMostRaycastTargetIsHit) {
    Button* below = MakeButton("below", {0, 0});
    Button* above = MakeButton("above", {50, 0});
    Frame();
    const Vec2 overlap = CentreOf(*below->GetComponent<RectTransform>()) + Vec2(60, 0);
    const Vec2 onlyBelow = CentreOf(*below->GetComponent<RectTransform>()) - Vec2(80, 0);
    EXPECT_EQ(InputDispatcher::Raycast(overlap), above->GetComponent<Graphic>()) << "later sibling";
    EXPECT_EQ(InputDispatcher::Raycast(onlyBelow), below->GetComponent<Graphic>());
    EXPECT_EQ(InputDispatcher::RaycastAll(overlap).size(), 2u);

    // Not a raycast target: the pointer passes through it.
    above->GetComponent<Graphic>()->SetRaycastTarget(false);
    EXPECT_EQ(InputDispatcher::Raycast(overlap), below->GetComponent<Graphic>());
    above->GetComponent<Graphic>()->SetRaycastTarget(true);

    // A group that does not block raycasts lets it through too.
    auto* group = above->GetNode()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(InputDispatcher::Raycast(overlap), below->GetComponent<Graphic>());
    group->SetBlocksRaycasts(true);

    // A canvas sorted above wins even though it comes first in the hierarchy;
    // an invisible full-screen image still takes the touch (a mask).
    Canvas* top = MakeCanvas("TopCanvas", 5);
    top->GetNode()->SetAsFirstSibling();
    RectTransform* mask = RectTransform::Create("UITouchMask", top->GetNode());
    mask->SetFillParent();
    auto* maskImage = mask->GetNode()->AddComponent<UiImage>();
    maskImage->SetColor({1, 1, 1, 0});
    Frame();
    EXPECT_EQ(InputDispatcher::Raycast(overlap), maskImage);
    top->SetSortingOrder(-1);
    EXPECT_EQ(InputDispatcher::Raycast(overlap), above->GetComponent<Graphic>());
}

TEST_F(UiDispatcherTest, AMaskedScrollAreaIsHitOnlyInsideItsMask) {
    RectTransform* area = Box("Scroll", canvas_->GetNode(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    area->GetNode()->AddComponent<RectMask2D>();
    Button* item = MakeButton("item", {0, 150}, {100, 200}, area->GetNode());
    Frame();
    const Rect r = area->ScreenRect();
    const Vec2 inside{r.x + r.width * 0.5f, r.y + r.height - 10};
    const Vec2 outside{r.x + r.width * 0.5f, r.y + r.height + 40};
    EXPECT_EQ(InputDispatcher::Raycast(inside), item->GetComponent<Graphic>());
    EXPECT_EQ(InputDispatcher::Raycast(outside), nullptr);
}

TEST_F(UiDispatcherTest, ButtonEventsInOrderWithTheMouseAndWithTouch) {
    // The button's own click (running onClick) comes first: components of a
    // node hear an event in the order they were added.
    Button* b = MakeButton("btn", {0, 0});
    b->GetNode()->AddComponent<Recorder>(&log_, "btn");
    Frame();
    const Vec2 at = CentreOf(*b->GetComponent<RectTransform>());
    const Vec2 away = at + Vec2(0, 400);

    MouseTo(away);
    MouseTo(at);
    Input::Queue(InputEvent::MouseDown(at));
    Frame();
    Input::Queue(InputEvent::MouseUp(at));
    Frame();
    MouseTo(away);
    EXPECT_EQ(log_, (std::vector<std::string>{"btn.enter", "btn.down", "btn.up", "btn.onClick",
                                              "btn.click", "btn.exit"}));

    // A finger: it enters as it lands and leaves as it lifts.
    log_.clear();
    Tap(at);
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"btn.enter", "btn.down", "btn.up", "btn.onClick",
                                              "btn.click", "btn.exit"}));
    // The selectable's own listener lists hear the same events.
    int downs = 0;
    b->onPointerDown.AddListener([&](const PointerEventData&) { ++downs; });
    Tap(at);
    EXPECT_EQ(downs, 1);
}

TEST_F(UiDispatcherTest, AClickNeedsTheReleaseOverThePressedButton) {
    Button* a = MakeButton("a", {-300, 0});
    Button* c = MakeButton("c", {300, 0});
    a->GetNode()->AddComponent<Recorder>(&log_, "a");
    c->GetNode()->AddComponent<Recorder>(&log_, "c");
    Frame();
    const Vec2 pa = CentreOf(*a->GetComponent<RectTransform>());
    const Vec2 pc = CentreOf(*c->GetComponent<RectTransform>());
    Input::Queue(InputEvent::TouchDown(0, pa));
    Frame();
    Input::Queue(InputEvent::TouchMove(0, pc));
    Frame();
    Input::Queue(InputEvent::TouchUp(0, pc));
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"a.enter", "a.down", "a.exit", "c.enter", "a.up",
                                              "c.exit"}));
}

TEST_F(UiDispatcherTest, ANonInteractableButtonHearsThePointerButDoesNotClick) {
    Button* b = MakeButton("btn", {0, 0});
    b->GetNode()->AddComponent<Recorder>(&log_, "btn");
    b->SetInteractable(false);
    Frame();
    Tap(CentreOf(*b->GetComponent<RectTransform>()));
    EXPECT_EQ(log_, (std::vector<std::string>{"btn.enter", "btn.down", "btn.up", "btn.click",
                                              "btn.exit"}));
    EXPECT_EQ(b->CurrentState(), SelectionState::Disabled);
    // A canvas group above switches it off the same way.
    log_.clear();
    b->SetInteractable(true);
    canvas_->GetNode()->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap(CentreOf(*b->GetComponent<RectTransform>()));
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "btn.onClick"), 0);
}

TEST_F(UiDispatcherTest, SwitchedOffNothingReachesTheUi) {
    Button* b = MakeButton("btn", {0, 0});
    b->GetNode()->AddComponent<Recorder>(&log_, "btn");
    Frame();
    const Vec2 at = CentreOf(*b->GetComponent<RectTransform>());
    InputDispatcher* dispatcher = InputDispatcher::Current();
    ASSERT_NE(dispatcher, nullptr);

    // Off while the finger is down: the button is let go, without a click.
    Input::Queue(InputEvent::TouchDown(0, at));
    Frame();
    dispatcher->SetEnabled(false);
    EXPECT_EQ(InputDispatcher::Current(), nullptr);
    Input::Queue(InputEvent::TouchUp(0, at));
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"btn.enter", "btn.down", "btn.up", "btn.exit"}));
    EXPECT_FALSE(b->IsPointerDown());

    log_.clear();
    Tap(at);
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(InputDispatcher::IsPointerOverUi());

    dispatcher->SetEnabled(true);
    Tap(at);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "btn.onClick"), 1);
}

TEST_F(UiDispatcherTest, APointerTheDebugOverlayHasIsNotTheUis) {
    Button* b = MakeButton("btn", {0, 0});
    Frame();
    const Vec2 at = CentreOf(*b->GetComponent<RectTransform>());

    // An overlay over the button takes the click and the hover.
    Input::SetPointerCaptured(true);
    MouseClick(at);
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(InputDispatcher::IsPointerOverUi());

    // A press that began on the button still ends on it.
    Input::SetPointerCaptured(false);
    Input::Queue(InputEvent::MouseMove(at));
    Input::Queue(InputEvent::MouseDown(at));
    Frame();
    Input::SetPointerCaptured(true);
    Input::Queue(InputEvent::MouseUp(at));
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"btn.onClick"}));
}

TEST_F(UiDispatcherTest, TheGameSeesTapsOnTheUiBeforeItsUpdate) {
    Button* b = MakeButton("btn", {0, 0});
    bool clicked = false;
    b->onClick.AddListener([&] { clicked = true; });
    auto* probe = Engine::GetScene().CreateNode("ItemManager")->AddComponent<OverUiProbe>();
    probe->clicked = &clicked;
    Frame();
    const Vec2 at = CentreOf(*b->GetComponent<RectTransform>());
    probe->seen.clear();
    Input::Queue(InputEvent::TouchDown(0, at + Vec2(0, 600)));  // the 3D scene
    Frame();
    Input::Queue(InputEvent::TouchUp(0, at + Vec2(0, 600)));
    Frame();
    Input::Queue(InputEvent::TouchDown(0, at));  // the button
    Frame();
    Input::Queue(InputEvent::TouchUp(0, at));
    Frame();
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(probe->clickedBeforeUpdate) << "the click ran in the UI step, before Update";
}

TEST_F(UiDispatcherTest, PressedStateTintsTheTargetGraphic) {
    Button* b = MakeButton("btn", {0, 0});
    ColorBlock colors;
    colors.fadeDuration = 0;
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b->SetColors(colors);
    Frame();
    const Vec2 at = CentreOf(*b->GetComponent<RectTransform>());
    Input::Queue(InputEvent::TouchDown(0, at));
    Frame();
    EXPECT_EQ(b->CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(b->GetComponent<Graphic>()->TintColor(), colors.pressedColor);
    Input::Queue(InputEvent::TouchUp(0, at));
    Frame();
    EXPECT_EQ(b->GetComponent<Graphic>()->TintColor(), colors.normalColor);
}

TEST_F(UiDispatcherTest, ADestroyedHoveredButtonIsForgotten) {
    Button* b = MakeButton("btn", {0, 0});
    Frame();
    const Vec2 at = CentreOf(*b->GetComponent<RectTransform>());
    Input::Queue(InputEvent::TouchDown(0, at));
    Frame();
    Engine::GetScene().Destroy(b->GetNode());
    Frame();
    Input::Queue(InputEvent::TouchUp(0, at));
    Frame();  // nothing to send to; must not touch the freed node
    EXPECT_EQ(InputDispatcher::Current()->Pressed(), nullptr);
}

}  // namespace
}  // namespace ph::testing
