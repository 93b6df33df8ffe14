/*
 * Runs the whole content build on a small content folder on disk and checks what it leaves behind.
 * The fixture writes valid sheets and one panel file per bundle into a temporary folder, then
 * points the options at it. A test changes the files or options, calls Run, and reads the output
 * back through the engine's own cipher and bundle loader. Refused content and check-only runs are
 * judged by the output folder not existing at all. Each test gets its own fixture object, and with
 * it its own folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/crypto/TextCipher.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/FileBytes.h"
#include "pipeline/ContentBuild.h"
#include "tests/pipeline/PipelineFixture.h"

namespace ph::pipeline {
namespace {

using test::Sheets;
using test::TempDir;
using test::TestTableKey;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ContentBuildTest : public ::testing::Test {
protected:
    // Must be repeatable, since one test calls it again for each case: it overwrites the files and
    // recreates missing folders, but deletes nothing that a case added.
    void SetUp() override {
        WriteContent(test::ValidSheets());
        for (std::string_view bundle : ContentBuild::BundleNames)
            Write(Content() / "bundles" / std::string(bundle) / "Panels" / "Main.json", "{}");
        options_.contentDir = Content();
        options_.outDir = Out();
        options_.tableKey = std::string(TestTableKey);
        // Positional: the test that reads BuildInfo.json back expects GameVersion,
        // InternalGameVersion, IOSAppUrl and AndroidAppUrl in this order.
        options_.buildRecord = {"1.2.3", 10203, "", "https://example.com/store"};
    }

    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the build
        // that runs next reads the complete text.
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteContent(const Sheets& sheets) const {
        for (const auto& [type, document] : sheets)
            Write(Content() / "tables" / (type + ".json"), document.dump(2));
    }
    // EXPECT, not ASSERT: googletest's fatal assertions cannot be used in a function that returns
    // a value. A failed read is recorded and yields an empty text.
    std::string Read(const std::filesystem::path& file) const {
        const Result<Bytes> bytes = FileBytes::Read(file);
        EXPECT_TRUE(bytes.Ok()) << bytes.Error();
        return bytes.Ok() ? AsText(*bytes) : std::string();
    }
    std::filesystem::path Content() const { return dir_.Path() / "content"; }
    std::filesystem::path Out() const { return dir_.Path() / "data"; }

    BuildOptions options_;

private:
    TempDir dir_;
};

// Each slash of the base64 text becomes the letter a ("aj/k/vD" turns into "ajakavD"), because a
// slash would split the file name into folders. The expected names hold for TestTableKey alone.
TEST_F(ContentBuildTest, DerivedNameIsTheTypeNameTwiceEncipheredWithoutSlashes) {
    const TextCipher cipher(TestTableKey);
    // The openssl command line gives "esUotjqaj/k/vDXb4/GJcj3ZkomtnC0xd6/MDJJQHFU=".
    EXPECT_EQ(ContentBuild::DerivedName(cipher, "StarBoxInfo"),
              "esUotjqajakavDXb4aGJcj3ZkomtnC0xd6aMDJJQHFU=");
    EXPECT_EQ(ContentBuild::DerivedName(cipher, "ItemInfo"),
              "FJbZyDvcSGdlQnqqFk5U2mWLjDO4lySeekcqsQWECGY=");
}

TEST_F(ContentBuildTest, WritesEveryTableTheBuildRecordAndTheBundles) {
    Report report;
    const Result<void> built = ContentBuild::Run(options_, report);
    ASSERT_TRUE(built.Ok()) << built.Error();

    const TextCipher cipher(TestTableKey);
    for (const auto& [type, document] : test::ValidSheets()) {
        SCOPED_TRACE(type);
        const std::string stored = Read(Out() / "resources" / "Jsons" /
                                        (ContentBuild::DerivedName(cipher, type) + ".txt"));
        const Result<std::string> plain = cipher.Decrypt(stored);
        ASSERT_TRUE(plain.Ok()) << plain.Error();
        // Compared as parsed JSON, so the indentation that WriteContent puts into the source sheet
        // does not matter.
        EXPECT_EQ(nlohmann::json::parse(*plain), document);
    }

    const auto record = nlohmann::json::parse(Read(Out() / "resources" / "BuildInfo.json"));
    EXPECT_EQ(record, (nlohmann::json{{"GameVersion", "1.2.3"},
                                      {"InternalGameVersion", 10203},
                                      {"IOSAppUrl", ""},
                                      {"AndroidAppUrl", "https://example.com/store"}}));

    for (std::string_view name : ContentBuild::BundleNames) {
        SCOPED_TRACE(std::string(name));
        Result<Bytes> bytes = FileBytes::Read(Out() / std::string(name));
        ASSERT_TRUE(bytes.Ok()) << bytes.Error();
        const Result<AssetBundle> bundle = AssetBundle::LoadFromBytes(std::move(*bytes), "b");
        ASSERT_TRUE(bundle.Ok()) << bundle.Error();
        // Entries are named by their path inside the bundle folder without the extension:
        // Panels/Main.json is listed as Panels/Main.
        EXPECT_THAT(bundle->EntryNames(), ElementsAre("Panels/Main"));
    }
}

TEST_F(ContentBuildTest, ABrokenSheetOrBundleWritesNothing) {
    struct Case {
        const char* label;
        std::function<void()> breakIt;
        std::string error;
    };
    const Case cases[] = {
        {"a level asks for too much",
         [&] {
             // Level 1 draws on "fruit", which has two small items, so 9 cannot be met. Index 0
             // here is row 1 in the message.
             Sheets sheets = test::ValidSheets();
             sheets["LevelInfo"]["data"][0]["smallItemGroup"] = 9;
             WriteContent(sheets);
         },
         "LevelInfo.json: row 1 (id 1), column smallItemGroup"},
        {"a sheet that is not JSON", [&] { Write(Content() / "tables" / "SoundInfo.json", "{"); },
         "SoundInfo.json: not valid JSON"},
        {"a file the bundle cannot hold",
         [&] { Write(Content() / "bundles" / "ui" / "notes.md", "# notes"); }, "bundles/ui"},
        {"a bundle folder missing",
         [&] { std::filesystem::remove_all(Content() / "bundles" / "materials"); },
         "bundles/materials: the folder is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Restores what the case before it broke, such as the rewritten LevelInfo sheet or the
        // removed materials folder.
        SetUp();
        std::filesystem::remove_all(Out());
        c.breakIt();
        Report report;
        const Result<void> built = ContentBuild::Run(options_, report);
        ASSERT_FALSE(built.Ok());
        EXPECT_THAT(built.Error(), HasSubstr("nothing was written"));
        EXPECT_THAT(report.Errors(), Contains(HasSubstr(c.error)));
        EXPECT_FALSE(std::filesystem::exists(Out()));
        // SetUp would leave this extra file in place, and the next case would then fail for two
        // reasons. Removing a file that is not there is no error.
        std::filesystem::remove(Content() / "bundles" / "ui" / "notes.md");
    }
}

TEST_F(ContentBuildTest, CheckOnlyWritesNothing) {
    options_.checkOnly = true;
    Report report;
    ASSERT_TRUE(ContentBuild::Run(options_, report).Ok());
    EXPECT_FALSE(std::filesystem::exists(Out()));
}

}  // namespace
}  // namespace ph::pipeline
