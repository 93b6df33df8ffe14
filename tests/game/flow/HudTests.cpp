// The HUD over a level: the clock and its count-down sound, the freeze, the
// prop buttons, the stars of a pair with the multiplier, the time stars and
// the level pass, and the popup cover flag.
#include <set>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/audio/SoundController.h"
#include "game/core/ItemManager.h"

namespace {

// Depth first, starting with `under` itself. When several nodes share a name the first in child
// order wins; null means there is none.
ph::Node* FindNode(ph::Node& under, const std::string& name) {
    if (under.Name() == name) return &under;
    for (std::size_t i = 0; i < under.ChildCount(); ++i)
        if (ph::Node* found = FindNode(*under.Child(i), name)) return found;
    return nullptr;
}

class HudFlow : public FlowFixture {
protected:
    // A missing part gives a marker text instead of a crash, so a comparison fails with a message
    // that names the part.
    std::string TextOf(const std::string& part) {
        ph::Node* node = FindNode(*Hud()->CachedNode(), part);
        const ph::Text* text = node ? node->GetComponent<ph::Text>() : nullptr;
        return text ? text->GetText() : "<missing " + part + ">";
    }
    float FrostAlpha() {
        ph::Node* node = FindNode(*Hud()->CachedNode(), "imgFreeze");
        const ph::UiImage* image = node ? node->GetComponent<ph::UiImage>() : nullptr;
        // Alpha runs from 0 to 1, so -1 for a missing image cannot pass for a fully faded frost.
        return image ? image->GetColor().a : -1.0f;
    }
    // Counts the plays of one sound: a source playing its clip that was not
    // out in the frame before.
    struct SoundCounter {
        // The clip is looked up once and may be null, so a test should check it before counting;
        // otherwise sources with no clip could match.
        explicit SoundCounter(SoundType type)
            : clip(SoundController::Instance()->GetAudioClip(type)) {}
        // Call once after every frame. A source that holds the clip over several frames counts
        // once; a play that starts and ends between two samples is not seen.
        void Sample() {
            std::set<ph::AudioSource*> now;
            for (ph::AudioSource* s : SoundController::Instance()->playingAudioSources)
                if (s->Clip() == clip) now.insert(s);
            for (ph::AudioSource* s : now)
                if (!before.count(s)) ++plays;
            before = now;
        }
        std::shared_ptr<ph::AudioClip> clip;
        std::set<ph::AudioSource*> before;
        int plays = 0;
    };
    std::vector<GameOutcome> outcomes;
    // Call before StartLevel if the Started outcome matters. The outcomes gather in the fixture's
    // list for the whole test.
    void Watch() {
        controller->AddOutcomeListener(
            [this](GameOutcome o, std::int32_t, std::int32_t) { outcomes.push_back(o); });
    }
};

TEST_F(HudFlow, TheLastSixSecondsCountDownAndTimeOutOnce) {
    Watch();
    StartLevel(3);
    // Starting at 6.5 puts all six of the last whole seconds ahead. The 8 s that follow run 1.5 s
    // past zero, so an extra sound or a second time-out offer would be counted.
    Hud()->countDownTime = 6.5f;
    SoundCounter countDown(SoundType::CountDown);
    ASSERT_NE(countDown.clip, nullptr);
    for (int i = 0; i < Seconds(8); ++i) {
        ph::Engine::Frame();
        countDown.Sample();
    }
    EXPECT_EQ(countDown.plays, 6);
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), GameOutcome::TimeOutOffer), 1);
    EXPECT_EQ(TextOf("txtLeftTime"), "00:00");
    EXPECT_EQ(controller->State, GameState::Pausing);
}

TEST_F(HudFlow, LevelOneHasNoClockAndLevelTwoNoMultiplier) {
    struct Case {
        int level;
        bool clock, multiplier;
    };
    // The levels share one HUD and controller, so each round ends with GoHome, because StartLevel
    // expects the idle state.
    for (Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}}) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level);
        const float before = Hud()->countDownTime;
        Frames(Seconds(2));
        // Compares two truths: on level 1 the clock must not have fallen after two seconds, and on
        // the others it must have.
        EXPECT_EQ(Hud()->countDownTime < before, c.clock);
        EXPECT_EQ(FindNode(*Hud()->CachedNode(), "gaTime")->ActiveSelf(), c.clock);
        EXPECT_EQ(FindNode(*Hud()->CachedNode(), "gaMulti")->ActiveSelf(), c.multiplier);
        GoHome();
    }
}

