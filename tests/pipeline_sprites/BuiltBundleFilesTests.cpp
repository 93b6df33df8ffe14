// The content build packing built files (the UI atlas the sprite step makes)
// into a bundle along with the authored ones, and the atlas index's optional
// nine-slice borders as the engine reads them.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/resources/AssetBundle.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/FileBytes.h"
#include "pipeline/ContentBuild.h"
#include "pipeline/sprites/AtlasPacker.h"
#include "tests/pipeline/PipelineFixture.h"

namespace ph::pipeline {
namespace {

// Creates the parent folders first, since opening a file stream does not. The stream is a
// temporary that closes at the end of the statement, so the text is on disk before the caller goes
// on. Binary mode keeps line ends as given.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Gives each test its own temporary content tree, a folder of built files and the options for a
// build. Tests change the tree or the options, run ContentBuild, and then open the output through
// Bundle().
class BuiltBundleFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [type, document] : test::ValidSheets())
            Write(dir_.Path() / "content" / "tables" / (type + ".json"), document.dump(2));
        // These two bundles get one small authored file each. "ui" is left without an authored
        // folder on purpose, because the tests decide where its files come from.
        for (std::string_view bundle : {"windows", "materials"})
            Write(dir_.Path() / "content" / "bundles" / std::string(bundle) / "Main.json", "{}");
        // The sprite step's output: one page and its index.
        std::vector<PackInput> inputs;
        // Borders of 12 on each side take 24 of the 32 pixels in both directions, so the packer
        // accepts them.
        inputs.push_back({"ui/panel", Image(32, 32, {255, 255, 255, 255}), {12, 12, 12, 12}});
        auto packed = AtlasPacker::Pack(std::move(inputs), 64);
        ASSERT_TRUE(packed) << packed.Error();
        // The files go into a "ui" folder below the generated one, which is how the build knows
        // the bundle they belong to. The name "UiAtlas" becomes the page entry "UiAtlas_0" that
        // the tests look for.
        ASSERT_TRUE(AtlasPacker::Write(*packed, Built() / "ui", "UiAtlas"));
        options_.contentDir = dir_.Path() / "content";
        options_.outDir = dir_.Path() / "data";
        options_.tableKey = std::string(test::TestTableKey);
        options_.generatedDir = Built();
    }
    std::filesystem::path Built() const { return dir_.Path() / "generated"; }
    // Opens a bundle that an earlier ContentBuild::Run wrote to the output folder. A read error is
    // handed back in the Result, so the calling test can assert on it and print it.
    Result<AssetBundle> Bundle(const char* name) const {
        Result<Bytes> bytes = FileBytes::Read(options_.outDir / name);
        if (!bytes) return Fail(bytes.Error());
        return AssetBundle::LoadFromBytes(std::move(bytes).Value(), name);
    }

    test::TempDir dir_;
    BuildOptions options_;
};

