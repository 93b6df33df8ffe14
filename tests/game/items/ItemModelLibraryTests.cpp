// The library against the item table: the content checks name the file and
// the item for every fault, look-alikes within a category are caught, and
// the game finds the models in its resources.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/util/resources/ResourceManager.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/game/items/ItemsFixture.h"

namespace {

using items_test::File;
using items_test::Model;
using items_test::Row;

// Strings of `problems` holding `part`.
std::vector<std::string> Matching(const std::vector<std::string>& problems,
                                  const std::string& part) {
    // The match is a plain, case-sensitive substring test, and repeats are kept. A fault reported
    // twice therefore gives two entries, and the tests that expect a size of 1 fail.
    std::vector<std::string> out;
    for (const std::string& p : problems)
        if (p.find(part) != std::string::npos) out.push_back(p);
    return out;
}

// Goes into the failure messages with one problem per line, so a failed count also shows which
// problems were found.
std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

// A small, medium and big ball and a two-cone spindle: all distinct.
const std::string SmallBall = R"({"shape": "sphere", "radius": 0.3, "color": "red"},
    {"shape": "sphere", "radius": 0.04, "position": [0, 0.3, 0], "color": "brown", "collider": false})";
// The second cone is turned half round and set as far below the origin as the first is above it,
// so the two wide ends meet at y = 0 and the whole is 0.45 + 0.45 = 0.9 long.
const std::string Spindle =
    R"({"shape": "cone", "radius": 0.2, "height": 0.45, "position": [0, 0.225, 0], "color": "blue"},
    {"shape": "cone", "radius": 0.2, "height": 0.45, "position": [0, -0.225, 0], "rotation": [180, 0, 0], "color": "blue"})";

