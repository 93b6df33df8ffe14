// Reading model files: every malformed file is refused with a message that
// names the file, the model and the part, and adds nothing to the library.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/game/items/ItemsFixture.h"

namespace {

using items_test::File;
using items_test::Model;

struct BadFile {
    // Also becomes the name of the test once spaces and punctuation are replaced, so no two faults
    // may read the same after that.
    const char* fault;
    std::string text;
    std::vector<std::string> expected;  // each must be in the message
};

// Wraps one part in an otherwise complete file, so a fault in it is at models[0], parts[0]. Text
// in `fields` must end with a comma, because the parts follow it directly.
std::string Apple(const std::string& part, const std::string& fields = "") {
    return File(Model("Fruit_Apple", part, fields));
}

// Supplies the parameters of BadModelFileTest, one test for each entry. A new fault needs only a
// new entry here.
std::vector<BadFile> BadFiles() {
    // The common start of the messages about a part. Once the shape is known its name follows in
    // brackets, as in "parts[0] (sphere): radius"; with an unknown primitive there is no such
    // name, so that case continues straight with ": shape".
    const std::string at = "fruit.json: models[0] \"Fruit_Apple\": parts[0]";
    // Values are chosen close to what is allowed where there is a limit: a capsule of radius 0.3
    // needs a height of 0.6 and gets 0.4, and 2 segments are one below the least of 3. The file
    // without a prefab name also has an empty parts list, yet the name is what must be reported.
    return {
        {"syntax error", "{\"models\": [", {"fruit.json: not valid JSON", "line 1"}},
        {"models not a list", "{\"models\": {}}", {"fruit.json: models: expected a list"}},
        {"misspelt file field", "{\"modles\": []}", {"fruit.json: modles: not a field"}},
        {"no prefab name",
         File(R"({"parts": []})"),
         {"fruit.json: models[0]: prefabName: missing"}},
        {"unknown primitive",
         Apple(R"({"shape": "pyramid", "color": "red"})"),
         {at + ": shape: unknown primitive \"pyramid\"", "roundedBox"}},
        {"wrong field type",
         Apple(R"({"shape": "sphere", "radius": "big", "color": "red"})"),
         {at + " (sphere): radius: expected a positive number, got \"big\""}},
        {"missing dimension",
         Apple(R"({"shape": "torus", "radius": 0.3, "color": "red"})"),
         {at + " (torus): tube: missing"}},
        {"missing colour",
         Apple(R"({"shape": "sphere", "radius": 0.3})"),
         {at + " (sphere): color: missing"}},
        {"unknown colour name",
         Apple(R"({"shape": "sphere", "radius": 0.3, "color": "mauve"})"),
         {at + " (sphere): color: \"mauve\" is neither"}},
        {"malformed hex colour",
         Apple(R"({"shape": "sphere", "radius": 0.3, "color": "#12345G"})"),
         {at + " (sphere): color: \"#12345G\" is not a colour of the form \"#RRGGBB\""}},
        {"field of another primitive",
         Apple(R"({"shape": "sphere", "radius": 0.3, "height": 1, "color": "red"})"),
         {at + " (sphere): height: not a field of a sphere"}},
        {"short vector",
         Apple(R"({"shape": "sphere", "radius": 0.3, "position": [0, 1], "color": "red"})"),
         {at + " (sphere): position: expected [x, y, z]"}},
        {"flat scale",
         Apple(R"({"shape": "sphere", "radius": 0.3, "scale": [1, 0, 1], "color": "red"})"),
         {at + " (sphere): scale: expected a positive number or [x, y, z]"}},
        {"capsule shorter than its caps",
         Apple(R"({"shape": "capsule", "radius": 0.3, "height": 0.4, "color": "red"})"),
         {at + " (capsule): height: a capsule is at least twice its radius"}},
        {"two segments",
         Apple(
             R"({"shape": "cylinder", "radius": 0.3, "height": 0.4, "segments": 2, "color": "red"})"),
         {at + " (cylinder): segments: expected a whole number from 3 to 64"}},
        {"collider flag not a flag",
         Apple(R"({"shape": "sphere", "radius": 0.3, "color": "red", "collider": "no"})"),
         {at + " (sphere): collider: expected true or false"}},
        {"disc in a compound",
         Apple(R"({"shape": "disc", "radius": 0.3, "color": "red"})",
               R"("collider": "compound", )"),
         {at + " (disc): collider: a disc is flat"}},
        {"no collider part",
         Apple(R"({"shape": "sphere", "radius": 0.3, "color": "red", "collider": false})"),
         {"fruit.json: models[0] \"Fruit_Apple\": parts: no part is a collider part"}},
        {"no parts",
         File(Model("Fruit_Apple", "")),
         {"fruit.json: models[0] \"Fruit_Apple\": parts: expected a non-empty list"}},
        {"unknown collider kind",
         Apple(R"({"shape": "sphere", "radius": 0.3, "color": "red"})", R"("collider": "mesh", )"),
         {"\"Fruit_Apple\": collider: expected \"hull\" or \"compound\", got \"mesh\""}},
        {"negative density",
         Apple(R"({"shape": "sphere", "radius": 0.3, "color": "red"})", R"("density": -1, )"),
         {"\"Fruit_Apple\": density: expected a positive number, got -1"}},
        {"model scale of zero",
         Apple(R"({"shape": "sphere", "radius": 0.3, "color": "red"})", R"("scale": 0, )"),
         {"\"Fruit_Apple\": scale: expected a positive number, got 0"}},
        {"same name twice",
         File(Model("Fruit_Apple", R"({"shape": "sphere", "radius": 0.3, "color": "red"})") + "," +
              Model("Fruit_Apple", R"({"shape": "sphere", "radius": 0.3, "color": "red"})")),
         {"fruit.json: models[1] \"Fruit_Apple\": prefabName: a second model of that name"}},
        {"palette entry not a colour",
         File(Model("Fruit_Apple", R"({"shape": "sphere", "radius": 0.3, "color": "leaf"})"),
              R"("palette": {"leaf": "green"}, )"),
         {"fruit.json: palette: leaf: expected \"#RRGGBB\", got \"green\""}},
    };
}

// Carries no state of its own: each test gets one BadFile through GetParam and builds its own
// library.
class BadModelFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadModelFileTest, IsRefusedNamingTheFileAndThePlace) {
    ItemModelLibrary library;
    // A good model ahead of the fault must not slip in either.
    ASSERT_TRUE(library.AddFile("toys.json", File(Model("Toy_Ball", items_test::MediumBall))));
    // The refusal comes back as an error in the result, and its text is what the loop below
    // searches.
    const ph::Result<void> added = library.AddFile("fruit.json", GetParam().text);
    ASSERT_FALSE(added.Ok());
    for (const std::string& part : GetParam().expected)
        EXPECT_NE(added.Error().find(part), std::string::npos)
            << "message: " << added.Error() << "\nexpected in it: " << part;
    // The one entry left is the good Toy_Ball. The case of a name used twice makes this check
    // count most: its first model is valid by itself, so it would stay behind if models were added
    // one by one while the file is read.
    EXPECT_EQ(library.Entries().size(), 1u);
    EXPECT_EQ(library.Find("Fruit_Apple"), nullptr);
}

// The last argument makes the test names from the fault texts, so a failing case can be told and
// filtered by its fault instead of by an index.
INSTANTIATE_TEST_SUITE_P(Faults, BadModelFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& test) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "misspelt file field" becomes "misspelt_file_field".
                             std::string name = test.param.fault;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Names are unique over the whole library and not just within a file, as Find and Build take a
// name without a category. The message must also name the file that had the model first.
TEST(ItemModelFileTest, AModelNameIsOwnedByOneFileOnly) {
    ItemModelLibrary library;
    ASSERT_TRUE(library.AddFile("fruit.json", File(Model("Fruit_Apple", items_test::MediumBall))));
    const ph::Result<void> again =
        library.AddFile("sweets.json", File(Model("Fruit_Apple", items_test::MediumBall)));
    ASSERT_FALSE(again.Ok());
    EXPECT_NE(again.Error().find("sweets.json: models[0] \"Fruit_Apple\": prefabName: already "
                                 "a model of fruit.json"),
              std::string::npos)
        << again.Error();
}

// Follows one file through to the stored parts, with values picked so that each rule leaves a
// different number behind.
TEST(ItemModelFileTest, ReadsPlacementColoursAndDefaults) {
    ItemModelLibrary library;
    // The model scale of 0.5 acts on the position and scale of both parts. The "_note" fields, one
    // in the file and one in a part, must be accepted, although an unknown field such as "modles"
    // is refused.
    const std::string text =
        File(Model("Fruit_Apple",
                   R"({"shape": "sphere", "radius": 0.3, "color": "leaf", "scale": 2},
                 {"shape": "roundedBox", "size": [0.2, 0.4, 0.6], "color": "#FF8000",
                  "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [1, 2, 3],
                  "collider": false, "_note": "designers may leave notes"})",
                   R"("collider": "compound", "density": 5, "scale": 0.5, )"),
             R"("_note": "fruit", "palette": {"leaf": "#00FF00"}, )");
    // Added with folders in its path: the category is the bare file name without extension, while
    // the entry keeps the full path for messages.
    ASSERT_TRUE(library.AddFile("content/items/fruit.json", text));
    const ItemModelLibrary::Entry* e = library.Find("Fruit_Apple");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->category, "fruit");
    EXPECT_EQ(e->file, "content/items/fruit.json");
    const ItemModel& m = e->model;
    EXPECT_EQ(m.colliderKind, ItemColliderKind::Compound);
    EXPECT_FLOAT_EQ(m.density, 5);
    // Stops the test if the count is wrong, because the parts are indexed below.
    ASSERT_EQ(m.parts.size(), 2u);

