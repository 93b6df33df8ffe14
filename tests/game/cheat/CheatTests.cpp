// The developer overlay without GL: its node hides at start while the log
// collector runs; the opening key and tap; the master switch; the console's
// store and labels; the editor writing persisted values; the button bar.
#include <gmock/gmock.h>

#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/data/GameConfig.h"
#include "game/data/PlayerData.h"
#include "tests/game/cheat/CheatFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The first frame is when the overlay hides its node, so nothing can be said about its state
// before Frames(1). Collecting goes on with the node inactive, and lines written through Dbg and
// straight to ph::Log end up in one list in the order they were written.
TEST_F(CheatTest, HidesItselfAtStartAndKeepsCollectingTheLog) {
    Cheat* cheat = PlaceCheat();
    Frames(1);
    EXPECT_FALSE(cheat->GetNode()->ActiveSelf());
    EXPECT_FALSE(ph::DevUi::Instance().LastFrame().ran) << "nothing is drawn while hidden";

    Dbg::Log("a Dbg line");
    Dbg::LogError("a Dbg error");
    ph::Log::Info("an engine line");
    const std::vector<LogData> logs = CheatLogInfo::Snapshot();
    ASSERT_EQ(logs.size(), 3u);
    // A substring match, because Dbg may add text of its own around the message; the engine line
    // is compared whole.
    EXPECT_THAT(logs[0].condition, HasSubstr("a Dbg line"));
    EXPECT_EQ(logs[0].logType, LogType::Log);
    EXPECT_EQ(logs[1].logType, LogType::Error);
    EXPECT_EQ(logs[2].condition, "an engine line");
    EXPECT_EQ(logs[2].time.size(), 8u) << "HH:mm:ss";
    EXPECT_EQ(logs[2].time[2], ':');
    EXPECT_EQ(CheatLogInfo::Count(LogType::Log), 2u);
    EXPECT_EQ(CheatLogInfo::Count(LogType::Error), 1u);

    // Destroying the overlay ends the collection.
    ph::Engine::GetScene().Destroy(cheat->GetNode());
    // Gives the scene a frame to carry out the destruction before the next line is logged. The
    // three earlier records stay: the end of collecting does not clear them.
    Frames(1);
    ph::Log::Info("after the overlay went");
    EXPECT_EQ(CheatLogInfo::Size(), 3u);
    EXPECT_FALSE(CheatLogInfo::Subscribed());
}

TEST_F(CheatTest, F12AndAThreeFingerTapOpenAndCloseIt) {
    Cheat* cheat = PlaceCheat();
    Frames(1);
    // The node is inactive at this point, so the key has to be noticed without relying on an
    // active node.
    Tap(ph::Key::F12);
    EXPECT_TRUE(cheat->GetNode()->ActiveSelf());
    EXPECT_EQ(ph::DevUi::Instance().LastFrame().windows, 1) << "the DEBUGGER window";
    Tap(ph::Key::F12);
    EXPECT_FALSE(cheat->GetNode()->ActiveSelf());
    EXPECT_FALSE(ph::DevUi::Instance().LastFrame().ran);

    // Two fingers do nothing; the third opens it.
    ph::Input::Queue(ph::InputEvent::TouchDown(0, {10, 10}));
    ph::Input::Queue(ph::InputEvent::TouchDown(1, {60, 10}));
    Frames(1);
    EXPECT_FALSE(cheat->GetNode()->ActiveSelf());
    // The third finger comes a frame after the other two, so what counts is how many are down
    // together, not whether they landed in the same frame.
    ph::Input::Queue(ph::InputEvent::TouchDown(2, {110, 10}));
    Frames(1);
    EXPECT_TRUE(cheat->GetNode()->ActiveSelf());
    // All three lift in one frame. The overlay must not take that as a second tap and close again.
    for (int f = 0; f < 3; ++f) ph::Input::Queue(ph::InputEvent::TouchUp(f, {10, 10}));
    Frames(2);
    EXPECT_TRUE(cheat->GetNode()->ActiveSelf()) << "lifting the fingers leaves it open";
}

