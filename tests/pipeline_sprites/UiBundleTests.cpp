// The built "ui" bundle against content/sprites: every drawn picture is in
// its atlas at the size its SVG gives, with ink in it; the stretchable ones
// carry their nine-slice borders; no two pictures share pixels, and the gap
// around each repeats its edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "pipeline/sprites/AtlasPacker.h"
#include "tests/pipeline_sprites/UiBundleAtlases.h"

namespace ph::testing {
namespace {

const std::filesystem::path SpritesDir = std::filesystem::path(PH_CONTENT_DIR) / "sprites";

// One SVG as the content folder describes it: `atlas` is the name of its folder, `name` the file
// name without extension, and the size is what the SVG states in pixels.
struct Drawn {
    std::string atlas, name;
    int width = 0, height = 0;
};

// Walks the sprites folder and returns one entry per SVG, in no set order. Problems are reported
// with EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<Drawn> DrawnPictures() {
    std::vector<Drawn> out;
    // Both attributes must be in the opening svg tag, width before height, as whole numbers
    // without a unit. The white space before "width" keeps attributes such as stroke-width from
    // matching.
    const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
    for (const auto& e : std::filesystem::recursive_directory_iterator(SpritesDir)) {
        if (e.path().extension() != ".svg") continue;
        Result<Bytes> bytes = FileBytes::Read(e.path());
        EXPECT_TRUE(bytes) << e.path();
        // The match results point into this string, so it must be a named variable that lives as
        // long as `m`.
        const std::string text = bytes ? AsText(*bytes) : "";
        std::smatch m;
        EXPECT_TRUE(std::regex_search(text, m, size)) << e.path() << " names no pixel size";
        // For icons/star.svg this gives atlas "icons" and name "star". A file without a readable
        // size is recorded as 0 by 0, having already failed the check above.
        out.push_back({e.path().parent_path().filename().string(), e.path().stem().string(),
                       m.empty() ? 0 : std::stoi(m[1]), m.empty() ? 0 : std::stoi(m[2])});
    }
    return out;
}

// Reads and decodes the bundle once for the whole suite, as the tests only look at it. The static
// pointer owns it from SetUpTestSuite until TearDownTestSuite.
class UiBundleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Result<UiBundle> loaded = LoadUiBundle(std::filesystem::path(PH_DATA_DIR) / "ui");
        ASSERT_TRUE(loaded) << loaded.Error();
        bundle_ = new UiBundle(std::move(loaded).Value());
    }
    static void TearDownTestSuite() {
        delete bundle_;
        bundle_ = nullptr;
    }
    // Stops each test before its body when the bundle could not be loaded, so the bodies may use
    // bundle_ without asking.
    void SetUp() override { ASSERT_NE(bundle_, nullptr); }
    static UiBundle* bundle_;
};
UiBundle* UiBundleTest::bundle_ = nullptr;

TEST_F(UiBundleTest, EveryDrawnPictureIsInItsAtlasAtItsSizeWithInk) {
    const std::vector<Drawn> drawn = DrawnPictures();
    // Guards against a wrong or emptied folder, where the loop would have nothing to check and the
    // test would pass.
    ASSERT_GE(drawn.size(), 35u);
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.atlas + "/" + d.name);
        EXPECT_GE(std::min(d.width, d.height), 40);
        EXPECT_LE(std::max(d.width, d.height), 256);
        auto atlas = bundle_->atlases.find(d.atlas);
        // Fatal, since the iterator is dereferenced next.
        ASSERT_NE(atlas, bundle_->atlases.end()) << "no atlas " << d.atlas;
        const AtlasSprite* s = atlas->second.index->FindSprite(d.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->width, d.width);
        EXPECT_EQ(s->height, d.height);
        const Image& page = atlas->second.pages.at(static_cast<std::size_t>(s->page));
        int inked = 0;
        // Counts pixels with an alpha above 32, so faint smoothing at the edges is not taken for
        // ink. A 40 by 40 picture has 1600 pixels and needs more than 160 inked ones.
        for (int y = s->y; y < s->y + s->height; ++y)
            for (int x = s->x; x < s->x + s->width; ++x) inked += page.At(x, y).a > 32 ? 1 : 0;
        // Even the line icons (sound, music) cover a tenth of their square.
        EXPECT_GT(inked, s->width * s->height / 10) << "ink pixels";
    }
    // Nothing left over from pictures no longer drawn.
    std::size_t sprites = 0;
    // Each drawn picture was looked up above, so an equal total leaves no room for extra sprites
    // in the bundle.
    for (const auto& [name, atlas] : bundle_->atlases) sprites += atlas.index->Sprites().size();
    EXPECT_EQ(sprites, drawn.size());
}

