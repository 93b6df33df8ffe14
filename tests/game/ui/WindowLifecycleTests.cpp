// The window base and the manager driven through real frames: transitions
// with and without animations, a show cancelling a hide, hide actions, the
// exist types, freezing and hiding by display type, the back action, the
// popup mask's stacking and colours, and the touch-mask counter.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "game/ui/UIConstant.h"
#include "tests/game/ui/UIFixture.h"
#include "tests/game/util/LogCapture.h"

namespace {

// Drives TestWindow instances through the manager and checks their states, the open list, the
// popup mask and the touch-mask counter. MakeWindow registers each window; one without show or
// hide seconds gets no animator and ends its transitions within the call, while an animated one
// needs frames, usually run by FramesUntil. The touch-mask count carries over from one transition
// to the next within a test, so an expected value depends on the shows and hides before it.
class WindowLifecycleTest : public UIFixture {};

TEST_F(WindowLifecycleTest, AWindowWithoutAnimationReachesShowAndHideWithinTheCall) {
    TestWindow* w = MakeWindow({.name = "Plain"});
    // Null is the state before the first show, distinct from Hide, which a window has only after a
    // hide has run.
    EXPECT_EQ(w->DisplayState(), DisplayState::Null);
    EXPECT_FALSE(w->CachedNode()->ActiveSelf()) << "registration switches the window off";
    // MakeWindow creates the node under manager->windows; InitWindow moves it to the layer of its
    // type, here the default Popup.
    EXPECT_EQ(w->CachedNode()->Parent(), manager->uiPopupTr->GetNode());

    manager->ShowWindow("Plain");
    // No frame runs anywhere in this test, so each state seen here was reached inside the call
    // itself.
    EXPECT_EQ(w->DisplayState(), DisplayState::Show);
    EXPECT_TRUE(w->IsShow());
    EXPECT_TRUE(w->CachedNode()->ActiveSelf());
    EXPECT_TRUE(manager->IsShowWindow("Plain"));

    manager->HideWindow("Plain");
    EXPECT_EQ(w->DisplayState(), DisplayState::Hide);
    EXPECT_FALSE(w->CachedNode()->ActiveSelf());
    EXPECT_FALSE(manager->IsShowWindow("Plain"));
}

TEST_F(WindowLifecycleTest, AnimatedTransitionsCompleteAfterTheirStateOnRealTime) {
    TestWindow* w = MakeWindow({.name = "Animated", .showSeconds = 0.25f, .hideSeconds = 0.2f});
    // Paused game: window animations run on real time all the same.
    ph::Time::SetTimeScale(0);
    manager->ShowWindow("Animated");
    EXPECT_EQ(w->DisplayState(), DisplayState::Showing);
    EXPECT_TRUE(w->IsShow()) << "IsShow is true right after Show";
    Frames(10);  // 1/6 s: not yet
    EXPECT_EQ(w->DisplayState(), DisplayState::Showing);
    // The show lasts 0.25 s, or 15 frames, and 10 have run; the limit of 30 more leaves room for
    // the frames spent entering and leaving the state. The hide below lasts 0.2 s, or 12 frames,
    // under the same limit.
    EXPECT_TRUE(FramesUntil([&] { return w->DisplayState() == DisplayState::Show; }, 30));

    manager->HideWindow("Animated");
    EXPECT_EQ(w->DisplayState(), DisplayState::Hiding);
    EXPECT_TRUE(w->CachedNode()->ActiveSelf()) << "the node stays on for the hide animation";
    EXPECT_TRUE(masks->touchMask->ActiveSelf()) << "the touch mask is up during the hide";
    EXPECT_TRUE(FramesUntil([&] { return w->DisplayState() == DisplayState::Hide; }, 30));
    EXPECT_FALSE(w->CachedNode()->ActiveSelf());
    EXPECT_FALSE(masks->touchMask->ActiveSelf());
}

TEST_F(WindowLifecycleTest, AStateWithoutLengthIsLoggedAndCompletesAtOnceAfterwards) {
    // One length above 0 is enough for MakeWindow to add an animator, so this window takes the
    // animated path with a Show state of length 0.
    TestWindow* w = MakeWindow({.name = "Flat", .showSeconds = 0, .hideSeconds = 0.2f});
    LogCapture log;
    manager->ShowWindow("Flat");
    EXPECT_EQ(w->DisplayState(), DisplayState::Showing);
    // The call itself only reaches Showing; the missing length is noticed, logged and passed over
    // in the frames that follow.
    Frames(2);
    EXPECT_EQ(w->DisplayState(), DisplayState::Show);
    // The window's name is put straight before the message without a space. Comparing the whole
    // list also shows that it is logged just once.
    EXPECT_EQ(log.Bodies(), (std::vector<std::string>{"FlatanimationTime Error"}));
}

TEST_F(WindowLifecycleTest, AShowDuringTheHideCancelsItAndLowersTheTouchCount) {
    // The count runs through this test as follows: the first show completes (-1), the hide raises
    // it (0), the second show takes that raise back (-1) and then completes (-2).
    TestWindow* w = MakeWindow({.name = "Back", .showSeconds = 0.2f, .hideSeconds = 0.3f});
    manager->ShowWindow("Back");
    ASSERT_TRUE(FramesUntil([&] { return w->DisplayState() == DisplayState::Show; }));
    // No window raises the mask on opening, yet the completed show lowers it.
    EXPECT_EQ(masks->touchMaskCount, -1);

    manager->HideWindow("Back");
    EXPECT_EQ(masks->touchMaskCount, 0);
    // 3 frames are 0.05 s, well inside the 0.3 s hide, so the next show meets a hide that is still
    // running.
    Frames(3);
    ASSERT_EQ(w->DisplayState(), DisplayState::Hiding);

    manager->ShowWindow("Back");  // Hiding is not open: the show goes ahead
    EXPECT_EQ(w->DisplayState(), DisplayState::Showing);
    EXPECT_EQ(masks->touchMaskCount, -1) << "the cancelled hide's raise is taken back";
    EXPECT_TRUE(masks->touchMask->ActiveSelf()) << "counting alone leaves the mask as it is";

    ASSERT_TRUE(FramesUntil([&] { return w->DisplayState() == DisplayState::Show; }));
    EXPECT_EQ(masks->touchMaskCount, -2);
    EXPECT_FALSE(masks->touchMask->ActiveSelf());
    // One second is far longer than the 0.3 s hide, so a completion left pending would have
    // switched the node off by now.
    Frames(60);  // the hide's completion never comes
    EXPECT_EQ(w->DisplayState(), DisplayState::Show);
    EXPECT_TRUE(w->CachedNode()->ActiveSelf());
    EXPECT_TRUE(manager->IsShowWindow("Back"));
}

TEST_F(WindowLifecycleTest, TheTouchMaskGoesOffAtTheFirstCompletedHideOnceTheCountDrifted) {
    // A hides in 0.2 s and B in 0.4 s, so A completes while B is still on its way out.
    TestWindow* a = MakeWindow({.name = "A", .showSeconds = 0.1f, .hideSeconds = 0.2f});
    TestWindow* b = MakeWindow({.name = "B", .showSeconds = 0.1f, .hideSeconds = 0.4f});
    manager->ShowWindow("A");
    manager->ShowWindow("B");
    ASSERT_TRUE(FramesUntil([&] {
        return a->DisplayState() == DisplayState::Show && b->DisplayState() == DisplayState::Show;
    }));
    // Each completed show lowered the count by one, with no raise before it.
    EXPECT_EQ(masks->touchMaskCount, -2);

    manager->HideWindow("A");
    EXPECT_TRUE(masks->touchMask->ActiveSelf()) << "a raise always switches the mask on";
    manager->HideWindow("B");
    // The two raises bring the count from -2 back to 0, although two hides are running.
    EXPECT_EQ(masks->touchMaskCount, 0);
    ASSERT_TRUE(FramesUntil([&] { return a->DisplayState() == DisplayState::Hide; }));
    EXPECT_EQ(b->DisplayState(), DisplayState::Hiding);
    // A's completion lowers the count from 0 to -1 and the mask goes off, with B still Hiding.
    EXPECT_EQ(masks->touchMaskCount, -1);
    EXPECT_FALSE(masks->touchMask->ActiveSelf()) << "off at the first completed hide";
}

TEST_F(WindowLifecycleTest, HideActionsRunOnlyWhenAskedAndAtMostOnce) {
    MakeWindow({.name = "Shop"});
    // Keeps the argument of each call: the size tells how often the action ran, the entries what
    // it was given.
    std::vector<const WindowParameter*> calls;
    auto action = [&](const WindowParameter* p) { calls.push_back(p); };

    manager->ShowWindow("Shop", action);
    manager->HideWindow("Shop");
    EXPECT_TRUE(calls.empty()) << "hiding by name never runs the hide action";

    // This show's action takes the place of the one left from the first show, which never ran.
    // Were both kept, the hide below would record two calls.
    manager->ShowWindow("Shop", WindowParameter(7), action);
    auto* shop = manager->GetWindow("Shop");
    EXPECT_EQ(shop->windowShowParameter->IntValue(), 7);
    shop->HideWithAction();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], nullptr) << "nothing sets the hide parameter";
    // The window is already closed here, and hiding it again finds no action to run.
    shop->HideWithAction();
    EXPECT_EQ(calls.size(), 1u) << "the action is cleared once run";

    // An action that shows the window anew leaves the new show's action
    // for the next hide (by name it would be refused: the window is still open).
    int reopened = 0;
    // The outer action calls Show on the window itself, which stores a new action while the outer
    // one is still running. The stored action therefore has to be cleared before it is run:
    // clearing it afterwards would drop the new one, and reopened would stay 0.
    manager->ShowWindow("Shop", [&](const WindowParameter*) {
        shop->Show(
            std::nullopt, [&](const WindowParameter*) { ++reopened; }, "show");
    });
    // Runs the outer action, which only reopens the window. The second HideWithAction runs the
    // action stored by that reopening, and reopened becomes 1.
    shop->HideWithAction();
    EXPECT_EQ(reopened, 0);
    shop->HideWithAction();
    EXPECT_EQ(reopened, 1);
}