// The clean baseline for the next test, which loads the same three models and changes the rows. An
// empty list here shows that the faults found there come from the changed rows.
TEST(ItemCheckTest, ContentThatAgreesWithTheTableHasNoProblems) {
    ItemModelLibrary library;
    // The category comes from the file name, so models added as toys.json match rows of category
    // "toys".
    ASSERT_TRUE(library.AddFile(
        "toys.json", File(Model("Toy_Ball", SmallBall) + "," + Model("Toy_Spindle", Spindle) + "," +
                          Model("Toy_BigBall", items_test::MediumBall))));
    const std::vector<std::string> problems =
        library.Check({Row(1, "toys", 1, "Toy_Ball"), Row(2, "toys", 2, "Toy_Spindle"),
                       Row(3, "toys", 2, "Toy_BigBall")},
                      "ItemInfo.json");
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(ItemCheckTest, EachFaultIsReportedWithItsFileAndItem) {
    struct Case {
        const char* fault;
        std::vector<XlsxInfo::ItemInfo> rows;
        std::string expected;
    };
    // Each case departs from the agreeing table in one place: a row added, a row left out, one
    // category changed or one size changed. In the last, the ball reaches from -0.3 to 0.3 and its
    // stalk up to 0.34, which gives the 0.64 of the message, too short for size 3.
    const std::vector<Case> cases = {
        {"an item of the table without a model",
         {Row(1, "toys", 1, "Toy_Ball"), Row(2, "toys", 2, "Toy_Spindle"),
          Row(3, "toys", 2, "Toy_BigBall"), Row(4, "toys", 1, "Toy_Kite")},
         "ItemInfo.json: item 4 \"Toy_Kite\" (Toy_Kite): no model Toy_Kite in toys.json"},
        {"a model no item uses",
         {Row(1, "toys", 1, "Toy_Ball"), Row(3, "toys", 2, "Toy_BigBall")},
         "models/toys.json: Toy_Spindle: no item of the table uses this model"},
        {"a model in the file of another category",
         {Row(1, "fruit", 1, "Toy_Ball"), Row(2, "toys", 2, "Toy_Spindle"),
          Row(3, "toys", 2, "Toy_BigBall")},
         "models/toys.json: Toy_Ball: the table puts it in category \"fruit\""},
        {"a model of the wrong size class",
         {Row(1, "toys", 3, "Toy_Ball"), Row(2, "toys", 2, "Toy_Spindle"),
          Row(3, "toys", 2, "Toy_BigBall")},
         "models/toys.json: Toy_Ball: longest side 0.64 is outside 1.04 to 1.56 of a big item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A fresh library for each case, because a model name can be added only once.
        ItemModelLibrary library;
        ASSERT_TRUE(library.AddFile(
            "models/toys.json",
            File(Model("Toy_Ball", SmallBall) + "," + Model("Toy_Spindle", Spindle) + "," +
                 Model("Toy_BigBall", items_test::MediumBall))));
        const std::vector<std::string> problems = library.Check(c.rows, "ItemInfo.json");
        // The two counts work together: the first wants the expected problem exactly once, the
        // second wants nothing beside it, so a fault that sets off a second, misleading report
        // fails too.
        EXPECT_EQ(Matching(problems, c.expected).size(), 1u) << Joined(problems);
        EXPECT_EQ(problems.size(), 1u) << Joined(problems);
    }
}

// Tests just outside both ends of the range: 1 part is one too few and 8 parts are one too many.
TEST(ItemCheckTest, PartCountsOutsideTheArtRangeAreReported) {
    std::string crowd;
    // The comma goes before each sphere but the first, as JSON allows none after the last. The
    // centres run from x = 0 to 0.07, so the eight spheres nearly coincide and the crowd stays
    // about as big as a single ball.
    for (int i = 0; i < 8; ++i)
        crowd += std::string(i ? "," : "") + R"({"shape": "sphere", "radius": 0.3, "position": [)" +
                 std::to_string(i * 0.01) + R"(, 0, 0], "color": "red"})";
    ItemModelLibrary library;
    ASSERT_TRUE(library.AddFile(
        "toys.json",
        File(Model("Toy_Lone", R"({"shape": "sphere", "radius": 0.3, "color": "red"})") + "," +
             Model("Toy_Crowd", crowd))));
    const std::vector<std::string> problems = library.Check(
        {Row(1, "toys", 1, "Toy_Lone"), Row(2, "toys", 1, "Toy_Crowd")}, "ItemInfo.json");
    // The total is not checked here: the two models have almost the same outline, so other
    // problems may be listed beside the part counts.
    EXPECT_EQ(Matching(problems, "toys.json: Toy_Lone: 1 parts; an item is made of 2 to 7").size(),
              1u)
        << Joined(problems);
    EXPECT_EQ(Matching(problems, "toys.json: Toy_Crowd: 8 parts").size(), 1u) << Joined(problems);
}

TEST(ItemCheckTest, LookAlikesWithinACategoryAreCaught) {
    struct Case {
        const char* pair;
        std::string other;  // a model compared with SmallBall
        bool alike;
    };
    // The cases lie on both sides of the tolerance: a radius of 0.33 is 1.1 times that of
    // SmallBall and still counts as alike, while 0.45 is 1.5 times and does not. The box with its
    // stalk fills the same 0.6 by 0.64 by 0.6 bounds as SmallBall, so comparing bounds alone would
    // not tell them apart.
    const std::vector<Case> cases = {
        {"the same shape in another colour",
         R"({"shape": "sphere", "radius": 0.3, "color": "blue"},
            {"shape": "sphere", "radius": 0.04, "position": [0, 0.3, 0], "color": "green", "collider": false})",
         true},
        {"a slightly bigger copy", R"({"shape": "sphere", "radius": 0.33, "color": "red"},
            {"shape": "sphere", "radius": 0.04, "position": [0, 0.33, 0], "color": "brown", "collider": false})",
         true},
        {"a flattened ball",
         R"({"shape": "sphere", "radius": 0.3, "scale": [1, 0.6, 1], "color": "red"},
            {"shape": "sphere", "radius": 0.04, "position": [0, 0.2, 0], "color": "brown", "collider": false})",
         false},
        {"a box of a ball's proportions",
         R"({"shape": "roundedBox", "size": [0.6, 0.6, 0.6], "radius": 0.1, "color": "red"},
            {"shape": "sphere", "radius": 0.04, "position": [0, 0.3, 0], "color": "brown", "collider": false})",
         false},
        {"a ball half as big again", R"({"shape": "sphere", "radius": 0.45, "color": "red"},
            {"shape": "sphere", "radius": 0.04, "position": [0, 0.45, 0], "color": "brown", "collider": false})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        ItemModelLibrary library;
        ASSERT_TRUE(library.AddFile(
            "toys.json", File(Model("Toy_Ball", SmallBall) + "," + Model("Toy_Other", c.other))));
        // The other sits in no row: only the look-alike check compares it.
        const std::vector<std::string> problems =
            library.Check({Row(1, "toys", 1, "Toy_Ball")}, "ItemInfo.json");
        // Only this message is counted, since a model without a row is reported as unused as well.
        const std::vector<std::string> alike =
            Matching(problems, "toys.json: Toy_Other: its silhouette is nearly that of Toy_Ball");
        EXPECT_EQ(alike.size(), c.alike ? 1u : 0u) << Joined(problems);
    }
}

