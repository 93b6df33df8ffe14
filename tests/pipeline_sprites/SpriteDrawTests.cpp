// The built UI pictures drawn offscreen the way windows draw them: the
// atlases of the "ui" bundle registered with the UI under their names, a few
// images naming "icons/star", "icons/coin", "ui/btnGreen" (nine-sliced),
// "chest/starBox" and "icons/freeze", probed at pixels that must show each
// picture's own colour, and at corners that must stay transparent.
#include <gtest/gtest.h>

#include "engine/resources/BundleWriter.h"
#include "engine/ui/ui.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/pipeline_sprites/UiBundleAtlases.h"

namespace ph::testing {
namespace {

class SpriteDrawTest : public OffscreenTest {
protected:
    void SetUp() override {
        StartApp();
        // A fatal failure in a called function ends only that function, so SetUp has to look for
        // it and stop by itself.
        if (HasFatalFailure()) return;
        // Registered the way the game does once its "ui" bundle has loaded.
        Result<Bytes> bytes = FileBytes::Read(std::filesystem::path(PH_DATA_DIR) / "ui");
        ASSERT_TRUE(bytes) << bytes.Error();
        Result<AssetBundle> bundle = AssetBundle::LoadFromBytes(std::move(bytes).Value(), "ui");
        ASSERT_TRUE(bundle) << bundle.Error();
        // A stand-in registered on its own before the bundle loaded gives way.
        standIn_ = Sprite::FromTexture(Texture::White());
        UiAssets::RegisterSprite("icons/star", standIn_);
        // A maker builds its sprite on demand, and the counter shows whether that ever happened.
        // The lambda holds `this`, so it must not be called once the fixture is gone; TearDown
        // clears the UI assets first.
        UiAssets::RegisterSpriteMaker("icons/coin", [this] {
            ++standInsMade_;
            return Sprite::FromTexture(Texture::White());
        });
        Result<void> registered = UiAssets::RegisterBundleAtlases(*bundle);
        ASSERT_TRUE(registered) << registered.Error();
        // Every picture is found by "<atlas>/<name>", its nine-slice borders with it.
        Result<UiBundle> read = LoadUiBundle(std::filesystem::path(PH_DATA_DIR) / "ui");
        ASSERT_TRUE(read) << read.Error();
        for (const auto& [name, atlas] : read->atlases)
            for (const AtlasSprite& s : atlas.index->Sprites()) {
                std::shared_ptr<Sprite> sprite = UiAssets::FindSprite(name + "/" + s.name);
                ASSERT_NE(sprite, nullptr) << name << "/" << s.name;
                EXPECT_EQ(sprite->PixelRect().width, static_cast<float>(s.width));
                // A sprite without a "border" in the index is not in the map and must come out
                // with four zeros.
                const auto b = atlas.borders.contains(s.name) ? atlas.borders.at(s.name)
                                                              : std::array<int, 4>{0, 0, 0, 0};
                EXPECT_EQ(sprite->Border(), Vec4(b[0], b[1], b[2], b[3])) << s.name;
            }
        Node* camera = Engine::GetScene().CreateNode("Main Camera");
        // The background is black, so the probes for a clear corner can ask for a colour sum near
        // zero.
        camera->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
        Node* n = Engine::GetScene().CreateNode("UICanvas");
        canvas_ = n->AddComponent<Canvas>();
        // Positions and sizes in the tests are in these 1080 by 1920 units, whatever the size of
        // the frame. At() relies on the same numbers.
        n->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
    }
    void TearDown() override {
        UiAssets::ClearAll();
        OffscreenTest::TearDown();
    }
    // Adds an image under the canvas and sets its sprite by registered name, as a window would.
    // `at` is the offset from the canvas centre and `size` is in canvas units. The check for a
    // missing sprite is not fatal, so the image is still returned.
    UiImage* Picture(const std::string& sprite, Vec2 at, Vec2 size) {
        RectTransform* rt = RectTransform::Create(sprite, canvas_->GetNode());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        auto* img = rt->GetNode()->AddComponent<UiImage>();
        img->SetSprite(std::string_view(sprite));
        EXPECT_NE(img->GetSprite(), nullptr) << sprite;
        return img;
    }
    // The pixel at an offset from the canvas centre (y up).
    static Color32 At(const Image& image, Vec2 fromCentre) {
        // One scale serves both axes, so the frame must have the canvas's 1080 to 1920 shape. In a
        // frame 540 wide the scale is 0.5, and the offset (300, 600) lands on column 420, 780 rows
        // up from the bottom. Image rows count downwards, so y is turned over, and both results
        // are clamped to the image.
        const float s = static_cast<float>(FrameWidth) / 1080;
        const int x = std::clamp(static_cast<int>((540 + fromCentre.x) * s), 0, image.Width() - 1);
        const int y = std::clamp(image.Height() - 1 - static_cast<int>((960 + fromCentre.y) * s), 0,
                                 image.Height() - 1);
        return image.At(x, y);
    }
    Canvas* canvas_ = nullptr;
    std::shared_ptr<Sprite> standIn_;
    int standInsMade_ = 0;
};

TEST_F(SpriteDrawTest, PicturesShowTheirColoursAndKeepTheirCornersClear) {
    if (HasFatalFailure()) return;
    EXPECT_NE(UiAssets::FindSprite("icons/star"), standIn_);
    EXPECT_NE(UiAssets::FindSprite("icons/coin"), nullptr);
    // The lookup of the coin just above would have run the maker if it were still registered, so a
    // count of zero proves that it was replaced.
    EXPECT_EQ(standInsMade_, 0) << "the bundle's coin replaces the stand-in before it is drawn";
    // At 320 units a picture reaches 160 from its centre. The star and the coin, 600 apart, do not
    // touch, and a corner probe at 150 is still inside the picture's square.
    Picture("icons/star", {-300, 600}, {320, 320});
    Picture("icons/coin", {300, 600}, {320, 320});
    UiImage* button = Picture("ui/btnGreen", {0, 100}, {800, 200});
    // Slicing keeps the corners at their own size and stretches only the parts between them. The
    // button probes near the corner depend on it.
    button->SetImageType(ImageType::Sliced);
    Picture("chest/starBox", {-250, -500}, {384, 352});
    Picture("icons/freeze", {300, -500}, {320, 320});
    const Image image = Draw(2);
    ASSERT_FALSE(image.Empty());

    // `ok` is a plain function pointer, so the lambdas in the table may not capture anything. They
    // test colour ranges, which leaves room for shading and smoothing.
    struct Probe {
        const char* what;
        Vec2 at;
        bool (*ok)(Color32);
    };
    // Positions are written as picture centre plus offset. The button's top-left corner is at
    // (-400, 200). With a radius of 34, the probe 2 units in is about 45 from the arc's centre and
    // so outside, while the one 20 units in is about 20 from it and so inside.
    const Probe probes[] = {
        {"star gold", {-300, 600}, [](Color32 c) { return c.r > 220 && c.g > 160 && c.b < 120; }},
        {"star tip clear", {-300 - 150, 600 + 150}, [](Color32 c) { return c.r + c.g + c.b < 40; }},
        {"coin gold",
         {300 + 90, 600},
         [](Color32 c) { return c.r > 220 && c.g > 150 && c.b < 110; }},
        {"coin corner clear",
         {300 + 150, 600 + 150},
         [](Color32 c) { return c.r + c.g + c.b < 40; }},
        {"button green middle",
         {0, 100},
         [](Color32 c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }},
        {"button stretched green near its end",
         {-340, 100},
         [](Color32 c) { return c.g > 150 && c.g > c.r + 40; }},
        {"button rounded corner clear",
         {-398, 198},
         [](Color32 c) { return c.r + c.g + c.b < 40; }},
        // 20 px in from the corner: inside the 34 px radius when sliced,
        // outside the squeezed corner when stretched whole.
        {"button corner kept round by its borders",
         {-380, 180},
         [](Color32 c) { return c.g > 150 && c.g > c.r + 40; }},
        {"chest purple",
         {-250 - 136, -500 - 60},
         [](Color32 c) { return c.b > 150 && c.r > 90 && c.g < c.b - 40; }},
        {"chest gold lock",
         {-250, -500 - 25},
         [](Color32 c) { return c.r > 200 && c.g > 140 && c.b < 120; }},
        {"snowflake ice", {300, -500 + 100}, [](Color32 c) { return c.b > 180 && c.b > c.r + 20; }},
    };
    for (const Probe& p : probes) {
        const Color32 c = At(image, p.at);
        EXPECT_TRUE(p.ok(c)) << p.what << ": " << Describe(c);
    }
}

// The atlas "aaa" is complete and comes before "icons", both by name and in the order added.
// Registering atlases one by one would leave it behind when "icons" fails, so the test demands all
// or nothing.
TEST(BundleAtlasesTest, AnAtlasWithoutItsPageRegistersNothing) {
    // Clears what earlier tests may have registered, since the lookups at the end expect to find
    // nothing.
    UiAssets::ClearAll();
    const std::string index = R"({"pages": [{"file": "Gone_0.png", "width": 8, "height": 8}],
                                  "sprites": [{"name": "star", "page": 0, "rect": [0, 0, 8, 8]}]})";
    const std::string fine = R"({"pages": [{"file": "Fine_0.png", "width": 1, "height": 1}],
                                 "sprites": [{"name": "dot", "page": 0, "rect": [0, 0, 1, 1]}]})";
    Result<Bytes> png = Image(1, 1, {255, 255, 255, 255}).EncodePng();
    ASSERT_TRUE(png) << png.Error();
    BundleWriter writer;
    ASSERT_TRUE(writer.AddBytes("aaa", AssetKind::Atlas, AsBytes(fine)));
    // The entry carries the page's file name without its extension. No such entry is added for
    // "Gone_0.png", which is the failure under test.
    ASSERT_TRUE(writer.AddBytes("Fine_0", AssetKind::Texture, *png));
    ASSERT_TRUE(writer.AddBytes("icons", AssetKind::Atlas, AsBytes(index)));
    Result<AssetBundle> bundle = AssetBundle::LoadFromBytes(writer.Finish(), "ui");
    ASSERT_TRUE(bundle) << bundle.Error();
    Result<void> registered = UiAssets::RegisterBundleAtlases(*bundle);
    ASSERT_FALSE(registered);
    // The error must name the page file that is absent.
    EXPECT_NE(registered.Error().find("Gone_0.png"), std::string::npos) << registered.Error();
    EXPECT_EQ(UiAssets::FindSprite("aaa/dot"), nullptr)
        << "a sound atlas is not registered while another fails";
    EXPECT_EQ(UiAssets::FindSprite("icons/star"), nullptr);
}

}  // namespace
}  // namespace ph::testing