// With Enable off the overlay's node still exists and F12 still activates it, but it does no work:
// no lines stored, no frame rate counted, nothing drawn. The on case runs the same steps, to show
// that the zeros come from the switch.
TEST_F(CheatTest, WithEnableOffNothingIsCollectedCountedOrDrawn) {
    struct Case {
        bool enable;
        std::size_t collected;
        bool counts;
        bool draws;
    };
    for (const Case c : {Case{true, 1, true, true}, Case{false, 0, false, false}}) {
        SCOPED_TRACE(c.enable ? "Enable on" : "Enable off");
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        CheatLogInfo::ResetAll();
        Cheat* cheat = PlaceCheat(c.enable);
        Frames(1);
        Dbg::Log("a line");
        EXPECT_EQ(CheatLogInfo::Size(), c.collected);
        EXPECT_EQ(CheatLogInfo::Count(LogType::Log), c.collected);

        Tap(ph::Key::F12);
        ASSERT_TRUE(cheat->GetNode()->ActiveSelf());
        // 90 frames are 1.5 s at 1/60 s each, long enough for the counter to settle on a rate of
        // 60.
        Frames(90);
        EXPECT_EQ(cheat->Fps() == 60, c.counts) << cheat->Fps();
        const ph::DevUi::FrameStats& drawn = ph::DevUi::Instance().LastFrame();
        EXPECT_EQ(drawn.windows > 0, c.draws);
        EXPECT_EQ(drawn.vertices > 0, c.draws);
        // Destroying the overlay ends its log collection, and the extra frame lets that happen
        // before the next case begins.
        ph::Engine::GetScene().Destroy(cheat->GetNode());
        Frames(1);
    }
}

// Feeds the store directly, with no overlay placed, so the counts hold exactly these four lines.
// The count on a toggle covers what was received, while the list holds the types switched on, and
// in a fresh console that is none.
TEST_F(CheatTest, AConsoleWithNoTypeChosenListsNothingWhileTheCountsShow) {
    CheatLogInfo::HandleLog("boom", "at Item.Update()", LogType::Error);
    CheatLogInfo::HandleLog("careful", "", LogType::Warning);
    CheatLogInfo::HandleLog("fine", "", LogType::Log);
    CheatLogInfo::HandleLog("also fine", "", LogType::Log);

    EXPECT_TRUE(CheatLogInfo::ListedLabels().empty());
    EXPECT_EQ(CheatLogInfo::ToggleLabel(LogType::Error), "Error[1] ");
    EXPECT_EQ(CheatLogInfo::ToggleLabel(LogType::Warning), "Warning[1] ");
    EXPECT_EQ(CheatLogInfo::ToggleLabel(LogType::Log), "Log[2] ");
    EXPECT_EQ(CheatLogInfo::ToggleLabel(LogType::Assert), "Assert[0] ");
    EXPECT_EQ(CheatLogInfo::ToggleLabel(LogType::Exception), "Exception[0] ");

    // The time of day is not under the test's control, so the expected label is built from the
    // recorded one.
    const std::string time = CheatLogInfo::Snapshot()[0].time;
    CheatLogInfo::SetDisplayed(LogType::Error, true);
    EXPECT_THAT(CheatLogInfo::ListedLabels(), ElementsAre(time + " [boom] "));
    // Detail adds the stack trace to a label, but an entry whose trace is empty, such as the
    // warning, keeps its short form even with detail on.
    CheatLogInfo::SetShowDetail(true);
    EXPECT_THAT(CheatLogInfo::ListedLabels(),
                ElementsAre(time + " [boom] stackTrace: [at Item.Update()] \n"));
    CheatLogInfo::SetDisplayed(LogType::Warning, true);
    EXPECT_EQ(CheatLogInfo::ListedLabels().size(), 2u) << "no trace, no detail part";
    EXPECT_EQ(CheatLogInfo::ListedLabels()[1], CheatLogInfo::Snapshot()[1].time + " [careful] ");

    // Clearing removes the entries and sets the counts back to zero as well, so the toggles agree
    // with the empty list.
    CheatLogInfo::Clear();
    EXPECT_TRUE(CheatLogInfo::ListedLabels().empty());
    EXPECT_EQ(CheatLogInfo::ToggleLabel(LogType::Log), "Log[0] ");
}

// With no OpenGL the picture cannot be looked at, so the number of vertices in the last frame
// stands in for what is visible.
TEST_F(CheatTest, TheConsolePageDrawsWithNoTypeChosen) {
    Cheat* cheat = PlaceCheat();
    Frames(1);
    Dbg::LogError("a long line that is shown only by its count until its type is chosen");
    Tap(ph::Key::F12);
    cheat->PressFpsButton();  // the whole screen
    cheat->ShowPage(DisplayWindowType::Console);
    Frames(2);
    // Taken as a plain number before the type is switched on, because the next frame replaces the
    // statistics.
    const int nothingListed = ph::DevUi::Instance().LastFrame().vertices;
    EXPECT_GT(nothingListed, 0) << "the toggles with their counts";
    CheatLogInfo::SetDisplayed(LogType::Error, true);
    Frames(1);
    // Dear ImGui draws a visible glyph as four vertices. The message has 54 letters, so it alone
    // adds 216, which is above the margin of 200.
    EXPECT_GT(ph::DevUi::Instance().LastFrame().vertices, nothingListed + 200)
        << "the line's letters";
}

