// Built-in resources: how game paths map onto files below the root, which
// paths are refused, and which asset kind each file becomes.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/resources/resources.h"
#include "tests/engine/resources/TempFolder.h"

namespace ph {
namespace {

using ph::testing::TempFolder;

TEST(ResourcePathTest, SplitsOnBothSeparatorsAndRefusesWhatCouldLeaveTheFolder) {
    struct Case {
        const char* path;
        const char* joined;  // null: refused
    };
    // A path is cut at both separators and no part may be empty, which rules out a leading,
    // doubled or trailing separator as well as "". Parts that are exactly . or .. are refused even
    // where the result would stay inside, while dots and spaces within a name are fine, as in
    // "Level .v2". C:secret has no separator at all, so looking for a leading one would not be
    // enough to refuse it.
    const Case cases[] = {
        {"BuildInfo", "BuildInfo"},
        {"Jsons\\Path01", "Jsons/Path01"},
        {"Jsons/Path01", "Jsons/Path01"},
        {"Items\\Fruit/Apple", "Items/Fruit/Apple"},
        {"Jsons\\a+b==", "Jsons/a+b=="},  // enciphered table names keep Base64 signs
        {"Level .v2", "Level .v2"},
        {"..", nullptr},
        {"..\\secret", nullptr},
        {"Jsons\\..\\..\\secret", nullptr},
        {"Jsons/./Path01", nullptr},
        {"/etc/passwd", nullptr},
        {"\\etc\\passwd", nullptr},
        {"C:\\Windows", nullptr},
        {"C:secret", nullptr},
        {"file:///etc/passwd", nullptr},
        {"Jsons//Path01", nullptr},
        {"Jsons\\", nullptr},
        {"", nullptr},
        {"bad\nname", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto split = ResourcePath::Split(c.path);
        if (c.joined) {
            ASSERT_TRUE(split) << split.Error();
            EXPECT_EQ(ResourcePath::Join(*split), c.joined);
        } else {
            EXPECT_FALSE(split);
        }
    }
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        root = folder.Path() / "resources";
        folder.Write("resources/BuildInfo.json", R"({"InternalGameVersion": 3})");
        // Three bytes of UTF-8 byte-order mark come before the JSON. A hex escape takes in all hex
        // digits that follow; the brace is not one, so \xBF ends where it should.
        folder.Write("resources/Jsons/Path01.txt", "\xEF\xBB\xBF{\"points\": []}");
        folder.Write("resources/Items/Fruit/Apple.prefab",
                     R"({"name": "Apple", "root": {"name": "Apple"}})");
        folder.Write("resources/Atlas/Icons.atlas",
                     R"({"pages": [{"file": "Icons_0.png", "width": 64, "height": 32}],
            "sprites": [{"name": "coin", "page": 0, "rect": [0, 0, 32, 32]},
                        {"name": "star", "page": 0, "rect": [32, 0, 32, 32]}]})");
        // The length is given because the first byte is zero: read as a plain C string this would
        // be empty.
        folder.Write("resources/Blob.bytes", std::string("\x00\x01\xFF", 3));
        // Sits beside the root, so a path that climbs out could reach a real file; the failure
        // then has to come from a refusal and not from absence.
        folder.Write("secret.txt", "outside the resources");
    }
    void TearDown() override { Engine::Reset(); }