TEST_F(HudFlow, TwoFreezesStopTheClockForTwentySeconds) {
    PlayerData::FreezeCount().SetValue(5);
    StartLevel(3);
    Hud()->countDownTime = 50;
    // One freeze gives 10 s and a second adds to what is left. After 0.3 s the first has 9.7 s, so
    // the second click makes 19.7 s, and the stock goes from 5 to 3.
    Hud()->OnClickFreeze();
    Frames(Seconds(0.3f));
    EXPECT_FLOAT_EQ(FrostAlpha(), 1.0f);
    Hud()->OnClickFreeze();
    EXPECT_EQ(PlayerData::FreezeCount().Value(), 3);
    EXPECT_NEAR(Hud()->freezeTime, 19.7f, 0.05f);
    // Leaves about 0.3 s of the freeze, with the clock still at exactly 50 and the fade-out not
    // yet begun.
    Frames(Seconds(19.4f));
    EXPECT_EQ(Hud()->countDownTime, 50.0f);
    EXPECT_FALSE(Hud()->isUnfreeze);
    // Brings the rest down to about 0.15 s, below the 0.2 s at which the frost starts to fade.
    Frames(Seconds(0.15f));
    EXPECT_TRUE(Hud()->isUnfreeze) << "the frost fades out with 0.2 s left";
    // The freeze uses up the first 0.15 s of this second and the clock runs for the remaining 0.85
    // s, so it must show between 49 and 50.
    Frames(Seconds(1));
    EXPECT_EQ(Hud()->freezeTime, 0.0f);
    EXPECT_LT(Hud()->countDownTime, 50.0f);
    EXPECT_GT(Hud()->countDownTime, 49.0f);
    EXPECT_FLOAT_EQ(FrostAlpha(), 0.0f);
}

TEST_F(HudFlow, AnEmptyPropOpensItsShopAndPausesAFullOneIsUsed) {
    struct Case {
        // Pointers to the click method and to the counter's getter let one body test both props.
        // The getter returns a reference, so SetValue acts on the player's own counter.
        const char* name;
        void (GameWindow::*click)();
        IntData& (*count)();
    };
    const Case cases[] = {{"remind", &GameWindow::OnClickRemind, &PlayerData::RemindCount},
                          {"freeze", &GameWindow::OnClickFreeze, &PlayerData::FreezeCount}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(3);
        c.count().SetValue(0);
        (Hud()->*c.click)();
        EXPECT_EQ(controller->State, GameState::Pausing);
        EXPECT_EQ(ph::Time::TimeScale(), 0.0f);
        EXPECT_TRUE(ui->IsShowWindow("ShopWindow"));
        // The click paused the game, so closing the shop is not enough: GameResume must bring back
        // the Gaming state before the second half.
        ui->HideWindow("ShopWindow");
        controller->GameResume();
        Frames(Seconds(0.5f));

        c.count().SetValue(2);
        (Hud()->*c.click)();
        EXPECT_EQ(controller->State, GameState::Gaming);
        // With stock in hand the click takes one from 2 and neither opens the shop nor pauses.
        EXPECT_EQ(c.count().Value(), 1);
        GoHome();
    }
}

TEST_F(HudFlow, APairAtMultiplierThreeGivesThreeStarsAndRaisesIt) {
    StartLevel(3);
    // The stars are counted with the multiplier as it was before the pair: 3 gives three stars,
    // and then it rises to 4.
    Hud()->multiProgress = 3;
    controller->starCount = 0;
    Hud()->PlayRemoveItemAnimation();
    EXPECT_EQ(Hud()->multiProgress, 4);
    // The stars still owed are known at once, but starCount grows as they arrive, so it is checked
    // after the flight.
    EXPECT_EQ(Hud()->leftStarCount, 3);
    // The stars leave the result area one after another.
    std::vector<std::size_t> inFlight;
    for (int i = 0; i < Seconds(2.5f); ++i) {
        ph::Engine::Frame();
        // Notes the number of flying stars just when it changes. A first entry of 1 shows that
        // they do not all leave together, and a later 3 shows that all three are in the air at
        // once.
        if (inFlight.empty() || inFlight.back() != Hud()->startEffects.size())
            inFlight.push_back(Hud()->startEffects.size());
    }
    EXPECT_EQ(inFlight.front(), 1u);
    EXPECT_NE(std::find(inFlight.begin(), inFlight.end(), 3u), inFlight.end());
    EXPECT_EQ(controller->starCount, 3);
    // By now the three stars have moved from the owed count to the player's count.
    EXPECT_EQ(Hud()->leftStarCount, 0);
    EXPECT_EQ(TextOf("txtStarCount"), "3");
    EXPECT_EQ(TextOf("txtMultiProgress"), "X4");
}

