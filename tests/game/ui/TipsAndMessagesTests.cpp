// Tips that overlap and go by themselves, the message bus (dispatch while
// handlers change, the mailbox), and the guide mask's shrinking spotlight.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ui/Tips.h"
#include "game/ui/UIGuideMask.h"
#include "game/ui/UIMessageManager.h"
#include "game/ui/UITipsManager.h"
#include "tests/game/ui/UIFixture.h"

namespace {

// Checks three parts of the UI from outside: tips shown from an inactive template, a message bus
// keyed by name, and a mask material whose circle closes on a target. The tip and mask tests run
// on a fixture that supplies the UI manager and steps frames, and their nodes hang under the
// manager's top transform. The bus tests need no UI tree, but they reset the engine first, because
// handlers and stored messages are shared static state that would otherwise leak from one test
// into the next.
class TipsTest : public UIFixture {};

// Looks at direct children only and keeps their order, so with two tips index 0 is the older. The
// active check leaves out the template, which sits in the same layer, and the destroying check
// leaves out tips still attached while they are being removed.
std::vector<ph::Node*> LiveTips(const ph::Node& layer) {
    std::vector<ph::Node*> out;
    for (std::size_t i = 0; i < layer.ChildCount(); ++i) {
        ph::Node* child = layer.Child(i);
        if (child->Name() == "Tips" && child->ActiveSelf() && !child->IsDestroying())
            out.push_back(child);
    }
    return out;
}

TEST_F(TipsTest, TwoTipsInOneFrameBothShowTheNewerOnTopAndEachGoesAfterItsTime) {
    UITipsManager* tips = UITipsManager::Instance();
    ASSERT_NE(tips->tips, nullptr) << "the UI root carries the tip template";
    ph::Node& layer = *tips->tips->CachedNode()->Parent();
    EXPECT_EQ(&layer, manager->uiTopTr->GetNode());
    EXPECT_FALSE(tips->tips->CachedNode()->ActiveSelf()) << "the template stays inactive";

    // The message is a localisation key; a key the table lacks shows itself.
    tips->Show("金钱不够的提示");
    tips->Show("no such key");
    std::vector<ph::Node*> shown = LiveTips(layer);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->GetComponentInChildren<ph::Text>()->GetText(), "Not enough coins");
    EXPECT_EQ(shown[1]->GetComponentInChildren<ph::Text>()->GetText(), "no such key");
    EXPECT_LT(shown[0]->SiblingIndex(), shown[1]->SiblingIndex()) << "the second above the first";

    const float life = tips->tips->destroyTime;
    ASSERT_GT(life, 0);
    // Seconds become frames at 60 a second, so the checks fall about six frames before and six
    // after the expiry. A life of 2 s would be checked at frames 114 and 126.
    Frames(static_cast<int>(life * 60) - 6);
    EXPECT_EQ(LiveTips(layer).size(), 2u);
    Frames(12);
    EXPECT_TRUE(LiveTips(layer).empty()) << "both went after " << life << " s";
    EXPECT_NE(tips->tips, nullptr);
    tips->Show("已经到达最大关");
    EXPECT_EQ(LiveTips(layer).size(), 1u) << "the template still serves";
}

TEST(MessageBusTest, HandlersChangedDuringADispatchTakeEffectAsTheyShould) {
    ph::Engine::Reset();
    std::vector<std::string> calls;
    UIMessageManager::HandlerId second = 0;
    // The handler captures the id by reference because it is assigned only after this
    // registration; by the time of the dispatch it holds the real value. Each run also adds one
    // more late handler.
    UIMessageManager::RegisterMessageHandler("Coins", [&](const UIMessage& m) {
        calls.push_back("first:" + m.Name());
        UIMessageManager::RemoveMessageHandler("Coins", second);
        UIMessageManager::RegisterMessageHandler(
            "Coins", [&](const UIMessage&) { calls.push_back("late"); });
    });
    second = UIMessageManager::RegisterMessageHandler(
        "Coins", [&](const UIMessage&) { calls.push_back("second"); });
    UIMessageManager::FireMessageEvent("Coins", UIMessage("Coins", 5));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Coins"}))
        << "removed during the dispatch: not called; added: waits for the next";

    calls.clear();
    // One late handler from the first dispatch runs now, and the one added during this dispatch
    // waits. Removing the already removed id again must do no harm.
    UIMessageManager::FireMessageEvent("Coins", UIMessage("Coins", 6));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Coins", "late"}));

    calls.clear();
    // Registered behind the first handler and two late ones, so it runs last. It drops the whole
    // name while that name is being dispatched, including the late handler added moments earlier.
    UIMessageManager::RegisterMessageHandler("Coins", [&](const UIMessage&) {
        calls.push_back("dropper");
        UIMessageManager::RemoveMessageEvent("Coins");
    });
    UIMessageManager::FireMessageEvent("Coins", UIMessage("Coins", 7));
    EXPECT_EQ(calls.back(), "dropper");
    calls.clear();
    UIMessageManager::FireMessageEvent("Coins", UIMessage("Coins", 8));
    UIMessageManager::FireMessageEvent("Nobody", UIMessage("Nobody", 0));
    EXPECT_TRUE(calls.empty());
}

enum class BusEvent { CoinChanged };
// Gives the enum the same name as the string key, so enum and string calls in the mailbox test
// reach one list. It must stay in the enum's namespace for argument-dependent lookup to find it.
std::string_view UIMessageEnumName(BusEvent e) {
    return e == BusEvent::CoinChanged ? "CoinChanged" : "";
}

