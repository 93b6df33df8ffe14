// Touches and the result area, on the tutorial level (its items lie in play
// at once): taps and drags, a mismatched pair, a third item, taking an item
// back out, and an item that gets in without the player.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "game/audio/SoundController.h"
#include "tests/game/play/PlayFixture.h"

namespace play_test {
namespace {

class ResultAreaTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        StartLevel(1);
        Frames(Seconds(1));  // the tutorial items settle
    }

    // Drags the item into the result area and waits until it rests there.
    void PutIn(Item* item, float sideways = 0) {
        DragIntoResult(item, sideways);
        ASSERT_TRUE(ResultSettled());
    }

    bool ErrorSoundPlayed() const {
        for (const ph::AudioSource* s : SoundController::Instance()->playingAudioSources)
            if (s->Clip() && s->Clip()->Name() == "ErrorCollect") return true;
        return false;
    }
};

TEST_F(ResultAreaTest, AnItemLetGoInsideTheAreaFliesToTheLeftSlot) {
    Item* item = InPlay(2);
    ASSERT_NE(item, nullptr);
    PutIn(item);
    ASSERT_EQ(manager->resultCells.size(), 1u);
    EXPECT_EQ(manager->resultCells[0], item);
    EXPECT_FALSE(InItems(item));
    EXPECT_EQ(item->tr->Parent(), terrain->trLeftResultContent);
    const XlsxInfo::ItemInfo& info = item->itemInfo;
    EXPECT_NEAR(glm::distance(item->tr->LocalPosition(),
                              ph::Vec3(info.boxPositionX, info.boxPositionY, info.boxPositionZ)),
                0, 1e-3f);
    EXPECT_NEAR(item->tr->LocalScale().x, info.boxScaleRate, 1e-4f);
    EXPECT_TRUE(item->itemCollider->IsTrigger());
    // It stays there while the world goes on.
    Frames(Seconds(2));
    EXPECT_EQ(manager->resultCells.size(), 1u);
    EXPECT_EQ(item->tr->Parent(), terrain->trLeftResultContent);
}

TEST_F(ResultAreaTest, AFlightTakesItsDistanceOverTheSpeed) {
    Item* item = InPlay(8);
    ASSERT_NE(item, nullptr);
    ph::Node* slot = terrain->trRightResultContent;
    item->tr->SetPosition(slot->Position() + ph::Vec3(6, 8, 0));
    int arrived = -1;
    int frames = 0;
    const float duration = item->MoveToResultContent(
        slot, [&](Item*) { arrived = frames; }, GameConfig::moveToResultSpeed().Value(), false);
    EXPECT_FLOAT_EQ(duration, 0.2f);
    EXPECT_TRUE(item->IsMoving());
    while (arrived < 0 && frames < 60) {
        ph::Engine::Frame();
        ++frames;
    }
    EXPECT_NEAR(arrived, 12, 1);  // 0.2 s of 1/60 s frames
    EXPECT_FALSE(item->IsMoving());
}

TEST_F(ResultAreaTest, TwoDifferentItemsInARowThrowTheSecondBack) {
    Item* first = InPlay(2);
    ASSERT_NE(first, nullptr);
    Item* second = InPlay(8);
    ASSERT_NE(second, nullptr);
    PutIn(first);
    const float rate = first->itemInfo.boxScaleRate;

    DragIntoResult(second, 1.0f);
    // The second heads for the middle; on arrival the first pulses and the
    // error sound plays, and the second is thrown back into the heap.
    bool pulsed = false;
    bool thrown = false;
    for (int i = 0; i < Seconds(1) && !thrown; ++i) {
        if (second->tr->Parent() == terrain->trResult) {
            EXPECT_TRUE(second->IsMoving());
        }
        ph::Engine::Frame();
        pulsed = pulsed || first->tr->LocalScale().x > rate * 1.02f;
        thrown = InItems(second);
    }
    ASSERT_TRUE(thrown);
    Frames(3);
    pulsed = pulsed || first->tr->LocalScale().x > rate * 1.02f;
    EXPECT_TRUE(pulsed);
    EXPECT_TRUE(ErrorSoundPlayed());
    EXPECT_EQ(second->tr->Parent(), manager->itemContent);
    EXPECT_GT(second->itemBody->Velocity().z, 5.0f);
    EXPECT_FALSE(second->itemCollider->IsTrigger());
    ASSERT_EQ(manager->resultCells.size(), 1u);
    EXPECT_EQ(manager->resultCells[0], first);

    // The pulse ends where it began, and the thrown item lands in the heap.
    Frames(Seconds(2.5f));
    EXPECT_NEAR(first->tr->LocalScale().x, rate, 1e-4f);
    EXPECT_TRUE(InPlayArea(second)) << second->tr->Position().z;
    EXPECT_TRUE(InItems(second));
}