TEST_F(HudFlow, TheMultiplierFallsBackAfterItsWindow) {
    StartLevel(3);
    Hud()->PlayRemoveItemAnimation();
    EXPECT_EQ(Hud()->multiProgress, 2);
    // Read from the HUD after the pair rather than written as a number, so the test follows the
    // window in force for the raised multiplier.
    const float window = Hud()->multiInterval;
    // The extra 0.2 s, twelve frames, puts the check clearly past the end of the window.
    Frames(Seconds(window + 0.2f));
    EXPECT_EQ(Hud()->multiProgress, 1);
    EXPECT_EQ(TextOf("txtMultiProgress"), "X1");
}

TEST_F(HudFlow, FortyFiveSecondsLeftGiveThreeTimeStarsThenThePass) {
    Watch();
    StartLevel(3);
    // Set after StartLevel, because the frames that wait for the drop could change the clock.
    Hud()->countDownTime = 45;
    controller->starCount = 0;
    Hud()->PlayGameSuccessAnimation();
    // Each star takes up to 20 s off the clock. The first is taken inside
    // PlayGameSuccessAnimation, so this reading is already 25; the next leaves 5, and the third
    // takes that rest and leaves 0.
    std::vector<std::string> clock{TextOf("txtLeftTime")};
    for (int i = 0; i < Seconds(3) && ui->IsShowWindow(GameWindow::Name); ++i) {
        ph::Engine::Frame();
        // The frame just run may have closed the HUD, so the window is asked again before its text
        // is read.
        if (ui->IsShowWindow(GameWindow::Name) && clock.back() != TextOf("txtLeftTime"))
            clock.push_back(TextOf("txtLeftTime"));
    }
    EXPECT_EQ(clock, (std::vector<std::string>{"00:25", "00:05", "00:00"}));
    // An ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes.back(), GameOutcome::Passed);
    EXPECT_EQ(PlayerData::CurLevel().Value(), 4);
}

TEST_F(HudFlow, LevelOnePassesSevenTenthsOfASecondAfterTheClear) {
    StartLevel(1);
    Hud()->PlayGameSuccessAnimation();
    // The two waits bracket the delay: 39 frames are 0.65 s, short of 0.7, and six more make 0.75
    // s, just past it.
    Frames(Seconds(0.65f));
    EXPECT_EQ(PlayerData::CurLevel().Value(), 1);
    Frames(Seconds(0.1f));
    EXPECT_EQ(PlayerData::CurLevel().Value(), 2);
}

TEST_F(HudFlow, AClearWithNoTimeLeftPassesOnceThePairStarsHaveLanded) {
    StartLevel(2);
    Hud()->countDownTime = 0;
    // Must come before the success animation, so that a pair star is already flying when the clear
    // is handled. With the clock at 0 there are no time stars, which leaves that star as the thing
    // the pass waits for.
    Hud()->PlayRemoveItemAnimation();
    Hud()->PlayGameSuccessAnimation();
    Frames(Seconds(0.2f));
    EXPECT_EQ(PlayerData::CurLevel().Value(), 2) << "a pair star is still in flight";
    Frames(Seconds(1));
    EXPECT_EQ(PlayerData::CurLevel().Value(), 3);
    EXPECT_EQ(controller->starCount, 0) << "handed to the success window";
}

TEST_F(HudFlow, PopupsCoverTheHudUntilTheLastHasGone) {
    StartLevel(3);
    EXPECT_FALSE(controller->isGameWindowCover);
    ui->ShowWindow("PauseWindow");
    Frames(2);
    EXPECT_TRUE(controller->isGameWindowCover);
    ui->ShowWindow("ShopWindow");
    Frames(2);
    // The window opened first closes first. A flag cleared by any closing popup would drop here,
    // although the shop still covers the HUD.
    ui->HideWindow("PauseWindow");
    // Gives the popup a second to finish closing before the flag is read.
    Frames(Seconds(1));
    EXPECT_TRUE(controller->isGameWindowCover) << "the shop is still open";
    ui->HideWindow("ShopWindow");
    Frames(Seconds(1));
    EXPECT_FALSE(controller->isGameWindowCover);
}

