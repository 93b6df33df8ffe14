// A tunable edited in the overlay is what the next item motion uses.
#include "game/core/Item.h"
#include "game/data/GameConfig.h"
#include "tests/game/cheat/CheatFixture.h"

namespace {

using CheatPlayTest = CheatTest;

// Touches an item resting at the ground and lets its rise finish.
float HeightAfterTouch(Item& item) {
    item.GetNode()->SetLocalPosition({0, 0, 0});
    item.OnSelect();
    for (int i = 0; i < 30; ++i) ph::Engine::Frame();  // the rise takes 0.2 s
    const float height = item.GetNode()->LocalPosition().y;
    item.OnUnselect();
    return height;
}

TEST_F(CheatPlayTest, TheNextTouchOfAnItemRisesToTheEditedHeight) {
    ph::Node* node = ph::Engine::GetScene().CreateNode("Item");
    Item* item = node->AddComponent<Item>();
    item->Init({});
    ph::Engine::Frame();
    EXPECT_FLOAT_EQ(HeightAfterTouch(*item), 5.5f);

    CheatableData* height = CheatPlayerDataInfo::Find("点击物品时,物品高度");
    ASSERT_NE(height, nullptr);
    height->content = "8";
    ASSERT_TRUE(CheatPlayerDataInfo::Modify(*height));
    EXPECT_FLOAT_EQ(HeightAfterTouch(*item), 8.0f);
}

}  // namespace