TEST_F(WindowLifecycleTest, ExistTypesTreatRepeatedShowsAsDeclared) {
    // None of the three has an animator, so each show and hide below is complete before the next
    // call.
    TestWindow* single = MakeWindow({.name = "Single", .exist = ExistType::Single});
    TestWindow* multi = MakeWindow({.name = "Multi", .exist = ExistType::Multi});
    TestWindow* repeat = MakeWindow({.name = "Repeat", .exist = ExistType::Repeat});
    for (const char* name : {"Single", "Multi", "Repeat"}) {
        manager->ShowWindow(name);
        manager->ShowWindow(name);
    }
    EXPECT_EQ(single->refreshes, 1) << "an open Single window ignores a second show";
    EXPECT_EQ(multi->refreshes, 1) << "a Multi window is already up at the second show";
    EXPECT_EQ(multi->ExistCount(), 2);
    EXPECT_EQ(repeat->refreshes, 2) << "a Repeat window shows again each time";
    // Showing a Repeat window again must not list it twice among the open windows.
    EXPECT_EQ(std::count(manager->showWindows.begin(), manager->showWindows.end(), repeat), 1);

    // A Multi window counts its shows: the first hide takes the count from 2 to 1 and leaves it
    // up, the second takes it to 0 and hides it.
    manager->HideWindow("Multi");
    EXPECT_EQ(multi->DisplayState(), DisplayState::Show) << "one show is still outstanding";
    EXPECT_EQ(multi->ExistCount(), 1);
    manager->HideWindow("Multi");
    EXPECT_EQ(multi->DisplayState(), DisplayState::Hide);
    EXPECT_EQ(multi->ExistCount(), 0);

    // Freezing and unfreezing leave the outstanding shows alone.
    manager->ShowWindow("Multi");
    manager->ShowWindow("Multi");
    // Freezing hides a window for a while and unfreezing shows it again; neither may count as a
    // hide or show, or the number of hides needed to close it would change.
    multi->Freeze();
    multi->UnFreeze();
    EXPECT_EQ(multi->ExistCount(), 2);
}