TEST(MessageBusTest, TheMailboxKeepsMessagesByNameUntilRemoved) {
    ph::Engine::Reset();
    auto a = std::make_shared<UIMessage>("CoinChanged", 1);
    auto b = std::make_shared<UIMessage>("CoinChanged", 2);
    EXPECT_EQ(UIMessageManager::GetMessageCount("CoinChanged"), 0);
    UIMessageManager::AddMessage(BusEvent::CoinChanged, a);
    UIMessageManager::AddMessage("CoinChanged", b);
    // The same pointer is added twice on purpose: duplicates are kept, making the list a, b, a.
    UIMessageManager::AddMessage("CoinChanged", a);
    EXPECT_EQ(UIMessageManager::GetMessageCount(BusEvent::CoinChanged), 3);

    // Equal name and value but another object: removal goes by pointer identity, not by content.
    UIMessageManager::RemoveMessage("CoinChanged", std::make_shared<UIMessage>("CoinChanged", 1));
    EXPECT_EQ(UIMessageManager::GetMessageCount("CoinChanged"), 3) << "not in the list: no change";
    UIMessageManager::RemoveMessage("CoinChanged", a);
    std::vector<std::shared_ptr<UIMessage>> left;
    ASSERT_TRUE(UIMessageManager::GetMessage("CoinChanged", left));
    EXPECT_EQ(left, (std::vector<std::shared_ptr<UIMessage>>{b, a})) << "the first occurrence went";
    UIMessageManager::RemoveMessage("CoinChanged", b);
    UIMessageManager::RemoveMessage("CoinChanged", a);
    EXPECT_TRUE(UIMessageManager::ContainsMessage("CoinChanged")) << "the empty list stays";
    // Removing by name alone drops the entry itself, whereas removing the last message leaves an
    // empty list behind.
    UIMessageManager::RemoveMessage(BusEvent::CoinChanged);
    EXPECT_FALSE(UIMessageManager::ContainsMessage("CoinChanged"));
    EXPECT_FALSE(UIMessageManager::GetMessage("CoinChanged", left));

    UIMessageManager::AddMessage("Other", a);
    ph::Engine::Reset();
    EXPECT_FALSE(UIMessageManager::ContainsMessage("Other")) << "a reset empties the bus";
}

class GuideMaskTest : public UIFixture {};

TEST_F(GuideMaskTest, TheCircleShrinksLinearlyOverItsSecondsThenReports) {
    // Quarter-second steps make the one-second shrink last four frames, and 0.25 is exact in
    // binary, so the elapsed time gathers no rounding error.
    ph::Engine::SetFixedFrameStep(0.25);
    ph::Time::SetFixedDeltaTime(0.25f);
    ph::Node* guideRoot = ResourceManager::LoadAsset<ph::Node>(UIConstant::PathGuide, false,
                                                               manager->uiTopTr->GetNode());
    ASSERT_NE(guideRoot, nullptr);
    UIGuideMask* guide = guideRoot->GetComponentInChildren<UIGuideMask>();
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->maskImg, nullptr);
    guide->shrinkSeconds = 1;
    Frames(1);

    ph::RectTransform* target = ph::RectTransform::Create("Target", manager->uiTopTr->GetNode());
    target->SetSizeDelta({200, 100});
    target->SetAnchoredPosition({100, -300});
    Frames(1);

    int ended = 0;
    guide->Show(target, [&] { ++ended; });
    // The starting radius is computed by Show from the target's position. Here the far corner lies
    // 640 across and 1260 up from the target, about 1413 units away.
    const float start = guide->circleRadius;
    const float end = guide->radius;
    auto material = guide->MaskMaterial();
    // The extents are half the target's size: 200 by 100 gives 100 and 50.
    EXPECT_NEAR(guide->extenX, 100, 0.5f);
    EXPECT_NEAR(guide->extenY, 50, 0.5f);
    const ph::Vec4 center = material->GetVector("_Center");
    EXPECT_NEAR(center.x, 100, 0.5f);
    EXPECT_NEAR(center.y, -300, 0.5f);
    EXPECT_FLOAT_EQ(material->GetFloat("_EXTENX"), guide->extenX);
    EXPECT_FLOAT_EQ(material->GetFloat("_Silder"), start);
    // From the target's centre the farthest mask corner is the starting circle.
    EXPECT_NEAR(start, std::hypot(540 + 100, 960 + 300), 1);

    // The callback count is tested before each frame, so a report ahead of the fourth frame fails.
    // At step 0.5 the radius must be midway between start and end.
    for (float step : {0.25f, 0.5f, 0.75f, 1.0f}) {
        EXPECT_EQ(ended, 0);
        Frames(1);
        EXPECT_NEAR(material->GetFloat("_Silder"), start + (end - start) * step, 0.01f) << step;
    }
    EXPECT_EQ(ended, 1);
    // The callback is kept after the first report, so a direct call runs it again.
    guide->ShrinkEnd();
    EXPECT_EQ(ended, 2);

    // Only the material's value moves during the shrink, so showing the same target again begins
    // from the same radius.
    guide->Show(target, nullptr);
    EXPECT_FLOAT_EQ(guide->circleRadius, start) << "the starting circle never shrinks";
}

}  // namespace