TEST_F(BuiltBundleFilesTest, BuiltFilesJoinTheAuthoredOnesAndNeedNoContentFolder) {
    // First with no authored ui folder at all, then with one beside the built files.
    for (bool authored : {false, true}) {
        SCOPED_TRACE(authored ? "with an authored file" : "built files only");
        if (authored) Write(options_.contentDir / "bundles" / "ui" / "Notes.json", "{}");
        // A new report for each round keeps problems of one build from showing up in the next.
        Report report;
        const Result<void> built = ContentBuild::Run(options_, report);
        ASSERT_TRUE(built) << built.Error();
        Result<AssetBundle> ui = Bundle("ui");
        ASSERT_TRUE(ui) << ui.Error();
        EXPECT_EQ(ui->KindOf("ui"), AssetKind::Atlas);
        EXPECT_EQ(ui->KindOf("UiAtlas_0"), AssetKind::Texture);
        // "Notes" must be missing in the first round and present in the second, while the built
        // entries are there in both.
        EXPECT_EQ(ui->Contains("Notes"), authored);
        auto atlas = ui->Load<AtlasAsset>("ui");
        ASSERT_TRUE(atlas) << atlas.Error();
        const AtlasSprite* panel = (*atlas)->FindSprite("panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->border, (std::array<int, 4>{12, 12, 12, 12}));
    }
}

TEST_F(BuiltBundleFilesTest, ABuiltFileNamedLikeAnAuthoredOneWritesNothing) {
    // An entry is named after its file without the extension, so this ui.json claims the name
    // "ui", which the built atlas index already has.
    Write(options_.contentDir / "bundles" / "ui" / "ui.json", "{}");
    Report report;
    const Result<void> built = ContentBuild::Run(options_, report);
    ASSERT_FALSE(built);
    EXPECT_NE(built.Error().find("nothing was written"), std::string::npos) << built.Error();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(report.Problems().empty());
    EXPECT_NE(report.Problems().front().ToString().find("bundles/ui"), std::string::npos);
    // The clash must be found before output starts, so not even a partial "ui" bundle may exist.
    EXPECT_FALSE(std::filesystem::exists(options_.outDir / "ui"));
}

TEST_F(BuiltBundleFilesTest, WithoutBuiltOrAuthoredFilesTheBundleIsMissing) {
    // With an empty generated folder option there are no built files to join, and the fixture made
    // no authored "ui" folder, so the bundle has no source left.
    options_.generatedDir.clear();
    Report report;
    EXPECT_FALSE(ContentBuild::Run(options_, report));
    ASSERT_FALSE(report.Problems().empty());
    EXPECT_NE(report.Problems().front().ToString().find("bundles/ui: the folder is missing"),
              std::string::npos)
        << report.Problems().front().ToString();
}

TEST(AtlasBorderTest, TheIndexBordersAreCheckedAgainstTheirRect) {
    // Builds an index with one 32 by 16 sprite. The argument is spliced in right after the rect,
    // inside the sprite's object, so it must start with a comma; an empty one leaves the border
    // out.
    const auto index = [](const std::string& border) {
        return R"({"pages": [{"file": "p.png", "width": 64, "height": 64}],
                   "sprites": [{"name": "panel", "page": 0, "rect": [0, 0, 32, 16])" +
               border + "}]}";
    };
    auto none = AtlasAsset::Parse(index(""), "ui", "ui.atlas");
    ASSERT_TRUE(none) << none.Error();
    EXPECT_EQ((*none)->FindSprite("panel")->border, (std::array<int, 4>{0, 0, 0, 0}));
    // 10 + 12 = 22 fits the width of 32 and 4 + 6 = 10 fits the height of 16.
    auto some = AtlasAsset::Parse(index(R"(, "border": [10, 4, 12, 6])"), "ui", "ui.atlas");
    ASSERT_TRUE(some) << some.Error();
    EXPECT_EQ((*some)->FindSprite("panel")->border, (std::array<int, 4>{10, 4, 12, 6}));
    // In order: three numbers, 20 + 20 = 40 over the width of 32, 10 + 10 = 20 over the height of
    // 16, a negative number, a string, and a fraction.
    for (const char* bad : {R"(, "border": [10, 4, 12])", R"(, "border": [20, 0, 20, 0])",
                            R"(, "border": [0, 10, 0, 10])", R"(, "border": [-1, 0, 0, 0])",
                            R"(, "border": "wide")", R"(, "border": [1.5, 0, 0, 0])"}) {
        SCOPED_TRACE(bad);
        auto parsed = AtlasAsset::Parse(index(bad), "ui", "ui.atlas");
        ASSERT_FALSE(parsed);
        // The error has to name the sprite, so that a bad entry can be found in a long index.
        EXPECT_NE(parsed.Error().find("sprite 'panel'"), std::string::npos) << parsed.Error();
    }
}

}  // namespace
}  // namespace ph::pipeline
