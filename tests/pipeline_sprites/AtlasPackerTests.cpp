// The atlas packer on small made-up pictures: what it refuses, where the
// pictures land (inside the page, apart, edges repeated into their margins,
// a second page when one is full), and the index the engine reads back.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/AtlasAsset.h"
#include "pipeline/sprites/AtlasPacker.h"

namespace ph::pipeline {
namespace {

// A picture of one colour with a marked top-left pixel, so placement and
// edge repetition can be told apart.
PackInput Picture(const std::string& name, int w, int h, std::uint8_t shade,
                  std::array<int, 4> border = {0, 0, 0, 0}) {
    // Pixels other than the marked one have green 0 and the shade in red. A green of 255 therefore
    // shows the top-left pixel, and a red value shows which picture a page pixel came from.
    Image image(w, h, {shade, 0, 0, 255});
    image.Set(0, 0, {0, 255, 0, 255});
    return {name, std::move(image), border};
}

// One refusal. `why` labels the trace, and `message` is a piece of text that the packer's error
// must contain, so the full wording of the error may change around it.
struct Refused {
    const char* why;
    std::vector<PackInput> inputs;
    const char* message;
};

TEST(AtlasPackerTest, RefusesWhatCannotBePacked) {
    std::vector<Refused> cases;
    cases.push_back({"nothing", {}, "no pictures"});
    cases.push_back({"no atlas prefix", {}, "names are"});
    cases.back().inputs.push_back(Picture("star", 8, 8, 1));
    cases.push_back({"two slashes", {}, "names are"});
    cases.back().inputs.push_back(Picture("ui/a/b", 8, 8, 1));
    cases.push_back({"a path-like name", {}, "names are"});
    cases.back().inputs.push_back(Picture("ui/..", 8, 8, 1));
    cases.push_back({"a name twice", {}, "given twice"});
    cases.back().inputs.push_back(Picture("ui/a", 8, 8, 1));
    cases.back().inputs.push_back(Picture("ui/a", 4, 4, 2));
    cases.push_back({"wider than a page", {}, "does not fit"});
    // 62 pixels alone would fit the 64 pixel page. The picture is refused because its margins
    // count too: it needs 62 plus Padding on both sides.
    cases.back().inputs.push_back(Picture("ui/wide", 62, 8, 1));
    cases.push_back({"borders wider than the picture", {}, "borders do not fit"});
    // Left and right borders add up to 10 + 10 = 20, more than the 16 pixel width, although each
    // one alone would fit.
    cases.back().inputs.push_back(Picture("ui/b", 16, 16, 1, {10, 0, 10, 0}));
    cases.push_back({"a negative border", {}, "borders do not fit"});
    // The sum of these borders is below the picture's size, so a check of sums alone would let
    // this through. The sign has to be checked for itself.
    cases.back().inputs.push_back(Picture("ui/b", 16, 16, 1, {-1, 0, 0, 0}));
    for (Refused& c : cases) {
        SCOPED_TRACE(c.why);
        auto packed = AtlasPacker::Pack(std::move(c.inputs), 64);
        // Fatal, because the next line reads Error(), which is there only when packing was
        // refused.
        ASSERT_FALSE(packed);
        EXPECT_NE(packed.Error().find(c.message), std::string::npos) << packed.Error();
    }
}

TEST(AtlasPackerTest, PicturesLandApartWithTheirEdgesRepeatedAndSpillToASecondPage) {
    std::vector<PackInput> inputs;
    // Widths run from 20 to 31 and heights cycle through 16, 20 and 24. The bare pictures cover
    // 6152 pixels against 64 * 64 = 4096 on a page, so a second page is needed even before margins
    // are counted. The shades 10 to 120 all differ, which lets a swapped picture be noticed.
    for (int i = 0; i < 12; ++i)
        inputs.push_back(Picture("icons/p" + std::to_string(i), 20 + i, 16 + (i % 3) * 4,
                                 static_cast<std::uint8_t>(10 + i * 10)));
    // The inputs are passed without a move because the loop below compares each placed sprite with
    // the picture it came from.
    auto packed = AtlasPacker::Pack(inputs, 64);
    ASSERT_TRUE(packed) << packed.Error();
    EXPECT_GE(packed->pages.size(), 2u) << "twelve pictures cannot share one 64 px page";
    // The loop uses one index for both lists, so a different count must end the test here.
    ASSERT_EQ(packed->sprites.size(), inputs.size());
    const int pad = AtlasPacker::Padding;
    for (std::size_t i = 0; i < packed->sprites.size(); ++i) {
        const PackedSprite& s = packed->sprites[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.name, inputs[i].name) << "sprites keep the input order";
        const Image& page = packed->pages[static_cast<std::size_t>(s.page)];
        // These four bounds are fatal because the probes below read page pixels outside the
        // picture's own rectangle, as far out as x - pad and y - pad.
        ASSERT_GE(s.x, pad);
        ASSERT_GE(s.y, pad);
        ASSERT_LE(s.x + s.width + pad, page.Width());
        ASSERT_LE(s.y + s.height + pad, page.Height());
        // The picture itself, then its repeated edge in the margin.
        EXPECT_EQ(page.At(s.x, s.y).g, 255);
        // Pixel (1, 1) is clear of the green mark, so it carries the shade that belongs to this
        // input alone.
        EXPECT_EQ(page.At(s.x + 1, s.y + 1).r, inputs[i].image.At(1, 1).r);
        EXPECT_EQ(page.At(s.x - pad, s.y - pad).g, 255) << "the corner pixel repeats diagonally";
        // Reads the second column past the right edge, on the picture's last row. That edge is
        // unmarked, so the margin must show the plain shade.
        EXPECT_EQ(page.At(s.x + s.width + 1, s.y + s.height - 1).r, inputs[i].image.At(1, 1).r);
        for (std::size_t j = i + 1; j < packed->sprites.size(); ++j) {
            const PackedSprite& o = packed->sprites[j];
            if (o.page != s.page) continue;
            // Each picture owns a margin of `pad` on every side, so neighbours are 2 * pad apart.
            // One free direction is enough: left, right, above or below.
            EXPECT_TRUE(s.x + s.width + 2 * pad <= o.x || o.x + o.width + 2 * pad <= s.x ||
                        s.y + s.height + 2 * pad <= o.y || o.y + o.height + 2 * pad <= s.y)
                << "overlaps " << o.name;
        }
    }
}

TEST(AtlasPackerTest, EachAtlasIndexHoldsItsOwnSpritesWithBordersAndParses) {
    std::vector<PackInput> inputs;
    // Two atlases go through one packing run, and each index must then pick out only the sprites
    // with its own prefix. The four borders are mostly different numbers, so a changed order would
    // show up in the comparison below.
    inputs.push_back(Picture("ui/panel", 32, 32, 50, {12, 10, 12, 14}));
    inputs.push_back(Picture("icons/star", 16, 16, 90));
    auto packed = AtlasPacker::Pack(std::move(inputs), 128);
    ASSERT_TRUE(packed) << packed.Error();

    const std::string ui = AtlasPacker::IndexText(*packed, "ui", "Pages");
    // The text is read back with the engine's own parser, so the writer and the reader are held to
    // the same format. The sprite is then looked up as "panel", without the atlas prefix.
    auto atlas = AtlasAsset::Parse(ui, "ui", "ui.atlas");
    ASSERT_TRUE(atlas) << atlas.Error();
    ASSERT_EQ((*atlas)->Sprites().size(), 1u);
    const AtlasSprite* panel = (*atlas)->FindSprite("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width, 32);
    EXPECT_EQ((*atlas)->Pages().at(0).file, "Pages_0.png");
    EXPECT_NE(ui.find("\"border\""), std::string::npos);
    // The raw JSON is parsed as well, to check the border numbers and their order as they stand in
    // the text.
    const auto doc = nlohmann::json::parse(ui);
    EXPECT_EQ(doc["sprites"][0]["border"], nlohmann::json({12, 10, 12, 14}));

    const std::string icons = AtlasPacker::IndexText(*packed, "icons", "Pages");
    auto iconAtlas = AtlasAsset::Parse(icons, "icons", "icons.atlas");
    ASSERT_TRUE(iconAtlas) << iconAtlas.Error();
    EXPECT_NE((*iconAtlas)->FindSprite("star"), nullptr);
    EXPECT_EQ((*iconAtlas)->FindSprite("panel"), nullptr);
    EXPECT_EQ(icons.find("\"border\""), std::string::npos) << "no border where none is given";
}

TEST(AtlasPackerTest, BordersTextIsCheckedEntryByEntry) {
    // The "_note" entry holds a string, not four numbers, yet the text is accepted and the result
    // has one entry. Such a key is passed over and does not count as a bad border.
    auto good = AtlasPacker::ReadBorders(R"({"_note": "x", "ui/panel": [1, 2, 3, 4]})");
    ASSERT_TRUE(good) << good.Error();
    EXPECT_EQ(good->size(), 1u);
    EXPECT_EQ(good->at("ui/panel"), (std::array<int, 4>{1, 2, 3, 4}));
    // Each text breaks one thing: an array in place of an object, three numbers, a negative
    // number, a fraction, a string in place of the list, and JSON that ends too early.
    for (const char* bad : {"[]", "{\"ui/a\": [1, 2, 3]}", "{\"ui/a\": [1, 2, 3, -4]}",
                            "{\"ui/a\": [1, 2, 3, 4.5]}", "{\"ui/a\": \"wide\"}", "{"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(AtlasPacker::ReadBorders(bad));
    }
}

}  // namespace
}  // namespace ph::pipeline