TEST_F(ResultAreaTest, AThirdItemArrivingWhileTwoAreThereIsThrownBack) {
    // A slow flight keeps the pair's second item on its way.
    GameConfig::moveToResultSpeed().SetValue(1);
    Item* first = InPlay(8);
    ASSERT_NE(first, nullptr);
    Item* partner = InPlay(8, 1);
    ASSERT_NE(partner, nullptr);
    Item* third = InPlay(132);
    ASSERT_NE(third, nullptr);
    PutIn(first);
    DragIntoResult(partner, 1.2f);
    ASSERT_EQ(manager->resultCells.size(), 2u);
    ASSERT_TRUE(partner->IsMoving());

    DragIntoResult(third, -1.0f);
    EXPECT_EQ(manager->resultCells.size(), 2u);
    EXPECT_TRUE(InItems(third));
    EXPECT_FALSE(InResultCells(third));
    EXPECT_GT(third->itemBody->Velocity().z, 5.0f);
    Frames(Seconds(2.5f));
    EXPECT_TRUE(InPlayArea(third));
    EXPECT_TRUE(InItems(third));
}

struct PickCase {
    const char* name;
    bool letGoInside;
};

class PickBackOut : public ResultAreaTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickBackOut, TheLeftSlotItemComesBackOut) {
    Item* item = InPlay(2);
    ASSERT_NE(item, nullptr);
    PutIn(item);
    const ph::Vec3 slot = item->tr->Position();
    // The finger takes it out of its slot: it is in play again, held.
    ph::Input::Queue(ph::InputEvent::MouseDown(ScreenOf(slot)));
    Frames(2);
    ASSERT_EQ(manager->curSelectedItem, item);
    EXPECT_FALSE(InResultCells(item));
    EXPECT_TRUE(InItems(item));
    EXPECT_EQ(item->tr->Parent(), manager->itemContent);
    EXPECT_FALSE(item->itemCollider->IsTrigger());
    ph::Vec2 at = ScreenOf(slot);
    if (!GetParam().letGoInside) {
        // Out through the opening and into the heap.
        for (const ph::Vec3& p : {ph::Vec3(slot.x, 0, -3), ph::Vec3(-2, 0, 1)}) {
            const ph::Vec2 next = ScreenOf(p);
            for (int step = 1; step <= 12; ++step) {
                ph::Input::Queue(
                    ph::InputEvent::MouseMove(at + (next - at) * (static_cast<float>(step) / 12)));
                Frames(1);
            }
            at = next;
        }
        Frames(20);
    }
    ph::Input::Queue(ph::InputEvent::MouseUp(at));
    Frames(1);
    EXPECT_EQ(manager->curSelectedItem, nullptr);
    if (GetParam().letGoInside) {
        // Let go inside the area: straight back to its slot.
        EXPECT_TRUE(InResultCells(item));
        ASSERT_TRUE(ResultSettled());
        EXPECT_EQ(item->tr->Parent(), terrain->trLeftResultContent);
        EXPECT_EQ(manager->resultCells.size(), 1u);
    } else {
        EXPECT_FALSE(InResultCells(item));
        EXPECT_TRUE(InItems(item));
        EXPECT_TRUE(InSelectCells(item));
        EXPECT_TRUE(manager->resultCells.empty());
        Frames(Seconds(2));
        EXPECT_TRUE(InPlayArea(item));
        EXPECT_EQ(item->tr->Parent(), manager->itemContent);
    }
}

