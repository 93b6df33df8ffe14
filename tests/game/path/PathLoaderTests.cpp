// The stored path format and PathLoader: what reads, what is refused with a
// message naming the resource and the member, and that a path is read once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/path/PathFixture.h"

namespace {

using ::testing::HasSubstr;

// Adds nothing to PathTest; a type of its own gives these tests their own suite name.
class PathLoaderTest : public PathTest {};

// The numbers agree with each other: the legs measure 1 and 1.5, so totalDist is 2.5 and the
// middle progress is 1 / 2.5 = 0.4. The malformed cases below edit this text by exact match, so
// its spacing matters to them too.
const char* const Stored = R"({
  "name": "Loop",
  "totalDist": 2.5,
  "waypoints": [
    { "progress": 0, "pos": { "x": 0, "y": 0, "z": 0 } },
    { "progress": 0.4, "pos": { "x": 1, "y": 0, "z": 0 } },
    { "progress": 1, "pos": { "x": 1, "y": 0, "z": 1.5 } }
  ],
  "endpoint": { "x": 1, "y": 0, "z": 1.5 },
  "targetPoint": { "x": 0, "y": 0, "z": 3 }
})";

TEST_F(PathLoaderTest, StoredFormReadsIntoTheRecordAndWritesBackInMemberOrder) {
    ph::Result<PathInfo> read = PathInfo::Parse(Stored, "Jsons\\Loop");
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read->name, "Loop");
    EXPECT_FLOAT_EQ(read->totalDist, 2.5f);
    ASSERT_EQ(read->waypoints.size(), 3u);
    EXPECT_FLOAT_EQ(read->waypoints[1].progress, 0.4f);
    EXPECT_EQ(read->waypoints[2].pos, ph::Vec3(1, 0, 1.5f));
    EXPECT_EQ(read->endpoint, ph::Vec3(1, 0, 1.5f));
    EXPECT_EQ(read->targetPoint, ph::Vec3(0, 0, 3));

    const std::string written = read->ToJson();
    // Gives the first place of the quoted key, so progress and pos are compared within the first
    // waypoint.
    const auto at = [&](const char* key) { return written.find(std::string("\"") + key + "\""); };
    EXPECT_LT(at("name"), at("totalDist"));
    EXPECT_LT(at("totalDist"), at("waypoints"));
    EXPECT_LT(at("waypoints"), at("endpoint"));
    EXPECT_LT(at("endpoint"), at("targetPoint"));
    EXPECT_LT(at("progress"), at("pos"));
    EXPECT_THAT(written, HasSubstr("0.4")) << "floats are written in their shortest form";
    // Catches two longer forms at once: six fixed decimals, and 0.4f widened to double, which
    // prints as 0.4000000059604645.
    EXPECT_THAT(written, ::testing::Not(HasSubstr("0.400000")));

    // The text comes back behind a UTF-8 byte-order mark, which Parse has to skip because written
    // path files begin with one.
    ph::Result<PathInfo> again = PathInfo::Parse("\xEF\xBB\xBF" + written, "again");
    ASSERT_TRUE(again.Ok()) << again.Error();
    EXPECT_EQ(*again, *read);
}

