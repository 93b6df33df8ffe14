// Pictures registered by a maker: made once, on the first ask, and never when
// a real picture takes the name first.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiAssets.h"

namespace ph::testing {
namespace {

// Exercises the sprite registry's lazy makers by counting how often each one runs. A name goes
// from registered to made on its first FindSprite, and a real sprite or ClearAll can end that wait
// before the maker runs. The registry is static, so TearDown empties it to keep one test's names
// from the next.
struct UiAssetsMakers : ::testing::Test {
    void TearDown() override { UiAssets::ClearAll(); }
    // A maker that counts its calls.
    UiAssets::SpriteMaker Counting(int& calls) {
        // The counter is captured by reference, so it has to outlive every call of the maker.
        return [&calls] {
            ++calls;
            return Sprite::FromTexture(Texture::White());
        };
    }
};

TEST_F(UiAssetsMakers, AreMadeOnceOnTheFirstAskAndGiveWayToRealPictures) {
    int star = 0, coin = 0, none = 0;
    UiAssets::RegisterSpriteMaker("icons/star", Counting(star));
    UiAssets::RegisterSpriteMaker("icons/coin", Counting(coin));
    UiAssets::RegisterSpriteMaker("icons/none", [&none] {
        ++none;
        return std::shared_ptr<Sprite>();
    });
    EXPECT_TRUE(UiAssets::Knows("icons/star"));
    EXPECT_FALSE(UiAssets::Knows("icons/other"));
    EXPECT_EQ(star, 0) << "asking whether a name is known makes nothing";

    const std::shared_ptr<Sprite> first = UiAssets::FindSprite("icons/star");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UiAssets::FindSprite("icons/star"), first);
    EXPECT_EQ(star, 1);

    const auto real = Sprite::FromTexture(Texture::White());
    UiAssets::RegisterSprite("icons/coin", real);
    EXPECT_EQ(UiAssets::FindSprite("icons/coin"), real);
    EXPECT_EQ(coin, 0) << "a stand-in replaced before anyone asked is never drawn";

    EXPECT_EQ(UiAssets::FindSprite("icons/none"), nullptr);
    // A maker that returns null is spent too: its name is no longer known, and it has run just
    // once.
    EXPECT_FALSE(UiAssets::Knows("icons/none"));
    EXPECT_EQ(none, 1);

    int again = 0;
    UiAssets::RegisterSpriteMaker("icons/again", Counting(again));
    // Clearing drops a waiting maker without running it.
    UiAssets::ClearAll();
    EXPECT_EQ(UiAssets::FindSprite("icons/again"), nullptr);
    EXPECT_EQ(again, 0);
}

}  // namespace
}  // namespace ph::testing