// What two open windows look like once an opener of the given display type is up. The StillOpen
// flags mean being listed in showWindows, apart from the state: a frozen window is in state Hide
// but stays listed, a hidden one is taken off the list.
struct DisplayCase {
    DisplayType display;
    DisplayState normalAfterOpen;  // the open Normal window once the opener is up
    DisplayState popupAfterOpen;   // the open Popup window
    bool normalStillOpen;
    bool popupStillOpen;
};

// Runs the test once for each DisplayCase in the table below, with the same fixture as the other
// lifecycle tests.
class DisplayTypeTest : public WindowLifecycleTest,
                        public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayTypeTest, OpeningFreezesOrHidesTheOthersAndClosingUnfreezesThem) {
    const DisplayCase& c = GetParam();
    TestWindow* normal = MakeWindow({.name = "Home", .type = WindowType::Normal});
    TestWindow* popup = MakeWindow({.name = "Below"});
    // Opener is a Popup like Below, so the types that freeze or hide popups must leave the opener
    // itself out.
    TestWindow* opener = MakeWindow({.name = "Opener", .display = c.display});
    manager->ShowWindow("Home");
    manager->ShowWindow("Below");
    manager->ShowWindow("Opener");

    EXPECT_EQ(normal->DisplayState(), c.normalAfterOpen);
    EXPECT_EQ(popup->DisplayState(), c.popupAfterOpen);
    EXPECT_EQ(IsOpen(normal), c.normalStillOpen);
    EXPECT_EQ(IsOpen(popup), c.popupStillOpen);
    // A popup that was frozen or hidden has its node switched off too, not just its state changed.
    EXPECT_EQ(popup->CachedNode()->ActiveSelf(), c.popupAfterOpen == DisplayState::Show);
    EXPECT_EQ(opener->shown.back(), "Opener") << "the opener is told of itself";

    manager->HideWindow("Opener");
    // FreezePopup froze only Below, FreezeAll froze Home as well. Only windows that were frozen
    // are expected to come back; for the other types nothing is checked after the close.
    const bool frozeHome = c.display == DisplayType::FreezeAll;
    const bool froze = frozeHome || c.display == DisplayType::FreezePopup;
    if (froze) {
        EXPECT_EQ(popup->DisplayState(), DisplayState::Show) << "unfrozen when the opener is gone";
        EXPECT_TRUE(popup->CachedNode()->ActiveSelf());
        EXPECT_TRUE(manager->frozenWindowDic.empty());
    }
    if (frozeHome) {
        EXPECT_EQ(normal->DisplayState(), DisplayState::Show);
    }
}