TEST_F(UiBundleTest, StretchablePicturesCarryTheirBorders) {
    // The borders file in the content folder is the reference here, read with the same function
    // that the packer offers for it.
    Result<Bytes> text = FileBytes::Read(SpritesDir / "borders.json");
    ASSERT_TRUE(text) << text.Error();
    auto borders = pipeline::AtlasPacker::ReadBorders(AsText(*text));
    ASSERT_TRUE(borders) << borders.Error();
    // The windows' stretchable pictures are among them.
    for (const char* name : {"ui/panel", "ui/button", "ui/popup", "ui/btnGreen", "ui/btnOrange",
                             "ui/btnPurple", "ui/btnBlue", "ui/pill", "ui/ribbon"})
        EXPECT_TRUE(borders->contains(name)) << name;
    std::size_t carried = 0;
    for (const auto& [atlasName, atlas] : bundle_->atlases) carried += atlas.borders.size();
    // The loop below goes from the file to the bundle only. Equal counts cover the other way, a
    // border in the bundle that the file does not give.
    EXPECT_EQ(carried, borders->size());
    for (const auto& [full, border] : *borders) {
        SCOPED_TRACE(full);
        // Splits "ui/panel" into the atlas "ui" and the sprite "panel", since the file uses full
        // names and each atlas index uses short ones.
        const auto slash = full.find('/');
        const BundleAtlas& atlas = bundle_->atlases.at(full.substr(0, slash));
        ASSERT_TRUE(atlas.borders.contains(full.substr(slash + 1)));
        EXPECT_EQ(atlas.borders.at(full.substr(slash + 1)), border);
        const AtlasSprite* s = atlas.index->FindSprite(full.substr(slash + 1));
        ASSERT_NE(s, nullptr);
        // The width check is strict and the height check is not. For a 40 by 40 picture, left and
        // right of 20 each would fail, while bottom and top of 20 each would pass, as with a
        // button that only grows sideways.
        EXPECT_LT(border[0] + border[2], s->width) << "a stretchable middle column is left";
        EXPECT_LE(border[1] + border[3], s->height);
    }
}

TEST_F(UiBundleTest, PicturesKeepApartAndTheirGapsRepeatTheirEdges) {
    const int pad = pipeline::AtlasPacker::Padding;
    // Sprites of all atlases go into one list, because atlases may share a page and have to keep
    // apart there too. The entries point into bundle_, which does not change while the suite runs.
    std::vector<std::pair<const AtlasSprite*, const Image*>> all;
    std::set<std::string> pageFiles;
    for (const auto& [name, atlas] : bundle_->atlases) {
        // A set, so a page file listed by more than one atlas counts once.
        for (const AtlasPage& p : atlas.index->Pages()) pageFiles.insert(p.file);
        for (const AtlasSprite& s : atlas.index->Sprites())
            all.emplace_back(&s, &atlas.pages[static_cast<std::size_t>(s.page)]);
    }
    EXPECT_LE(pageFiles.size(), 2u) << "the atlases share one or two pages";
    for (std::size_t i = 0; i < all.size(); ++i) {
        const AtlasSprite& a = *all[i].first;
        const Image& page = *all[i].second;
        SCOPED_TRACE(a.name);
        EXPECT_GE(a.x, pad);
        EXPECT_GE(a.y, pad);
        EXPECT_LE(a.x + a.width + pad, page.Width());
        EXPECT_LE(a.y + a.height + pad, page.Height());
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const AtlasSprite& b = *all[j].first;
            // A page number is a position in its own atlas's page list, so comparing sprites of
            // two atlases relies on their indexes listing the shared pages in the same order.
            if (a.page != b.page) continue;
            // Each has its own margin: twice the padding between neighbours.
            const int gap = 2 * pad;
            // One free direction is enough. With a padding of 2 the gap is 4, so a picture at x 10
            // that is 40 wide needs its right neighbour at 54 or later.
            const bool apart = a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x ||
                               a.y + a.height + gap <= b.y || b.y + b.height + gap <= a.y;
            EXPECT_TRUE(apart) << "overlaps " << b.name;
        }
        // Edge pixels repeat into the gap on every side.
        for (int k = 1; k <= pad; ++k) {
            const int midY = a.y + a.height / 2, midX = a.x + a.width / 2;
            EXPECT_EQ(page.At(a.x - k, midY).a, page.At(a.x, midY).a);
            EXPECT_EQ(page.At(a.x + a.width - 1 + k, midY).a, page.At(a.x + a.width - 1, midY).a);
            EXPECT_EQ(page.At(midX, a.y - k).a, page.At(midX, a.y).a);
            EXPECT_EQ(page.At(midX, a.y + a.height - 1 + k).a, page.At(midX, a.y + a.height - 1).a);
        }
    }
}

}  // namespace
}  // namespace ph::testing
