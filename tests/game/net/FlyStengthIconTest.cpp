// The strength icon's flight on the shipped UI: input is off for the whole
// flight, the callback runs at its end, and ResetPos puts the icon back.
#include <gtest/gtest.h>

#include "engine/ui/InputDispatcher.h"
#include "game/net/FlyStengthIcon.h"
#include "tests/game/ui/UIFixture.h"

namespace {

class FlyStengthIconTest : public UIFixture {};

TEST_F(FlyStengthIconTest, NoButtonReactsDuringTheFlightAndTheCallbackRunsAtItsEnd) {
    ASSERT_NE(manager->inputDispatcher, nullptr);
    ph::Scene& scene = ph::Engine::GetScene();
    ph::Node* bar = scene.CreateNode("bar", manager->uiRoot);
    ph::Node* iconNode = scene.CreateNode("strengthIcon", bar);
    scene.CreateNode("before", bar)->SetSiblingIndex(0);
    iconNode->SetLocalPosition(ph::Vec3(10, 20, 0));
    auto* icon = iconNode->AddComponent<FlyStengthIcon>();
    ph::Node* target = scene.CreateNode("btnStart", manager->uiRoot);
    target->SetLocalPosition(ph::Vec3(300, -400, 0));
    Frames(1);
    ASSERT_EQ(FlyStengthIcon::Instance, icon);
    EXPECT_EQ(icon->originParent, bar);
    const int sibling = iconNode->SiblingIndex();

    int arrived = 0;
    icon->Fly(
        [&] {
            ++arrived;
            icon->ResetPos();
        },
        target);
    EXPECT_FALSE(manager->inputDispatcher->Enabled());
    Frames(40);  // 0.67 s: there, still in its pause
    EXPECT_EQ(iconNode->Parent(), target);
    EXPECT_NEAR(iconNode->Position().x, target->Position().x, 0.01);
    EXPECT_FALSE(manager->inputDispatcher->Enabled());
    EXPECT_EQ(arrived, 0);
    Frames(20);  // 1 s
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(manager->inputDispatcher->Enabled());
    EXPECT_EQ(iconNode->Parent(), bar);
    EXPECT_EQ(iconNode->SiblingIndex(), sibling);
    EXPECT_EQ(iconNode->LocalPosition(), ph::Vec3(10, 20, 0));
    EXPECT_EQ(iconNode->LocalScale(), ph::Vec3(1, 1, 1));
}

}  // namespace