    TempFolder folder;
    std::filesystem::path root;
};

TEST_F(ResourcesTest, MapsGamePathsOntoFilesBelowTheRoot) {
    struct Case {
        std::string path;
        const char* file;     // below the root; null: a failure
        const char* failure;  // part of the failure message
    };
    // Two failures are kept apart: "not found" for a well-formed path with no file behind it,
    // "refused" for one that breaks the path rules. Letter case has to match, so jsons must miss
    // Jsons even where the file system ignores case.
    const Case cases[] = {
        {"BuildInfo", "BuildInfo.json", nullptr},
        {"Jsons\\Path01", "Jsons/Path01.txt", nullptr},
        {"Jsons/Path01", "Jsons/Path01.txt", nullptr},
        {"Items\\Fruit/Apple", "Items/Fruit/Apple.prefab", nullptr},
        {"jsons\\Path01", nullptr, "not found"},
        {"Missing", nullptr, "not found"},
        {"Jsons", nullptr, "not found"},  // a folder is no resource
        {"..\\secret", nullptr, "refused"},
        {"Jsons\\..\\..\\secret", nullptr, "refused"},
        {(folder.Path() / "secret").string(), nullptr, "refused"},
    };
    const Resources resources(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto located = resources.Locate(c.path);
        if (c.file) {
            ASSERT_TRUE(located) << located.Error();
            EXPECT_EQ(located->file, root / c.file);
        } else {
            ASSERT_FALSE(located);
            EXPECT_NE(located.Error().find(c.failure), std::string::npos) << located.Error();
        }
    }
}

TEST_F(ResourcesTest, EachExtensionMakesItsKind) {
    const Resources resources(root);
    struct Case {
        const char* path;
        AssetKind kind;
    };
    for (const Case& c :
         {Case{"BuildInfo", AssetKind::Text}, Case{"Jsons/Path01", AssetKind::Text},
          Case{"Blob", AssetKind::Text}, Case{"Items/Fruit/Apple", AssetKind::Prefab},
          Case{"Atlas/Icons", AssetKind::Atlas}}) {
        SCOPED_TRACE(c.path);
        auto asset = resources.Load(c.path);
        ASSERT_TRUE(asset) << asset.Error();
        EXPECT_EQ((*asset)->Kind(), c.kind);
    }

    auto path = resources.Load<TextAsset>("Jsons\\Path01");
    ASSERT_TRUE(path) << path.Error();
    EXPECT_EQ((*path)->Name(), "Path01");
    EXPECT_EQ((*path)->Text(), "{\"points\": []}");  // the byte-order mark is not text
    // Text skips the mark but Bytes keeps the file as it is: 14 characters of JSON, 17 bytes.
    EXPECT_EQ((*path)->Bytes().size(), 3 + (*path)->Text().size());

    auto blob = resources.Load<TextAsset>("Blob");
    ASSERT_TRUE(blob);
    EXPECT_EQ(std::vector<std::uint8_t>((*blob)->Bytes().begin(), (*blob)->Bytes().end()),
              (std::vector<std::uint8_t>{0x00, 0x01, 0xFF}));

    auto apple = resources.Load<PrefabAsset>("Items/Fruit/Apple");
    ASSERT_TRUE(apple) << apple.Error();
    auto copy = (*apple)->Instantiate();
    ASSERT_TRUE(copy) << copy.Error();
    EXPECT_EQ((*copy)->Name(), "Apple");

    auto icons = resources.Load<AtlasAsset>("Atlas/Icons");
    ASSERT_TRUE(icons) << icons.Error();
    const AtlasSprite* star = (*icons)->FindSprite("star");
    // ASSERT, because star is dereferenced next; a sprite that is not in the atlas comes back as
    // null, as with moon below.
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->x, 32);
    EXPECT_EQ((*icons)->PageOf(*star).file, "Icons_0.png");
    EXPECT_EQ((*icons)->FindSprite("moon"), nullptr);
}

TEST_F(ResourcesTest, TypedLoadPicksItsKindAndNamesTheOneThatIsThere) {
    // Apple.json and Apple.prefab now share one game path. The typed load has to look past the
    // text file, which the untyped load picks.
    folder.Write("resources/Items/Fruit/Apple.json", R"({"note": "table row"})");
    const Resources resources(root);

    auto prefab = resources.Load<PrefabAsset>("Items/Fruit/Apple");
    ASSERT_TRUE(prefab) << prefab.Error();
    auto untyped = resources.Load("Items/Fruit/Apple");  // the table's order: text first
    ASSERT_TRUE(untyped);
    EXPECT_EQ((*untyped)->Kind(), AssetKind::Text);

    // BuildInfo exists as text alone, so the error names the kind that was found instead of
    // calling the path missing.
    auto wrong = resources.Load<AtlasAsset>("BuildInfo");
    ASSERT_FALSE(wrong);
    EXPECT_NE(wrong.Error().find("is of kind text, not atlas"), std::string::npos) << wrong.Error();
}