// The parts the window binds, by name and kind, are all in the shipped prefab.
TEST_F(HudFlow, EveryPartTheWindowBindsIsInItsPrefab) {
    // With these names in scope, a bare Button or Text means the kind, so the component types need
    // their ph:: prefix.
    enum class Kind { Button, Text, Slider, Image, Node };
    using enum Kind;
    const std::pair<const char*, Kind> parts[] = {{"btnPause", Button},
                                                  {"btnRemind", Button},
                                                  {"btnFreeze", Button},
                                                  {"txtLevel", Text},
                                                  {"txtStarCount", Text},
                                                  {"txtLeftTime", Text},
                                                  {"txtRemindCount", Text},
                                                  {"txtFreezeCount", Text},
                                                  {"txtMultiProgress", Text},
                                                  {"sliderLeftTime", Slider},
                                                  {"gaRemindUnlockPart", Node},
                                                  {"gaRemindLockPart", Node},
                                                  {"gaFreezeUnlockPart", Node},
                                                  {"gaFreezeLockPart", Node},
                                                  {"gaTime", Node},
                                                  {"gaMulti", Node},
                                                  {"snowEffect", Node},
                                                  {"gaStar", Node},
                                                  {"imgFreeze", Image},
                                                  {"imgMultiProgress", Image},
                                                  {"trResult", Node},
                                                  {"trStatTarget", Node},
                                                  {"trTime", Node},
                                                  {"trTimeCenter", Node},
                                                  {"starParticles", Node}};
    for (const auto& [name, kind] : parts) {
        SCOPED_TRACE(name);
        ph::Node* node = FindNode(*Hud()->CachedNode(), name);
        // Ends the test at the first missing part, because the switch reads through the node.
        ASSERT_NE(node, nullptr);
        switch (kind) {
            case Button:
                EXPECT_NE(node->GetComponent<ph::Button>(), nullptr);
                break;
            case Text:
                EXPECT_NE(node->GetComponent<ph::Text>(), nullptr);
                break;
            case Slider:
                EXPECT_NE(node->GetComponent<ph::Slider>(), nullptr);
                break;
            case Image:
                EXPECT_NE(node->GetComponent<ph::UiImage>(), nullptr);
                break;
            // For a plain node being found is enough; no component is asked for.
            case Node:
                break;
        }
    }
    ph::Node* fill = FindNode(*Hud()->CachedNode(), "imgMultiProgress");
    const ph::UiImage* image = fill ? fill->GetComponent<ph::UiImage>() : nullptr;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageType(), ph::ImageType::Filled) << "the multiplier's countdown";
}

// Every picture of the HUD is an atlas picture (no flat box, no text glyph
// standing in for an icon), and only its three buttons take presses: a press
// anywhere else passes through to the scene.
TEST_F(HudFlow, TheHudIsDrawnFromPicturesAndOnlyItsButtonsTakePresses) {
    StartLevel(12);
    // The nodes that may draw text: the six texts the window binds, and the label on a locked
    // prop.
    const std::set<std::string> texts = {"txtLevel",       "txtStarCount",   "txtLeftTime",
                                         "txtRemindCount", "txtFreezeCount", "txtMultiProgress",
                                         "LockText"};
    std::set<std::string> targets;
    // Walks the whole tree with a list of nodes still to visit. Nothing checks whether a node is
    // active, so parts hidden at this level must keep the rules too.
    std::vector<ph::Node*> open{Hud()->CachedNode()};
    while (!open.empty()) {
        ph::Node* node = open.back();
        open.pop_back();
        for (std::size_t i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
        if (const auto* image = node->GetComponent<ph::UiImage>()) {
            EXPECT_NE(image->GetSprite(), nullptr) << node->Name() << " has no picture";
            if (image->RaycastTarget()) targets.insert(node->Name());
        }
        if (const auto* text = node->GetComponent<ph::Text>()) {
            EXPECT_TRUE(texts.contains(node->Name())) << node->Name() << " draws a glyph";
            // A text that took presses would catch those meant for the button or the scene beneath
            // it.
            EXPECT_FALSE(text->RaycastTarget()) << node->Name();
        }
    }
    // Compares whole sets, so a button that stopped taking presses fails just as an extra target
    // does.
    EXPECT_EQ(targets, (std::set<std::string>{"btnPause", "btnRemind", "btnFreeze"}));
}

}  // namespace