// The bounds are three quarters, a half and a quarter of the target, and a rate has to be above a
// bound to earn its colour. At a target of 60 they are 45, 30 and 15: 46 is white, 45 and 31
// yellow, 30 and 16 red, 15 black. The cases sit on both sides of each bound.
TEST_F(CheatTest, TheRateButtonsColourFollowsTheTargetRate) {
    struct Case {
        int fps;
        ph::Color color;
    };
    const ph::Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, black{0, 0, 0, 1};
    for (const Case c : {Case{60, white}, Case{46, white}, Case{45, {1, 0.92f, 0.016f, 1}},
                         Case{31, {1, 0.92f, 0.016f, 1}}, Case{30, red}, Case{16, red},
                         Case{15, black}, Case{0, black}}) {
        SCOPED_TRACE(c.fps);
        const ph::Color got = Cheat::FpsColor(c.fps, 60);
        EXPECT_EQ(got.r, c.color.r);
        EXPECT_EQ(got.g, c.color.g);
        EXPECT_EQ(got.b, c.color.b);
    }
    // Integer arithmetic: 7 * 3 / 4 is 5, so 6 is already white at a target of 7.
    EXPECT_EQ(Cheat::FpsColor(6, 7).b, 1.0f);
}

TEST_F(CheatTest, ClickingTheRateButtonOpensTheEditorOverTheWholeScreen) {
    Cheat* cheat = PlaceCheat();
    Frames(1);
    Tap(ph::Key::F12);
    // A little over a second of frames, so that the label has a counted rate to show.
    Frames(70);
    EXPECT_EQ(cheat->FpsLabel(), "FPS:60");
    ASSERT_EQ(cheat->windowType, DisplayWindowType::FPS);

    // The button fills the small window below its title bar.
    ClickOverlay({cheat->windowRect.x + 30, cheat->windowRect.y + 35});
    EXPECT_EQ(cheat->windowType, DisplayWindowType::PlayerData);
    const float scale = cheat->scale;
    // Overlay units are screen pixels divided by the scale, so the full rectangle covers the whole
    // screen once it is scaled up again.
    EXPECT_EQ(cheat->fullRect, (ph::Rect{0, 0, static_cast<float>(ph::Screen::Width()) / scale,
                                         static_cast<float>(ph::Screen::Height()) / scale}));
    EXPECT_EQ(cheat->windowRect, cheat->fullRect);

    // From any other page the rate button goes back to the small window.
    cheat->PressFpsButton();
    EXPECT_EQ(cheat->windowType, DisplayWindowType::FPS);
    EXPECT_EQ(cheat->windowRect, (ph::Rect{0, 0, 250 / scale, 150 / scale}));
}

// Drags in small steps with a frame between them, as a hand would. The pointer goes from (30, 5)
// to (30 + 6 * 5, 5 + 8 * 5) = (60, 45), so the window, which started at the origin, has to end at
// (30, 40) with its size unchanged.
TEST_F(CheatTest, DraggingTheTitleBarMovesTheWindowRect) {
    Cheat* cheat = PlaceCheat();
    Frames(1);
    Tap(ph::Key::F12);
    Frames(2);
    ph::DevUi& ui = ph::DevUi::Instance();
    ph::Input::Queue(ph::InputEvent::MouseMove(ui.OverlayToScreen({30, 5})));
    // The pointer rests on the title bar for a frame before the button goes down, so that the
    // window is already hovered when the press arrives.
    Frames(1);
    ph::Input::Queue(ph::InputEvent::MouseDown(ui.OverlayToScreen({30, 5})));
    Frames(1);
    for (int step = 1; step <= 5; ++step) {
        ph::Input::Queue(
            ph::InputEvent::MouseMove(ui.OverlayToScreen({30.0f + 6 * step, 5.0f + 8 * step})));
        Frames(1);
    }
    ph::Input::Queue(ph::InputEvent::MouseUp(ui.OverlayToScreen({60, 45})));
    Frames(2);
    EXPECT_EQ(cheat->windowRect, (ph::Rect{30, 40, 100, 60}));
    EXPECT_EQ(cheat->windowType, DisplayWindowType::FPS) << "a drag is not a press";
}