    const ItemPart& ball = m.parts[0];
    EXPECT_EQ(ball.primitive, ItemPrimitive::Sphere);
    EXPECT_EQ(ball.color, ph::Color(0, 1, 0));  // the file's palette entry
    EXPECT_EQ(ball.scale, ph::Vec3(1));         // 2 of the part, 0.5 of the model
    EXPECT_TRUE(ball.collider);

    const ItemPart& box = m.parts[1];
    EXPECT_EQ(box.primitive, ItemPrimitive::RoundedBox);
    // The size stays as written, since the model scale is carried by the part's scale; applying it
    // here too would shrink the box twice.
    EXPECT_EQ(box.size, ph::Vec3(0.2f, 0.4f, 0.6f));
    EXPECT_FLOAT_EQ(box.radius, 0.05f);  // a quarter of the thinnest side
    // Half of [1, 2, 3], so parts keep their places relative to each other when a model is scaled.
    // The rotation below is left as it was.
    EXPECT_EQ(box.position, ph::Vec3(0.5f, 1, 1.5f));
    EXPECT_EQ(box.rotation, ph::Vec3(0, 90, 0));
    EXPECT_EQ(box.scale, ph::Vec3(0.5f, 1, 1.5f));
    EXPECT_EQ(box.color, ph::ColorFromHex(0xFF8000));
    EXPECT_FALSE(box.collider);
}

// Hex digits may be in either case, but palette names must match exactly: "leaf" is found and
// "Leaf" is not. Without the leading # a text is no hex colour, so "FFC83D" fails, and "#FFC83" is
// one digit short.
TEST(ItemModelFileTest, ColoursAreHexOrPaletteNames) {
    struct Case {
        const char* text;
        bool ok;
        // Compared only when `ok` is true; the refused cases leave it at its default.
        ph::Color color;
    };
    const ItemPalette palette{{"leaf", ph::Color(0, 0.5f, 0)}};
    const Case cases[] = {
        {"#FFC83D", true, ph::ColorFromHex(0xFFC83D)},
        {"#ffc83d", true, ph::ColorFromHex(0xFFC83D)},
        {"leaf", true, ph::Color(0, 0.5f, 0)},
        {"#FFC83", false, {}},
        {"FFC83D", false, {}},
        {"Leaf", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ph::Result<ph::Color> color = ItemModel::ParseColor(c.text, palette);
        // Must come before the result is dereferenced, as a refused text has no colour to read. A
        // mismatch ends the whole test, not just this case.
        ASSERT_EQ(color.Ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*color, c.color);
        }
    }
}

}  // namespace