// Both files hold the very same parts, so an empty list proves that silhouettes are not compared
// across categories.
TEST(ItemCheckTest, LookAlikesInDifferentCategoriesAreFine) {
    ItemModelLibrary library;
    ASSERT_TRUE(library.AddFile("toys.json", File(Model("Toy_Ball", SmallBall))));
    ASSERT_TRUE(library.AddFile("fruit.json", File(Model("Fruit_Plum", SmallBall))));
    const std::vector<std::string> problems = library.Check(
        {Row(1, "toys", 1, "Toy_Ball"), Row(2, "fruit", 1, "Fruit_Plum")}, "ItemInfo.json");
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Points the resource root at a temporary folder for the length of one test. The root is cleared
// in TearDown, which runs before the fixture and its folder are destroyed, so it does not outlast
// the files.
class ItemResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ResourceManager::SetResourcesRoot(folder.Path());
    }
    void TearDown() override {
        ResourceManager::SetResourcesRoot({});
        ph::Engine::Reset();
    }
    ph::testing::TempFolder folder;
};

// Categories are passed by name, and each one is looked up as Items/ plus that name under the
// resource root.
TEST_F(ItemResourcesTest, TheGameReadsOneTextResourcePerCategory) {
    folder.Write("Items/toys.json", File(Model("Toy_Ball", SmallBall)));
    folder.Write("Items/fruit.json", File(Model("Fruit_Plum", Spindle)));
    auto library = ItemModelLibrary::LoadResources({"toys", "fruit"});
    ASSERT_TRUE(library.Ok()) << library.Error();
    ASSERT_NE(library->Find("Fruit_Plum"), nullptr);
    EXPECT_EQ(library->Find("Fruit_Plum")->category, "fruit");
    EXPECT_TRUE(library->Build("Toy_Ball").Ok());

    // "toys" is there and "tools" is not: one missing category fails the whole load instead of
    // giving a library with a gap.
    auto missing = ItemModelLibrary::LoadResources({"toys", "tools"});
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("Items/tools: no item model resource"), std::string::npos)
        << missing.Error();
}

// What itemcheck printed and whether it failed.
struct ToolRun {
    // Also true when the tool could not be started, in which case the output is empty.
    bool failed;
    std::string output;
};

// Goes through the shell. The quotes keep a folder path with spaces in one piece, and 2>&1 adds
// the error stream to the output, so messages are found whichever stream they were written to.
ToolRun RunItemCheck(const std::filesystem::path& content) {
    const std::string command =
        std::string(PAIRHEAP_ITEMCHECK) + " --content '" + content.string() + "' 2>&1";
    // Starts out as failed, so the early return below needs no status of its own.
    ToolRun run{true, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // pclose waits for the tool to end and gives its status, so it comes after the output has been
    // read to its end. Any status but zero counts as failure.
    run.failed = ::pclose(pipe) != 0;
    return run;
}

// The content build runs itemcheck; broken content must stop it with the
// file and the item named.
TEST(ItemCheckToolTest, BrokenContentFailsWithTheFileAndItemNamed) {
    struct Case {
        const char* fault;
        std::string models;
        std::string expected;
    };
    // The first case breaks the agreement between table and models, the second breaks a model file
    // itself, so both kinds of message must come through the tool.
    const std::vector<Case> cases = {
        {"an item without a model", File(Model("Toy_Ball", SmallBall)),
         "item 2 \"Kite\" (Toy_Kite): no model Toy_Kite in toys.json"},
        {"a malformed model",
         File(Model("Toy_Ball", R"({"shape": "pyramid", "color": "red"})") + "," +
              Model("Toy_Kite", Spindle)),
         "toys.json: models[0] \"Toy_Ball\": parts[0]: shape: unknown primitive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ph::testing::TempFolder folder;
        // The tool gets the root of this layout: the table under tables/, the models under items/
        // with one file per category. The item names differ from the prefab names, so the expected
        // text shows that both are printed.
        folder.Write("tables/ItemInfo.json", R"({"data": [
            {"id": 1, "itemCategory": "toys", "itemSize": 1, "itemName": "Ball",
             "pathName": "Items/", "prefabName": "Toy_Ball", "boxScaleRate": 1},
            {"id": 2, "itemCategory": "toys", "itemSize": 2, "itemName": "Kite",
             "pathName": "Items/", "prefabName": "Toy_Kite", "boxScaleRate": 1}]})");
        folder.Write("items/toys.json", c.models);
        const ToolRun run = RunItemCheck(folder.Path());
        EXPECT_TRUE(run.failed) << run.output;
        // A failed status alone is not enough, as a tool that could not be run gives one too; the
        // text proves that the fault itself was found.
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

}  // namespace
