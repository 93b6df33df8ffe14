// The home window, the chests, the shops and the rating window through real
// frames: the stars of a pass shared among the flying icons, the start rules,
// the chest displays and the claim, the shop's prices and close rules, and
// the store page for five stars only.
#include <algorithm>
#include <numeric>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/audio/SoundController.h"
#include "game/core/GameData.h"
#include "game/net/FlyStengthIcon.h"
#include "game/net/UserInfo.h"
#include "game/screens/ChestOpenWindow.h"
#include "game/screens/MainWindow.h"
#include "game/screens/NetErrorWindow.h"
#include "game/screens/RateUsWindow.h"
#include "game/screens/SettingWindow.h"
#include "game/screens/ShopWindow.h"
#include "game/screens/VideoShopWindow.h"
#include "tests/game/screens/ScreenFlowFixture.h"

namespace {

using HomeWindow = ScreenFlow;

// Each icon gets the whole quotient and the remainder goes to the front: 37 / 12 is 3 with 1 left,
// so the first icon carries 4 and the other eleven carry 3. The shares must add up to the stars,
// or the counter would end on a wrong number.
TEST(PassStars, AreSharedAsEvenlyAsPossibleFirstIconsCarryingTheRest) {
    struct Case {
        int stars, icons;
        std::vector<std::int32_t> shares;
    };
    const Case cases[] = {
        {7, 7, {1, 1, 1, 1, 1, 1, 1}},
        {37, 12, {4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {10, 10, std::vector<std::int32_t>(10, 1)},
        {31, 15, {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {1, 1, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::ShareStars(c.stars, c.icons), c.shares) << c.stars << "/" << c.icons;
}

// After a pass the icons fly one by one; the counter grows by each icon's
// share, and the level and level chest change only with the level-up.
TEST_F(HomeWindow, ThePassAnimationFliesTheStarsIntoTheStarChestThenLevelsUp) {
    const auto& starRows = GameData::StarBoxInfoDic();
    ASSERT_FALSE(starRows.empty());
    // The first row's threshold decides further down whether the progress text is still on show
    // after the stars have landed.
    const std::int32_t unlockStar = starRows.begin()->second.unlockStar;
    // The two values take different branches: 7 stars give one icon each, while 37 are packed into
    // 10 to 15 icons.
    for (const std::int32_t stars : {7, 37}) {
        SCOPED_TRACE(stars);
        PlayerData::CurStarChestLevel().SetValue(starRows.begin()->first);
        PlayerData::CurLevel().SetValue(3);
        PlayerData::CurStarCount().SetValue(0);
        // The window is hidden first so that GameIdle has to show it again and read the records
        // just set. This makes 3 the level on display before the pass.
        ui->HideWindow(MainWindow::Name);
        Frames(30);
        controller->GameIdle(0);
        Frames(30);
        MainWindow* home = ui->GetWindow<MainWindow>();
        ASSERT_EQ(home->txtLevel->Suffix(), " 3");

        // The pass of level 3: the level is raised, the stars are added. The
        // home window was hidden when the level started.
        ui->HideWindow(MainWindow::Name);
        Frames(30);
        // The records already hold the new level and stars when GameIdle is called. The window
        // must still start from the old values and let the icons bring it up to date.
        PlayerData::CurLevel().SetValue(4);
        PlayerData::CurStarCount().SetValue(stars);
        controller->GameIdle(stars);
        // A single frame is enough to set up the shares but too short for an icon to land, so the
        // counter is still expected to be 0.
        ph::Engine::Frame();
        const int icons = static_cast<int>(home->starCounts.size());
        if (stars == 7) {
            EXPECT_EQ(icons, 7);
        } else {
            EXPECT_TRUE(icons >= 10 && icons <= 15) << icons;
        }
        // The number of icons for 37 stars is only known as a range, so the expected shares are
        // computed from the number actually found.
        EXPECT_EQ(home->starCounts, MainWindow::ShareStars(stars, icons));
        EXPECT_EQ(home->curStarCount, 0);

        std::vector<std::int32_t> seen;
        ph::Node* level = home->txtLevel->GetNode();
        float biggest = 0;
        // The condition also does the watching: it runs again and again during the wait, records
        // the scale and each new counter value, and ends the wait when the suffix turns to 4.
        ASSERT_TRUE(RunUntil(
            [&] {
                biggest = std::max(biggest, level->LocalScale().x);
                // Only a change is stored, so seen holds the steps of the counter and not one
                // entry per frame.
                if (seen.empty() || seen.back() != home->curStarCount)
                    seen.push_back(home->curStarCount);
                // Until the last icon is counted in curFlyIndex the old level must stay on
                // display; this catches a level-up that comes too early.
                if (home->curFlyIndex < icons) {
                    EXPECT_EQ(home->txtLevel->Suffix(), " 3");
                }
                return home->txtLevel->Suffix() == " 4";
            },
            600))
            << "the level-up never came";
        EXPECT_EQ(home->curFlyIndex, icons);
        EXPECT_EQ(home->curStarCount, stars);
        EXPECT_GE(seen.size(), 2u) << "the counter grows while the icons land";
        // From the threshold on, the claim button replaces the progress text, so the text is only
        // compared below it.
        if (stars < unlockStar) {
            EXPECT_EQ(home->txtStarChest->GetText(),
                      std::to_string(stars) + "/" + std::to_string(unlockStar));
        }
        // The level-up clip: the new number jumps up and settles back.
        Frames(60);
        // The step expression runs one frame after each sample. The largest scale seen during the
        // wait above is carried on, so a jump that began there counts too.
        for (int i = 0; i < 60; ++i, ph::Engine::Frame())
            biggest = std::max(biggest, level->LocalScale().x);
        EXPECT_GT(biggest, 1.2f) << "the level number jumps";
        EXPECT_FLOAT_EQ(level->LocalScale().x, 1) << "and settles";
        // The animator must be back in its resting state, or the clip would still be in control of
        // the window.
        EXPECT_TRUE(home->CachedAnimator()->IsInState("Shown"));
    }
}

// Cash, strength and the cash button belong to cash mode; there the bar
// follows the account's balance and strength every frame.
TEST_F(HomeWindow, TheCashAndStrengthDisplaysShowInCashModeOnly) {
    const char* parts[] = {"gaCashAndStrength", "gaStrength", "btnPaypel"};
    // The first pass through the parts is made before the mode is changed and shows that the same
    // nodes are hidden then.
    controller->GameIdle(0);
    Frames(30);
    MainWindow* home = ui->GetWindow<MainWindow>();
    for (const char* part : parts) {
        ph::Node* node = FindNode(part, home->CachedNode());
        ASSERT_NE(node, nullptr) << part;
        EXPECT_FALSE(node->ActiveSelf()) << part << " in plain mode";
    }

    // These values are static, so they are saved here and put back at the end; otherwise later
    // tests would start with this account.
    const std::int32_t usd = UserInfo::Usd, strength = UserInfo::Strength,
                       maxStrength = UserInfo::MaxStrength;
    UserInfo::Usd = 1534;
    UserInfo::Strength = 5;
    // Strength equal to its maximum leaves nothing to wait for, so the time fields are expected to
    // read "MAX" instead of a countdown.
    UserInfo::MaxStrength = 5;
    UserInfoStandIn::N1 = 0;
    // Hiding the window and going idle again shows it anew, and the parts are checked after that.
    ui->HideWindow(MainWindow::Name);
    Frames(30);
    controller->GameIdle(0);
    Frames(30);
    for (const char* part : parts)
        EXPECT_TRUE(FindNode(part, home->CachedNode())->ActiveSelf()) << part << " in cash mode";
    // The bar and the display under the start button both contain texts with the same names, so
    // each lookup starts from its own root.
    ph::Node* bar = FindNode("gaCashAndStrength", home->CachedNode());
    ph::Node* underStart = FindNode("gaStrength", home->CachedNode());
    EXPECT_EQ(TextOf("txtCashCount", bar), "1534") << "cents, no currency";
    EXPECT_EQ(TextOf("txtStrengthCount", bar), "5");
    EXPECT_EQ(TextOf("txtStrengthTime", bar), "MAX");
    EXPECT_EQ(TextOf("txtStrengthCount", underStart), "5");
    EXPECT_EQ(TextOf("txtStrengthTime", underStart), "MAX");
    UserInfo::Usd = usd;
    UserInfo::Strength = strength;
    UserInfo::MaxStrength = maxStrength;
}

TEST_F(HomeWindow, ChestDisplaysShowProgressUntilTheChestCanBeClaimed) {
    const auto& levelRow = GameData::LevelBoxInfoDic().begin()->second;
    const auto& starRow = GameData::StarBoxInfoDic().begin()->second;
    PlayerData::CurLevelChestLevel().SetValue(GameData::LevelBoxInfoDic().begin()->first);
    PlayerData::CurStarChestLevel().SetValue(GameData::StarBoxInfoDic().begin()->first);
    controller->GameIdle(0);
    Frames(30);
    MainWindow* home = ui->GetWindow<MainWindow>();

    const std::int32_t unlock = levelRow.unlockLevel;
    // The level chest counts levels passed, not the level reached. With an unlock level of 5,
    // standing at level 5 shows "4/5" and a slider of 0.8; only level 6 makes the chest claimable.
    home->RefreshLevelChest(unlock);
    EXPECT_TRUE(home->gaLevelChestProgress->ActiveSelf());
    EXPECT_FALSE(home->btnLevelChest->GetNode()->ActiveSelf());
    EXPECT_EQ(home->txtLevelChest->GetText(),
              std::to_string(unlock - 1) + "/" + std::to_string(unlock));
    EXPECT_FLOAT_EQ(home->levelChestSlider->Value(),
                    static_cast<float>(unlock - 1) / static_cast<float>(unlock));
    home->RefreshLevelChest(unlock + 1);
    EXPECT_FALSE(home->gaLevelChestProgress->ActiveSelf());
    EXPECT_TRUE(home->btnLevelChest->GetNode()->ActiveSelf());

    const std::int32_t need = starRow.unlockStar;
    // Stars are compared directly, unlike levels: one below the need still shows progress, and
    // exactly the need is enough to claim.
    home->RefreshStarChest(need - 1);
    EXPECT_TRUE(home->gaStarChestProgress->ActiveSelf());
    EXPECT_FALSE(home->btnStarChest->GetNode()->ActiveSelf());
    EXPECT_EQ(home->txtStarChest->GetText(), std::to_string(need - 1) + "/" + std::to_string(need));
    home->RefreshStarChest(need);
    EXPECT_FALSE(home->gaStarChestProgress->ActiveSelf());
    EXPECT_TRUE(home->btnStarChest->GetNode()->ActiveSelf());

    // Past the last row nothing of either chest shows.
    PlayerData::CurLevelChestLevel().SetValue(GameData::LevelBoxInfoDic().rbegin()->first + 1);
    PlayerData::CurStarChestLevel().SetValue(GameData::StarBoxInfoDic().rbegin()->first + 1);
    // Both calls pass amounts that made the chests claimable above, so only the absence of a row
    // can hide the displays.
    home->RefreshLevelChest(unlock + 1);
    home->RefreshStarChest(need);
    for (ph::Node* part : {home->gaLevelChestProgress, home->btnLevelChest->GetNode(),
                           home->gaStarChestProgress, home->btnStarChest->GetNode()})
        EXPECT_FALSE(part->ActiveSelf()) << part->Name();
}

TEST_F(HomeWindow, ClaimingTheStarChestPaysItsRewardsAndMovesToTheNextRow) {
    const auto& rows = GameData::StarBoxInfoDic();
    ASSERT_GE(rows.size(), 2u);
    const auto first = rows.begin();
    const auto next = std::next(first);
    PlayerData::CurStarChestLevel().SetValue(first->first);
    // Five stars more than the chest costs, so the remainder after the claim can be told from a
    // reset to 0.
    PlayerData::CurStarCount().SetValue(first->second.unlockStar + 5);
    // The stocks start above zero so that a claim that overwrites them, instead of adding to them,
    // is noticed.
    PlayerData::RemindCount().SetValue(1);
    PlayerData::FreezeCount().SetValue(1);
    PlayerData::CoinCount().SetValue(10);
    controller->GameIdle(0);
    Frames(30);
    MainWindow* home = ui->GetWindow<MainWindow>();
    ASSERT_TRUE(home->btnStarChest->GetNode()->ActiveSelf());

    Press(home->btnStarChest);
    Frames(60);
    ASSERT_TRUE(IsOpen(ChestOpenWindow::Name));
    ChestOpenWindow* chest = ui->GetWindow<ChestOpenWindow>();
    EXPECT_EQ(chest->chestInfo.boxType, BoxType::Star);
    // Several sources may be playing at once, so the clip of each is compared with the one
    // registered for OpenBox.
    EXPECT_TRUE(std::any_of(SoundController::Instance()->playingAudioSources.begin(),
                            SoundController::Instance()->playingAudioSources.end(),
                            [](ph::AudioSource* s) {
                                return s->Clip() == SoundController::Instance()->GetAudioClip(
                                                        SoundType::OpenBox);
                            }))
        << "the opening animation plays the chest sound";
    // The picture is compared by sprite with the star box template of the window, which tells the
    // star chest from the level chest.
    EXPECT_EQ(chest->imgBox->GetSprite(), chest->spBoxStar->GetSprite());
    Press(chest->btnClaim);
    // No frame runs between the press and these checks: the rewards, the stars and the next row
    // must be recorded by the press itself, before the window has closed.
    EXPECT_EQ(PlayerData::RemindCount().Value(), 1 + first->second.remindCount);
    EXPECT_EQ(PlayerData::FreezeCount().Value(), 1 + first->second.freezeCount);
    EXPECT_EQ(PlayerData::CoinCount().Value(), 10 + first->second.coinCount);
    EXPECT_EQ(PlayerData::CurStarCount().Value(), 5);
    // The next row is taken from the table instead of adding 1 to the key, so the check follows
    // the keys as they are.
    EXPECT_EQ(PlayerData::CurStarChestLevel().Value(), next->first);
    // The closing animation takes time; home is looked at only after the window is gone.
    ASSERT_TRUE(RunUntil([&] { return !IsOpen(ChestOpenWindow::Name); }, 120));
    Frames(30);
    // Home follows the record once the chest window has gone.
    EXPECT_EQ(home->txtStarChest->GetText(), "5/" + std::to_string(next->second.unlockStar));
    EXPECT_TRUE(home->gaStarChestProgress->ActiveSelf());
}

// The claim raises the level row by one and leaves the stars alone, while a star chest claim
// subtracts its price from them.
TEST_F(HomeWindow, ClaimingTheLevelChestMovesOnlyTheLevelRow) {
    PlayerData::CurLevelChestLevel().SetValue(GameData::LevelBoxInfoDic().begin()->first);
    PlayerData::CurStarCount().SetValue(12);
    // The window is opened directly with a chest of no rewards. This is a valid input: no layout
    // is shown, and the claim must still move the row.
    ChestOpenWindow* chest =
        Open<ChestOpenWindow>(WindowParameter(ChestInfo(BoxType::Level, 0, 0, 0)));
    for (ph::Node* layout : chest->gaRewards) EXPECT_FALSE(layout->ActiveSelf()) << "no reward";
    Press(chest->btnClaim);
    EXPECT_EQ(PlayerData::CurLevelChestLevel().Value(),
              GameData::LevelBoxInfoDic().begin()->first + 1);
    EXPECT_EQ(PlayerData::CurStarCount().Value(), 12);
}

// Layout i has room for i + 1 rewards. Kinds with a count of 0 are left out and the rest keep the
// order Remind, Freeze, Coin: 0, 2 and 50 are two rewards, so layout 1 shows "x2" with the freeze
// picture and "x50" with the coin.
TEST_F(HomeWindow, TheRewardLayoutFollowsTheNumberOfRewards) {
    struct Case {
        ChestInfo info;
        std::size_t layout;
        std::vector<std::string> texts;
        std::vector<PropType> pictures;
    };
    const Case cases[] = {
        {ChestInfo(BoxType::Level, 0, 2, 50), 1, {"x2", "x50"}, {PropType::Freeze, PropType::Coin}},
        {ChestInfo(BoxType::Star, 3, 0, 0), 0, {"x3"}, {PropType::Remind}},
        {ChestInfo(BoxType::Level, 1, 1, 20),
         2,
         {"x1", "x1", "x20"},
         {PropType::Remind, PropType::Freeze, PropType::Coin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        ChestOpenWindow* chest = Open<ChestOpenWindow>(WindowParameter(c.info));
        // Exactly one layout may be active; a layout left over from the previous case would be
        // caught here.
        for (std::size_t i = 0; i < chest->gaRewards.size(); ++i)
            EXPECT_EQ(chest->gaRewards[i]->ActiveSelf(), i == c.layout) << i;
        for (std::size_t k = 0; k < c.texts.size(); ++k) {
            EXPECT_TRUE(chest->imgRewards[c.layout][k]->GetNode()->ActiveSelf());
            EXPECT_EQ(chest->txtRewards[c.layout][k]->GetText(), c.texts[k]);
            const ph::UiImage* picture = c.pictures[k] == PropType::Remind   ? chest->spRemind
                                         : c.pictures[k] == PropType::Freeze ? chest->spFreeze
                                                                             : chest->spCoin;
            EXPECT_EQ(chest->imgRewards[c.layout][k]->GetSprite(), picture->GetSprite()) << k;
        }
        // The claim closes the window, and the frames let it finish so that the next case opens it
        // afresh.
        Press(chest->btnClaim);
        Frames(60);
    }
}

TEST_F(HomeWindow, StartShowsTheTipPastTheLastLevelAndStartsPlainModeAtOnce) {
    controller->GameIdle(0);
    Frames(30);
    MainWindow* home = ui->GetWindow<MainWindow>();
    // Levels count from 1, so the size of the table is also the number of the last level.
    const auto last = static_cast<std::int32_t>(GameData::LevelInfoDic().size());

    // One past the last level is what the record holds after the whole game is passed. The press
    // must then change neither the state nor the open window.
    PlayerData::CurLevel().SetValue(last + 1);
    Press(home->btnStart);
    EXPECT_EQ(TipKeys(), std::vector<std::string>{"已经到达最大关"});
    EXPECT_EQ(controller->State, GameState::Idle);
    EXPECT_FALSE(IsOpen(GameWindow::Name));

    int costs = 0;
    // The replacement only counts and never calls back, so a start that wrongly waited for a
    // strength cost would hang in Idle and be noticed.
    ScreenServices::Current().CostStrength = [&](auto, auto) { ++costs; };
    // The last level itself must still be playable, which fixes the limit between last and last +
    // 1.
    PlayerData::CurLevel().SetValue(last);
    Press(home->btnStart);
    EXPECT_EQ(controller->State, GameState::Gaming) << "plain mode starts the level";
    EXPECT_TRUE(IsOpen(GameWindow::Name));
    EXPECT_EQ(costs, 0) << "no strength is taken in plain mode";
}

TEST_F(HomeWindow, CashModeTakesStrengthOrOffersItForAVideo) {
    UserInfoStandIn::N1 = 0;
    controller->GameIdle(0);
    Frames(30);
    MainWindow* home = ui->GetWindow<MainWindow>();
    PlayerData::CurLevel().SetValue(2);
    ScreenServices& services = ScreenServices::Current();

    // The services are replaced one by one, so each press below meets exactly the strength and the
    // server answer it needs.
    services.Strength = [] { return 0; };
    Press(home->btnStart);
    Frames(30);
    ASSERT_TRUE(IsOpen(VideoShopWindow::Name));
    VideoShopWindow* video = ui->GetWindow<VideoShopWindow>();
    EXPECT_EQ(video->rewardInfo.type, PropType::Strength);
    // One video is worth two strength, and the text must agree with the reward the window holds.
    EXPECT_EQ(video->rewardInfo.count, 2);
    EXPECT_EQ(video->txtCount->GetText(), "x2");
    EXPECT_EQ(controller->State, GameState::Idle);
    // No video strength left today: the tip, no video.
    host.answer = true;
    // The host would grant a video here, so the count of 0 shows that the daily limit is checked
    // before the host is asked.
    Press(video->btnWatchVideo);
    EXPECT_EQ(TipKeys(), std::vector<std::string>{"今天体力恢复次数已达上限"});
    EXPECT_EQ(VideosAskedFor(), 0);
    Press(video->btnClose);
    Frames(30);

    std::function<void()> arrive;
    int costs = 0;
    services.Strength = [] { return 3; };
    // Success is reported at once, inside the press, so nothing but the icon's flight can still
    // hold back the start.
    services.CostStrength = [&](std::function<void()> success, std::function<void()>) {
        ++costs;
        success();
    };
    // The arrival callback is kept instead of run, so the test decides when the icon lands and can
    // look at the state before it.
    services.FlyStrengthIcon = [&](std::function<void()> arrived, ph::Node*) { arrive = arrived; };
    Press(home->btnStart);
    EXPECT_EQ(costs, 1);
    EXPECT_EQ(controller->State, GameState::Idle) << "the level starts when the icon arrives";
    // Calling an empty std::function throws, so the test stops here if no flight was requested.
    ASSERT_TRUE(arrive);
    arrive();
    EXPECT_EQ(controller->State, GameState::Gaming);
}

TEST_F(HomeWindow, AFailedStrengthCostStartsNothingAndItsRetryRunsTheStartAgain) {
    UserInfoStandIn::N1 = 0;
    controller->GameIdle(0);
    Frames(30);
    MainWindow* home = ui->GetWindow<MainWindow>();
    PlayerData::CurLevel().SetValue(2);
    ScreenServices& services = ScreenServices::Current();
    services.Strength = [] { return 1; };
    int costs = 0;
    bool serverUp = false;
    // serverUp is captured by reference: the same function fails on the first press and succeeds
    // on the retry, once the flag is set.
    services.CostStrength = [&](std::function<void()> success, std::function<void()> error) {
        ++costs;
        (serverUp ? success : error)();
    };
    Press(home->btnStart);
    Frames(30);
    EXPECT_EQ(controller->State, GameState::Idle);
    ASSERT_TRUE(IsOpen(NetErrorWindow::Name));
    serverUp = true;
    // The retry must run the whole start again, including the cost, which is why costs goes from 1
    // to 2.
    Press(ui->GetWindow<NetErrorWindow>()->btnRetry);
    EXPECT_EQ(costs, 2);
    // The strength icon of the bar flies to the start button first; the
    // level starts when it lands, and the icon goes back to the bar.
    ASSERT_NE(FlyStengthIcon::Instance, nullptr);
    ph::Node* icon = FlyStengthIcon::Instance->GetNode();
    // The original parent is noted during the flight, because the icon hangs under the start
    // button's target until it lands and must then return to this node.
    ph::Node* bar = FlyStengthIcon::Instance->originParent;
    EXPECT_EQ(icon->Parent(), home->trStrengthTo);
    EXPECT_EQ(controller->State, GameState::Idle);
    // FlyStrengthIcon is not replaced in this test, so the start depends on real frames and is
    // given 1.5 s to come.
    ASSERT_TRUE(RunUntil([&] { return controller->State == GameState::Gaming; }, Seconds(1.5f)));
    EXPECT_EQ(icon->Parent(), bar);
}

using Shop = ScreenFlow;

TEST_F(Shop, PricesTakeCoinsOrShowTheTip) {
    struct Case {
        const char* button;
        int coins, coinsAfter, remindAfter, freezeAfter;
        bool tip;
    };
    // Each button is tried with exactly its price and with one coin less. Both goods together cost
    // 180 instead of 200, and a refused purchase must take no coins and give nothing.
    const Case cases[] = {
        {"btnPurchaseAll", 180, 0, 1, 1, false},    {"btnPurchaseAll", 179, 179, 0, 0, true},
        {"btnPurchaseRemind", 100, 0, 1, 0, false}, {"btnPurchaseRemind", 99, 99, 0, 0, true},
        {"btnPurchaseFreeze", 100, 0, 0, 1, false}, {"btnPurchaseFreeze", 99, 99, 0, 0, true},
    };
    ShopWindow* shop = Open<ShopWindow>(WindowParameter(PropType::Null));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.coins));
        // All three counts are set again for each case, since the shop stays open and the records
        // would otherwise carry over.
        PlayerData::CoinCount().SetValue(c.coins);
        PlayerData::RemindCount().SetValue(0);
        PlayerData::FreezeCount().SetValue(0);
        Press(FindButton(c.button, shop->GetNode()));
        EXPECT_EQ(PlayerData::CoinCount().Value(), c.coinsAfter);
        EXPECT_EQ(PlayerData::RemindCount().Value(), c.remindAfter);
        EXPECT_EQ(PlayerData::FreezeCount().Value(), c.freezeAfter);
        // The tip must have gone before the next case starts, or a successful purchase would seem
        // to have shown one.
        EXPECT_EQ(!TipKeys().empty(), c.tip);
        Frames(200);  // the tip goes
    }
    // Coins for a video: the shop stays open.
    host.answer = true;
    PlayerData::CoinCount().SetValue(5);
    // The video adds 100 coins to the 5 already there, so the expected total is 105.
    Press(shop->btnPurchaseCoin);
    EXPECT_EQ(AdController::watchVideoReason, "purchase_coin");
    Rewarded();
    EXPECT_EQ(PlayerData::CoinCount().Value(), 105);
    EXPECT_TRUE(IsOpen(ShopWindow::Name));
}

// Freeze pressed in the HUD with none left: the shop opens on it; the game
// resumes when it closes with a freeze, or after the video shop otherwise.
TEST_F(Shop, ClosingTheShopTheHudOpenedResumesTheGame) {
    // Four ways to leave the shop: with a freeze bought, through the video shop without or with a
    // video, and from home, where no game is waiting.
    enum class Path { Bought, VideoShopClosed, VideoShopWatched, FromHome };
    for (const Path path :
         {Path::Bought, Path::VideoShopClosed, Path::VideoShopWatched, Path::FromHome}) {
        SCOPED_TRACE(static_cast<int>(path));
        // No freeze makes the HUD button open the shop, and 100 coins pay for exactly one.
        PlayerData::FreezeCount().SetValue(0);
        PlayerData::CoinCount().SetValue(100);
        if (path == Path::FromHome) {
            controller->GameIdle(0);
            Frames(30);
            Press(ui->GetWindow<MainWindow>()->btnShop);
        } else {
            StartLevel(3);
            Press(FindButton("btnFreeze", Hud()->GetNode()));
        }
        Frames(30);
        ASSERT_TRUE(IsOpen(ShopWindow::Name));
        ShopWindow* shop = ui->GetWindow<ShopWindow>();
        // The shop remembers what it was opened for. Null marks a visit from home, and closing
        // then leads neither to a resumed game nor to the video shop.
        EXPECT_EQ(shop->propType, path == Path::FromHome ? PropType::Null : PropType::Freeze);
        // Only this path buys. On the other two paths from the HUD the shop closes with the freeze
        // still missing, which brings up the video shop.
        if (path == Path::Bought) Press(shop->btnPurchaseFreeze);
        Press(shop->btnClose);
        Frames(30);
        switch (path) {
            case Path::Bought:
                EXPECT_EQ(controller->State, GameState::Gaming);
                // The time scale is checked along with the state, because a game in Gaming with a
                // scale of 0 would stand still.
                EXPECT_EQ(ph::Time::TimeScale(), 1.0f);
                EXPECT_FALSE(IsOpen(VideoShopWindow::Name));
                break;
            case Path::FromHome:
                EXPECT_EQ(controller->State, GameState::Idle) << "nothing to resume";
                EXPECT_FALSE(IsOpen(VideoShopWindow::Name));
                break;
            case Path::VideoShopClosed:
            case Path::VideoShopWatched: {
                ASSERT_TRUE(IsOpen(VideoShopWindow::Name));
                VideoShopWindow* video = ui->GetWindow<VideoShopWindow>();
                EXPECT_EQ(video->rewardInfo.type, PropType::Freeze);
                EXPECT_EQ(video->rewardInfo.count, 1);
                // The pause must last across both windows; resuming when the shop closes would let
                // the game run behind the video shop.
                EXPECT_EQ(controller->State, GameState::Pausing) << "paused until it closes";
                if (path == Path::VideoShopWatched) {
                    host.answer = true;
                    Press(video->btnWatchVideo);
                    EXPECT_EQ(AdController::watchVideoReason, "video_shop");
                    // The reward alone resumes the game on this path; the close button is not
                    // pressed.
                    Rewarded();
                    // The answer is taken back at once so that the next path does not start with a
                    // video on offer.
                    host.answer = false;
                    EXPECT_EQ(PlayerData::FreezeCount().Value(), 1);
                } else {
                    Press(video->btnClose);
                    EXPECT_EQ(PlayerData::FreezeCount().Value(), 0);
                }
                // Both ways out of the video shop end here: the game goes on whether or not a
                // freeze was won.
                EXPECT_EQ(controller->State, GameState::Gaming);
                EXPECT_EQ(ph::Time::TimeScale(), 1.0f);
                break;
            }
        }
        // The paths that started a level go back home, so each round begins outside a game.
        if (path != Path::FromHome) GoHome();
        Frames(200);
    }
}

using Settings = ScreenFlow;

TEST_F(Settings, TheSwitchesFollowTheSettingsOnceAndCloseOffersTheInterstitial) {
    // Sound is switched off before the window opens, so a toggle that merely kept its default
    // would be noticed; music stays on for contrast.
    SoundController::Instance()->SetIsSoundOn(false);
    controller->GameIdle(0);
    Frames(30);
    Press(ui->GetWindow<MainWindow>()->btnSetting);
    Frames(30);
    ASSERT_TRUE(IsOpen(SettingWindow::Name));
    SettingWindow* settings = ui->GetWindow<SettingWindow>();
    EXPECT_TRUE(settings->toggleMusic->IsOn());
    EXPECT_FALSE(settings->toggleSound->IsOn());
    // This tests the other direction: moving the switch must change the setting of the controller
    // at once.
    settings->toggleMusic->SetIsOn(false);
    EXPECT_FALSE(SoundController::Instance()->IsMusicOn());

    host.answer = true;  // an interstitial is ready
    // Earlier calls are dropped, so an interstitial found below can only come from closing the
    // window.
    host.calls.clear();
    Press(settings->btnClose);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "showInterstitialAd()"),
              host.calls.end());
    EXPECT_EQ(AdController::watchInterstitialReason, "close_setting");
    // The window must close as well; offering the interstitial may not keep it open.
    ASSERT_TRUE(RunUntil([&] { return !IsOpen(SettingWindow::Name); }, 60));
}

using RateUs = ScreenFlow;

TEST_F(RateUs, OnlyAllStarsOpenTheStorePage) {
    for (const auto& [stars, opens] :
         {std::pair{5, true}, std::pair{4, false}, std::pair{1, false}}) {
        SCOPED_TRACE(stars);
        // The list of opened pages is emptied each round, so the store page of the 5 star round is
        // not counted for the others.
        opened.clear();
        RateUsWindow* rate = Open<RateUsWindow>();
        ASSERT_EQ(rate->btnStars.size(), 5u);
        // The state before any choice is checked in this round only: submit is locked and the
        // parts that belong to a choice are hidden.
        if (stars == 5) {
            EXPECT_FALSE(rate->btnSubmit->Interactable()) << "no submit before a star";
            for (ph::Node* part : rate->selectParts) EXPECT_FALSE(part->ActiveSelf());
        }
        // Stars count from 1 and the buttons from 0, so star 4 is button 3.
        Press(rate->btnStars[static_cast<std::size_t>(stars - 1)]);
        EXPECT_EQ(rate->selectStartCount, stars);
        EXPECT_TRUE(rate->btnSubmit->Interactable());
        for (ph::Node* part : rate->selectParts) EXPECT_TRUE(part->ActiveSelf());
        // The choice fills all stars up to the pressed one: with 4 chosen, buttons 0 to 3 carry
        // the selected sprite and button 4 the other.
        for (std::size_t i = 0; i < rate->btnStars.size(); ++i) {
            const auto* image = rate->btnStars[i]->GetNode()->GetComponent<ph::UiImage>();
            EXPECT_EQ(
                image->GetSprite(),
                (static_cast<int>(i) < stars ? rate->selectSp : rate->unSelectSp)->GetSprite())
                << i;
        }
        // Submit closes the window for any number of stars; only the store page depends on the
        // count, and 4 is the nearest value that must not open it.
        Press(rate->btnSubmit);
        EXPECT_EQ(opened, opens ? std::vector<std::string>{"market://details?id=test.pairheap"}
                                : std::vector<std::string>{});
        EXPECT_FALSE(IsOpen(RateUsWindow::Name));
        Frames(60);
    }
}

}  // namespace