// The order is part of the check: an entry added, dropped or moved fails here, and the list of
// names has to be changed along with it.
TEST_F(CheatTest, TheEditorListsEveryMarkedValueInDeclarationOrder) {
    std::vector<std::string> names;
    for (const CheatableData& d : CheatPlayerDataInfo::cheatableDataDic())
        names.push_back(d.displayName);
    EXPECT_THAT(names,
                ElementsAre("点击物品时,物品高度", "丢回场景时,物品高度", "丢回场景时,物品速度X",
                            "丢回场景时,物品速度Y", "丢回场景时,物品速度Z", "丢回场景时,物品角速度",
                            "点击物品时,物品移动速度", "拖动物体时,物品移动速度",
                            "停止拖动物体时,物品移动速度", "星星飞行总时长", "递增音调", "最大音调",
                            "物体掉落X速度", "物体掉落Y速度", "物体掉落Z速度", "当前地图等级",
                            "当前星星数量", "提示次数", "冻结时间次数", "金币数量", "是否解锁提示",
                            "是否解锁冻结时间", "当前等级宝箱等级", "当前星星宝箱等级"));
    const CheatableData* height = CheatPlayerDataInfo::Find("点击物品时,物品高度");
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->content, GameConfig::ItemSelectHeight().ToString());
    // The entry points at the config value itself, not at a copy, so an edit made through the
    // entry is what the game reads next.
    EXPECT_EQ(height->data, &GameConfig::ItemSelectHeight());
}

// Goes through Modify without drawing anything. The same text "8" becomes a float in one entry and
// an integer in the other, because the value behind the entry decides how its text is parsed.
TEST_F(CheatTest, EditingATunableTo8IsReadAs8Afterwards) {
    CheatableData* height = CheatPlayerDataInfo::Find("点击物品时,物品高度");
    ASSERT_NE(height, nullptr);
    height->content = "8";
    EXPECT_TRUE(CheatPlayerDataInfo::Modify(*height));
    EXPECT_EQ(GameConfig::ItemSelectHeight().Value(), 8.0f);
    EXPECT_TRUE(height->message.empty());

    CheatableData* level = CheatPlayerDataInfo::Find("当前地图等级");
    ASSERT_NE(level, nullptr);
    level->content = "8";
    EXPECT_TRUE(CheatPlayerDataInfo::Modify(*level));
    EXPECT_EQ(PlayerData::CurLevel().Value(), 8);

    // A flag takes "0" as off and any other text as on.
    CheatableData* remind = CheatPlayerDataInfo::Find("是否解锁提示");
    ASSERT_NE(remind, nullptr);
    // On comes first, then off, so the second step has to change a value that was just set and
    // cannot pass on a default.
    for (const char* text : {"1", "0"}) {
        remind->content = text;
        EXPECT_TRUE(CheatPlayerDataInfo::Modify(*remind));
        EXPECT_EQ(PlayerData::IsUnlockRemind().Value(), std::string(text) == "1");
    }
}

TEST_F(CheatTest, TypingIntoTheEditorAndPressingItsButtonWritesTheValue) {
    Cheat* cheat = PlaceCheat();
    Frames(1);
    Tap(ph::Key::F12);
    Frames(70);
    ClickOverlay({cheat->windowRect.x + 30, cheat->windowRect.y + 35});  // the rate button
    ASSERT_EQ(cheat->windowType, DisplayWindowType::PlayerData);
    // Lets the new page be laid out at full size before positions on it are worked out.
    Frames(2);

    // Where the first entry's field and button are: below the title bar and
    // the three rows of page buttons, after the entry's name line.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float font = ImGui::GetFontSize();
    // The title bar is the font height plus its padding above and below. Then come the window's
    // own padding and three button rows of 30 units, each followed by one item spacing.
    const float barBottom =
        font + 2 * style.FramePadding.y + style.WindowPadding.y + 3 * 30 + 3 * style.ItemSpacing.y;
    const float fieldY = barBottom + font + style.ItemSpacing.y + ImGui::GetFrameHeight() / 2;
    const float fieldX = style.WindowPadding.x + 10;
    const float innerWidth =
        cheat->windowRect.width - 2 * style.WindowPadding.x - style.ScrollbarSize;
    // The text field takes half of the inner width. The button starts one item spacing after it,
    // and 12 units more put the click inside.
    const float buttonX = style.WindowPadding.x + innerWidth * 0.5f + style.ItemSpacing.x + 12;

    ClickOverlay({fieldX, fieldY});
    ph::Input::Queue(ph::InputEvent::TextTyped("8"));
    Frames(2);
    // The content is exactly "8", so the typed text replaced what the field held and was not added
    // to it.
    EXPECT_EQ(CheatPlayerDataInfo::Find("点击物品时,物品高度")->content, "8");
    EXPECT_EQ(GameConfig::ItemSelectHeight().Value(), 5.5f) << "nothing written before the button";

    // Typing changed just the entry's text; this press is what parses it and writes the value.
    ClickOverlay({buttonX, fieldY});
    EXPECT_EQ(GameConfig::ItemSelectHeight().Value(), 8.0f);
}