// FreezeAll and HideAll put both windows in the same states and differ only in the two flags:
// frozen windows stay open, hidden ones do not. The same holds for the popup under FreezePopup and
// HidePopup.
INSTANTIATE_TEST_SUITE_P(
    AllDisplayTypes, DisplayTypeTest,
    ::testing::Values(
        DisplayCase{DisplayType::Cover, DisplayState::Show, DisplayState::Show, true, true},
        DisplayCase{DisplayType::FreezePopup, DisplayState::Show, DisplayState::Hide, true, true},
        DisplayCase{DisplayType::FreezeAll, DisplayState::Hide, DisplayState::Hide, true, true},
        DisplayCase{DisplayType::HidePopup, DisplayState::Show, DisplayState::Hide, true, false},
        DisplayCase{DisplayType::HideAll, DisplayState::Hide, DisplayState::Hide, false, false}));

TEST_F(WindowLifecycleTest, BackClosesTheNewestBackClosablePopup) {
    MakeWindow({.name = "First"});
    MakeWindow({.name = "Sticky", .canBack = false});
    MakeWindow({.name = "Second"});
    // The order of these calls decides what counts as newest: Sticky, then Second, then First.
    manager->ShowWindow("First");
    manager->ShowWindow("Second");
    manager->ShowWindow("Sticky");
    // Back passes over Sticky and closes one window only, so First is still open.
    manager->Back();
    EXPECT_FALSE(manager->IsShowWindow("Second")) << "Sticky is newest but back may not close it";
    EXPECT_TRUE(manager->IsShowWindow("Sticky"));
    EXPECT_TRUE(manager->IsShowWindow("First"));

    // While the key is disabled Back does nothing, although First could be closed.
    manager->EnableBackKey = false;
    manager->Back();
    EXPECT_TRUE(manager->IsShowWindow("First"));
    manager->EnableBackKey = true;
    manager->Back();
    EXPECT_FALSE(manager->IsShowWindow("First"));
    manager->Back();  // nothing left that back may close
    EXPECT_TRUE(manager->IsShowWindow("Sticky"));
}