TEST_F(ResourcesTest, MalformedFilesFailNamingTheFileAndTheFault) {
    const Resources resources(root);
    struct Case {
        const char* file;
        const char* content;
        const char* failure;
    };
    // A4 asks for page 1 where the one page is page 0. In A5 x 4 plus width 5 is 9, past a page 8
    // wide. In A6 x plus width is 4294967294, too large for a 32-bit int; a sum that wrapped to -2
    // would seem to fit, so the bounds check must not add that way. A7 has width 0, which is
    // refused as a rectangle and not taken as an empty sprite.
    const Case cases[] = {
        {"Broken.prefab", "{\"name\": ", "not valid JSON"},
        {"NoRoot.prefab", R"({"name": "x"})", "\"root\""},
        {"A1.atlas", "[]", "expected an object"},
        {"A2.atlas", R"({"pages": [], "sprites": []})", "at least one page"},
        {"A3.atlas",
         R"({"pages": [{"file": "..\\up.png", "width": 8, "height": 8}], "sprites": []})",
         "refused"},
        {"A4.atlas",
         R"({"pages": [{"file": "p.png", "width": 8, "height": 8}], "sprites": [{"name": "s", "page": 1, "rect": [0, 0, 1, 1]}]})",
         "sprite 's': \"page\""},
        {"A5.atlas",
         R"({"pages": [{"file": "p.png", "width": 8, "height": 8}], "sprites": [{"name": "s", "page": 0, "rect": [4, 4, 5, 1]}]})",
         "outside page 0"},
        {"A6.atlas",
         R"({"pages": [{"file": "p.png", "width": 8, "height": 8}], "sprites": [{"name": "s", "page": 0, "rect": [2147483647, 0, 2147483647, 1]}]})",
         "outside page 0"},
        {"A7.atlas",
         R"({"pages": [{"file": "p.png", "width": 8, "height": 8}], "sprites": [{"name": "s", "page": 0, "rect": [0, 0, 0, 1]}]})",
         "\"rect\""},
        {"A8.atlas",
         R"({"pages": [{"file": "p.png", "width": 8, "height": 8}], "sprites": [{"name": "s", "page": 0, "rect": [0, 0, 1, 1]}, {"name": "s", "page": 0, "rect": [1, 1, 1, 1]}]})",
         "named twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Written after resources was made, so a file has to be found even if it was not there at
        // construction.
        const auto file = folder.Write(std::filesystem::path("resources") / c.file, c.content);
        // The stem is passed because game paths carry no extension.
        auto loaded = resources.Load(std::filesystem::path(c.file).stem().string());
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.Error().find(file.string()), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.failure), std::string::npos) << loaded.Error();
    }
}

TEST_F(ResourcesTest, ALaterServiceAddsItsKindThroughTheTable) {
    folder.Write("resources/Sounds/Click.testclip", "RIFF");
    const Resources resources(root);
    // Two registrations are needed: the extension says which kind a file is, the kind says which
    // function builds it. With the first alone the file is found but cannot be loaded, and the
    // error says so.
    AssetLoaders::RegisterExtension(".testclip", AssetKind::AudioClip);

    auto before = resources.Load("Sounds/Click");
    ASSERT_FALSE(before);
    EXPECT_NE(before.Error().find("no loader for audio clip"), std::string::npos) << before.Error();

    AssetLoaders::RegisterKind(AssetKind::AudioClip, [](ByteView bytes, std::string name,
                                                        const std::string&) {
        // Stands in for a clip: the test only needs an asset of the kind.
        return Result<std::shared_ptr<Asset>>(std::make_shared<TextAsset>(std::move(name), bytes));
    });
    // The same Resources object succeeds now, so the earlier failure must not be remembered.
    auto after = resources.Load("Sounds/Click");
    // EXPECT and not ASSERT: a failed ASSERT would return here and skip the next line, leaving
    // this loader in the shared table.
    EXPECT_TRUE(after) << (after ? "" : after.Error());
    AssetLoaders::RegisterKind(AssetKind::AudioClip, {});
}

}  // namespace
}  // namespace ph