// A refused edit must be free of side effects on the value, yet visible: the entry's message
// quotes the bad text and an error is logged. Three different entries are tried, so the rule is
// not tied to a single one.
TEST_F(CheatTest, ATextThatDoesNotParseLeavesTheValueAndSaysSo) {
    // No overlay is placed in this test, so the collector has to be started by hand to count the
    // errors, and stopped again below.
    CheatLogInfo::Subscribe();
    for (const char* name : {"点击物品时,物品高度", "金币数量", "丢回场景时,物品角速度"}) {
        SCOPED_TRACE(name);
        CheatableData* entry = CheatPlayerDataInfo::Find(name);
        ASSERT_NE(entry, nullptr);
        // The value is kept as text, so that one comparison serves entries of different types.
        const std::string before = entry->data->ToString();
        entry->content = "eight";
        EXPECT_FALSE(CheatPlayerDataInfo::Modify(*entry));
        EXPECT_EQ(entry->data->ToString(), before);
        EXPECT_THAT(entry->message, HasSubstr("eight"));
        EXPECT_EQ(entry->content, "eight") << "the typed text stays for correcting";
    }
    EXPECT_EQ(CheatLogInfo::Count(LogType::Error), 3u) << "each refusal is logged";
    CheatLogInfo::Unsubscribe();

    // The next good text clears the message.
    CheatableData* coins = CheatPlayerDataInfo::Find("金币数量");
    // This entry was refused in the loop above and still carries its message, so the check for an
    // empty one below means something.
    coins->content = "12";
    EXPECT_TRUE(CheatPlayerDataInfo::Modify(*coins));
    EXPECT_TRUE(coins->message.empty());
    EXPECT_EQ(PlayerData::CoinCount().Value(), 12);
}

// Pages are switched by ShowPage, without clicks, so a page that draws nothing fails by itself,
// whatever the button bar does. The trace gives the page's number.
TEST_F(CheatTest, EveryPageDrawsItsWindow) {
    Cheat* cheat = PlaceCheat();
    Frames(1);
    Tap(ph::Key::F12);
    for (DisplayWindowType page :
         {DisplayWindowType::FPS, DisplayWindowType::Console, DisplayWindowType::PlayerData,
          DisplayWindowType::Memory, DisplayWindowType::System, DisplayWindowType::Screen,
          DisplayWindowType::Quality, DisplayWindowType::Environment}) {
        SCOPED_TRACE(static_cast<int>(page));
        cheat->ShowPage(page);
        Frames(1);
        EXPECT_GE(ph::DevUi::Instance().LastFrame().windows, 1);
        EXPECT_GT(ph::DevUi::Instance().LastFrame().vertices, 0);
    }
}

// Decodes the labels from UTF-8 by hand, since the font is asked about code points and not bytes.
// It relies on the labels being well formed: a sequence cut short at the end would make the inner
// loop read past the text.
TEST_F(CheatTest, TheFontHoldsEveryLabel) {
    PlaceCheat();
    Frames(1);
    Tap(ph::Key::F12);
    ph::DevUi& ui = ph::DevUi::Instance();
    // Without a CJK font on the machine the Chinese labels cannot have glyphs, which says nothing
    // about the code, so the test is skipped instead of failing.
    if (ui.FontFamily().empty()) GTEST_SKIP() << "no CJK font installed";
    const std::string labels = Cheat::AllLabels();
    for (std::size_t i = 0; i < labels.size();) {
        unsigned c = static_cast<unsigned char>(labels[i]);
        int n = 1;
        // The longest form is tested first, because a lead byte of 0xF0 or more would also pass
        // the two lower bounds. The mask leaves the bits that belong to the code point.
        if (c >= 0xF0) {
            c &= 0x07, n = 4;
        } else if (c >= 0xE0) {
            c &= 0x0F, n = 3;
        } else if (c >= 0xC0) {
            c &= 0x1F, n = 2;
        }
        // Each following byte adds six bits. For the bytes E7 82 B9, c starts as 0x07, becomes
        // 0x1C2 and ends as 0x70B9.
        for (int k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(labels[i + k]) & 0x3F);
        // Steps over the whole sequence, so the next round starts on a lead byte again.
        i += static_cast<std::size_t>(n);
        EXPECT_TRUE(ui.HasGlyph(c)) << "U+" << std::hex << c;
    }
}

}  // namespace