TEST_F(WindowLifecycleTest, ThePopupMaskSitsBelowTheTopPopupWithItsColour) {
    // Short animations on these two leave a gap between the call and the finished hide, in which
    // the mask can be looked at.
    TestWindow* dark = MakeWindow({.name = "Dark", .showSeconds = 0.1f, .hideSeconds = 0.1f});
    TestWindow* dim = MakeWindow({.name = "Dim",
                                  .lucency = LucencyType::Translucence,
                                  .showSeconds = 0.1f,
                                  .hideSeconds = 0.1f});
    MakeWindow({.name = "Through", .lucency = LucencyType::Penetrate});
    ph::Node* mask = masks->popupMaskTr;
    ASSERT_NE(mask, nullptr);
    // Index among the children of the popup layer, where the mask lives as well. A mask index one
    // less than the window's puts the mask directly beneath that window.
    auto index = [](const TestWindow* w) { return w->CachedNode()->SiblingIndex(); };

    manager->ShowWindow("Dark");
    EXPECT_TRUE(mask->ActiveSelf());
    EXPECT_EQ(masks->imgPopupMask->GetColor(), UIConstant::ColorImpenetrable);
    EXPECT_EQ(mask->SiblingIndex() + 1, index(dark));

    manager->ShowWindow("Dim");
    EXPECT_EQ(masks->imgPopupMask->GetColor(), UIConstant::ColorTranslucence);
    // The mask has moved up from below Dark to below Dim and so covers Dark as well.
    EXPECT_EQ(mask->SiblingIndex() + 1, index(dim));
    EXPECT_EQ(manager->ShowedPopupCount(), 2);

    manager->HideWindow("Dim");
    EXPECT_EQ(masks->imgPopupMask->GetColor(), UIConstant::ColorTranslucence)
        << "the mask changes only once the popup has finished hiding";
    ASSERT_TRUE(FramesUntil([&] { return dim->DisplayState() == DisplayState::Hide; }));
    // With Dim gone, Dark is the top popup again, and the mask takes back both its colour and its
    // place beneath it.
    EXPECT_EQ(masks->imgPopupMask->GetColor(), UIConstant::ColorImpenetrable);
    EXPECT_EQ(mask->SiblingIndex() + 1, index(dark));
    EXPECT_EQ(index(dim), 0) << "a hidden popup goes to the start of the layer";
    EXPECT_TRUE(mask->ActiveSelf());

    manager->HideWindow("Dark");
    ASSERT_TRUE(FramesUntil([&] { return dark->DisplayState() == DisplayState::Hide; }));
    EXPECT_FALSE(mask->ActiveSelf()) << "no popup left";
    EXPECT_EQ(manager->ShowedPopupCount(), 0);

    manager->ShowWindow("Through");
    EXPECT_FALSE(mask->ActiveSelf()) << "a Penetrate popup lets touches through";
    manager->HideWindow("Through");

    // With this off the mask keeps the colour set on the next line: Dim would otherwise turn it to
    // ColorTranslucence and Through would switch the mask off. Dim's show still switches the mask
    // on.
    masks->CanChangMaskColor = false;
    masks->imgPopupMask->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    manager->ShowWindow("Dim");
    manager->ShowWindow("Through");
    EXPECT_TRUE(mask->ActiveSelf()) << "Penetrate switches nothing off while colours are locked";
    EXPECT_EQ(masks->imgPopupMask->GetColor(), ph::Color(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST_F(WindowLifecycleTest, HideOnAClosedWindowStillRunsItsStepsButHideWindowDoesNot) {
    TestWindow* w = MakeWindow({.name = "Closed"});
    // Hiding by name does nothing for a window that isn't open, so the state stays Null and the
    // count is untouched.
    manager->HideWindow("Closed");
    EXPECT_EQ(w->DisplayState(), DisplayState::Null);
    EXPECT_EQ(masks->touchMaskCount, 0);
    // Called on the window itself, the hide runs in full: the count goes from 0 to 1 and back to
    // 0, and the state ends as Hide.
    w->Hide();
    EXPECT_EQ(w->DisplayState(), DisplayState::Hide);
    EXPECT_EQ(masks->touchMaskCount, 0) << "raised on close, lowered on completion";
}

TEST_F(WindowLifecycleTest, OpenWindowsAreToldOfEveryOpeningAndEveryFinishedHide) {
    TestWindow* home = MakeWindow({.name = "Home", .type = WindowType::Normal});
    MakeWindow({.name = "Chest"});
    manager->ShowWindow("Home");
    manager->ShowWindow("Chest");
    // Chest has no animator, so its hide finishes within the call and Home is told at once.
    manager->HideWindow("Chest");
    // Home is already listed as open when its own show is announced, so its own name comes first.
    EXPECT_EQ(home->shown, (std::vector<std::string>{"Home", "Chest"}));
    EXPECT_EQ(home->hidden, (std::vector<std::string>{"Chest"}));
}

TEST_F(WindowLifecycleTest, ADuplicateNameIsRefusedWithTheLoggedError) {
    MakeWindow({.name = "Twin"});
    LogCapture log;
    // The node is called Other but its class name is Twin. Registration goes by the class name, so
    // the two collide. MakeWindow would give both the same name and hide that difference.
    ph::Node* node = ph::Engine::GetScene().CreateNode("Other", manager->windows);
    auto* second = node->AddComponent<TestWindow>();
    second->className = "Twin";
    manager->InitWindow(second);
    // The window registered first keeps the name.
    EXPECT_NE(manager->allWindows["Twin"], second);
    EXPECT_EQ(log.Bodies(),
              (std::vector<std::string>{"allWindows already has Twin,contains script name is "
                                        ":Twin, new script name is :Twin"}));
}

TEST_F(WindowLifecycleTest, TheLayerEdgesMoveForANotch) {
    // A negative offset moves the layers' top edge down by 96 units. The notch strip fills the
    // space set free, from the top of its parent to 96 below.
    manager->AdjustOffsetMax(-96);
    for (ph::RectTransform* layer : {manager->uiNormalTr, manager->uiPopupTr, manager->uiTopTr})
        EXPECT_EQ(layer->OffsetMax(), ph::Vec2(0, -96));
    ASSERT_NE(manager->uiNotchTr, nullptr);
    EXPECT_EQ(manager->uiNotchTr->OffsetMin(), ph::Vec2(0, -96));
    Frames(1);
    EXPECT_FLOAT_EQ(manager->uiNotchTr->Size().y, 96);
    // The layer and the strip together fill the whole height: 1824 + 96 = 1920 at the fixture's
    // screen size.
    EXPECT_FLOAT_EQ(manager->uiNormalTr->Size().y + 96, manager->uiNotchTr->ParentRect().height);
}

}  // namespace
