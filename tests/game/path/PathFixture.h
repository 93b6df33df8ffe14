// PathTest: a fresh engine stepping 1/64 of a second a frame (a step that
// floats hold exactly, so a lap's frame count is exact), a resources folder
// of its own in a temporary folder, the log collected, and helpers that write
// stored paths and run frames.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/path/PathInfo.h"
#include "game/core/path/PathLoader.h"
#include "game/util/Dbg.h"
#include "game/util/resources/ResourceManager.h"
#include "tests/game/util/LogCapture.h"

// A folder of its own, removed with its content at the end.
class PathTempDir {
public:
    PathTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pairheap-paths-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = pattern;
    }
    PathTempDir(const PathTempDir&) = delete;
    PathTempDir& operator=(const PathTempDir&) = delete;
    ~PathTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class PathTest : public ::testing::Test {
protected:
    static constexpr double Step = 1.0 / 64;

    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(Step);
        ResourceManager::SetResourcesRoot(Resources());
        Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
    }
    void TearDown() override {
        ph::Engine::Reset();
        ResourceManager::SetResourcesRoot({});
    }

    std::filesystem::path Resources() const { return dir_.Path() / "resources"; }
    std::filesystem::path JsonsFolder() const { return Resources() / "Jsons"; }
    const std::filesystem::path& Dir() const { return dir_.Path(); }

    // Stores `text` as the resource "Jsons\<name>".
    void WriteRaw(const std::string& name, std::string_view text) const {
        std::filesystem::create_directories(JsonsFolder());
        std::ofstream out(JsonsFolder() / (name + ".txt"), std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Stores a path through the points given (relative to the first, which
    // must be the origin), with progress by distance, as the tool would.
    static PathInfo MakePath(const std::string& name, const std::vector<ph::Vec3>& points,
                             const ph::Vec3& targetPoint) {
        PathInfo info;
        info.name = name;
        for (std::size_t i = 1; i < points.size(); ++i)
            info.totalDist += glm::distance(points[i - 1], points[i]);
        float along = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0) along += glm::distance(points[i - 1], points[i]);
            info.waypoints.push_back({i == 0 ? 0.0f : along / info.totalDist, points[i]});
        }
        info.endpoint = points.back();
        info.targetPoint = targetPoint;
        return info;
    }
    void WritePath(const PathInfo& info) const { WriteRaw(info.name, info.ToJson()); }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) ph::Engine::Frame();
    }
    static int FrameNumber() { return static_cast<int>(ph::Time::FrameCount()); }
    // Runs frames until `done` or `limit` frames; the frames run.
    static int FramesUntil(const std::function<bool()>& done, int limit) {
        int ran = 0;
        while (!done() && ran < limit) {
            ph::Engine::Frame();
            ++ran;
        }
        return ran;
    }

    LogCapture log;

private:
    PathTempDir dir_;
};

// Near-equality of points, for EXPECT_PRED_FORMAT-free checks.
inline bool Near(const ph::Vec3& a, const ph::Vec3& b, float tolerance = 1e-4f) {
    return glm::distance(a, b) <= tolerance;
}

inline std::string Text(const ph::Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}