TEST_F(PathLoaderTest, MalformedStoredFormsAreRefusedNamingTheSourceAndTheMember) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const std::string good = Stored;
    // Works on a copy of the good text, so each edited case differs in one place. The searched
    // text must occur in it: find would otherwise give npos, and std::string::replace would throw
    // std::out_of_range.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Paired by index with the faults below. The "z" followed by two closing braces matches the
    // last waypoint and not the endpoint; 1e300 is a valid double but too large for a float; null
    // counts as a wrong type, not as a missing member.
    const std::string texts[] = {
        "{ \"name\": ",
        "[1, 2]",
        replace("\"name\": \"Loop\",", ""),
        replace("\"totalDist\": 2.5", "\"totalDist\": \"2.5\""),
        replace("\"totalDist\": 2.5", "\"totalDist\": 0"),
        replace("\"totalDist\": 2.5", "\"totalDist\": 1e300"),
        replace("\"z\": 1.5 } }", "\"q\": 1.5 } }"),
        replace("\"progress\": 0.4", "\"progress\": null"),
        "{\"name\":\"a\",\"totalDist\":1,\"waypoints\":[],\"endpoint\":{\"x\":0,\"y\":0,\"z\":0},"
        "\"targetPoint\":{\"x\":0,\"y\":0,\"z\":0}}",
        replace("\"targetPoint\": { \"x\": 0, \"y\": 0, \"z\": 3 }", "\"targetPoint\": 3"),
    };
    const char* faults[] = {
        "not JSON",
        "not a JSON object",
        "name: missing",
        "totalDist: not a number",
        "totalDist: must be a positive length",
        "totalDist: out of range",
        "waypoints[2].pos.z: missing",
        "waypoints[1].progress: not a number",
        "waypoints: empty",
        "targetPoint: not an object",
    };
    // A text added without its fault, or the reverse, stops the build instead of shifting the
    // pairs.
    static_assert(std::size(texts) == std::size(faults));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(faults[i]);
        ph::Result<PathInfo> read = PathInfo::Parse(texts[i], "Jsons\\Broken");
        ASSERT_FALSE(read.Ok());
        EXPECT_THAT(read.Error(), HasSubstr("Jsons\\Broken: "));
        EXPECT_THAT(read.Error(), HasSubstr(faults[i]));
    }
}

TEST_F(PathLoaderTest, APathIsReadOnceAndSharedAfterwards) {
    WriteRaw("Loop", Stored);
    const auto first = PathLoader::Load("Loop");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->waypoints.size(), 3u);
    // Gone from the disk: a second read would fail, so the record must come
    // from the loaded set.
    std::filesystem::remove(JsonsFolder() / "Loop.txt");
    const auto second = PathLoader::Load("Loop");
    // Compares what Load returned and not the contents, so an equal copy would not do.
    EXPECT_EQ(second, first);
    EXPECT_EQ(PathLoader::PathInfoDic().count("Loop"), 1u);
    EXPECT_TRUE(log.lines.empty());

    // A new run (the engine reset) reads again, and now finds nothing.
    ph::Engine::Reset();
    ph::Engine::SetFixedFrameStep(Step);
    EXPECT_TRUE(PathLoader::PathInfoDic().empty());
    // The file was removed above, so a record here could only be left over from the earlier run.
    EXPECT_EQ(PathLoader::Load("Loop"), nullptr);
}

TEST_F(PathLoaderTest, AMissingPathLogsItsNameAndGivesNone) {
    EXPECT_EQ(PathLoader::Load("BagMove09"), nullptr);
    EXPECT_THAT(log.Bodies(),
                ::testing::ElementsAre("Resource not found Jsons\\BagMove09", "BagMove09"));
    for (const auto& line : log.lines) EXPECT_EQ(line.severity, ph::LogSeverity::Error);
    // A failed load leaves no entry behind, so a later call looks for the file again.
    EXPECT_TRUE(PathLoader::PathInfoDic().empty());
}

TEST_F(PathLoaderTest, AMalformedPathIsLoggedWithItsResourceAndLoadsOnceMended) {
    // The waypoints and both points are missing as well, yet the one logged line names totalDist,
    // which comes before them in the stored order.
    WriteRaw("Loop", R"({"name": "Loop", "totalDist": 0})");
    EXPECT_EQ(PathLoader::Load("Loop"), nullptr);
    ASSERT_EQ(log.Bodies().size(), 1u);
    EXPECT_THAT(log.Bodies()[0], HasSubstr("Jsons\\Loop: totalDist"));

    // Nothing is reset in between: had the failure been remembered, the mended file would not be
    // read.
    WriteRaw("Loop", Stored);
    const auto mended = PathLoader::Load("Loop");
    ASSERT_NE(mended, nullptr);
    EXPECT_EQ(mended->name, "Loop");
}

TEST_F(PathLoaderTest, NamesThatWouldLeaveTheResourcesAreNotFound) {
    std::filesystem::create_directories(Resources());
    // The file is well formed, so its contents cannot be the reason for the null result. The
    // temporary stream closes at the end of the statement, before Load runs.
    std::ofstream(Dir() / "Outside.txt") << Stored;
    EXPECT_EQ(PathLoader::Load("../../Outside"), nullptr);
    EXPECT_FALSE(log.lines.empty());
}

}  // namespace