INSTANTIATE_TEST_SUITE_P(LetGo, PickBackOut,
                         ::testing::Values(PickCase{"Inside", true}, PickCase{"Outside", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ResultAreaTest, AnItemThatGetsInWithoutThePlayerIsThrownBack) {
    Item* item = InPlay(138);
    ASSERT_NE(item, nullptr);
    // Knocked over the opening by the heap: it falls into the area.
    const ph::Vec3 middle = terrain->trResult->Position();
    item->tr->SetPosition({0.8f, 2, middle.z});
    item->itemBody->SetVelocity({0, 0, 0});
    bool thrown = false;
    for (int i = 0; i < Seconds(1) && !thrown; ++i) {
        ph::Engine::Frame();
        thrown = item->itemBody->Velocity().z > 5.0f;
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(manager->resultCells.empty());
    Frames(Seconds(2.5f));
    EXPECT_TRUE(InPlayArea(item));
    EXPECT_TRUE(InItems(item));
}

struct TouchCase {
    const char* name;
    float sideways;  // how far the finger moves from the item's centre, once
    bool toss;       // a tap: tossed towards the result area
};

class TouchKind : public ResultAreaTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchKind, AShortStillTouchTossesAndAMoveDrags) {
    const TouchCase c = GetParam();
    Item* item = InPlay(132);
    ASSERT_NE(item, nullptr);
    const ph::Vec3 at = item->tr->Position();
    ph::Input::Queue(ph::InputEvent::MouseDown(ScreenOf(at)));
    Frames(1);
    ph::Input::Queue(ph::InputEvent::MouseMove(ScreenOf(at + ph::Vec3(c.sideways, 0, 0))));
    Frames(1);
    ph::Input::Queue(ph::InputEvent::MouseMove(ScreenOf(at)));
    Frames(1);
    const ph::Vec3 before = item->tr->Position();
    ph::Input::Queue(ph::InputEvent::MouseUp(ScreenOf(at)));
    Frames(1);
    const ph::Vec3 velocity = item->itemBody->Velocity();
    if (c.toss) {
        EXPECT_LT(item->moveCount, 10);
        EXPECT_GE(velocity.y, 4.5f);
        EXPECT_LE(velocity.y, 10.0f);
        // Along the way to the middle of the result area.
        const ph::Vec3 towards = terrain->trResult->Position() - before;
        EXPECT_NEAR(velocity.z, towards.z * 0.5f, 0.5f);
    } else {
        EXPECT_GE(item->moveCount, 10);
        EXPECT_LT(velocity.z, 1.0f);
    }
    EXPECT_TRUE(InSelectCells(item));
    EXPECT_TRUE(item->itemBody->UseGravity());
}

INSTANTIATE_TEST_SUITE_P(Touches, TouchKind,
                         ::testing::Values(TouchCase{"StillTap", 0.0f, true},
                                           TouchCase{"SmallWobble", 0.2f, true},
                                           TouchCase{"SidewaysMove", 0.5f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

struct HeightCase {
    const char* name;
    float stored;  // 0: the key is absent
    float expected;
};

class SelectHeight : public ResultAreaTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(SelectHeight, AHeldItemRisesToTheStoredHeight) {
    const HeightCase c = GetParam();
    if (c.stored > 0) GameConfig::ItemSelectHeight().SetValue(c.stored);
    Item* item = InPlay(138);
    ASSERT_NE(item, nullptr);
    ph::Input::Queue(ph::InputEvent::MouseDown(ScreenOf(item->tr->Position())));
    Frames(Seconds(1));
    EXPECT_NEAR(item->tr->Position().y, c.expected, 0.15f);
    EXPECT_NEAR(item->tr->LocalScale().x, 1.2f, 1e-4f);
    EXPECT_FALSE(item->itemBody->UseGravity());
    ph::Input::Queue(ph::InputEvent::MouseUp(ScreenOf(item->tr->Position())));
    Frames(1);
}

INSTANTIATE_TEST_SUITE_P(Heights, SelectHeight,
                         ::testing::Values(HeightCase{"Default", 0, 5.5f},
                                           HeightCase{"Stored", 8, 8}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace play_test
