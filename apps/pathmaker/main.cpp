// pairheap-pathmaker: writes stored paths from marker layouts.
//
//   pairheap-pathmaker --out <folder> [--preview <folder>] <layout.json | folder>...
//
// Every layout (a folder stands for its *.json files, in name order) is read
// and checked first; only when all of them make valid paths are the paths
// written, each as "<name>.txt" into the --out folder. A layout file carries
// the name of its path ("BagMove01.json" makes "BagMove01"). --preview also writes
// "<name>.svg", the route's guides seen from above.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/pathmaker/SvgGuideCanvas.h"
#include "engine/core/Engine.h"
#include "game/tools/path/PathLayout.h"
#include "game/tools/path/Utils.h"

namespace fs = std::filesystem;

namespace {

// Returns 2, so a caller can tell a bad command line from a failed run, which exits with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: pairheap-pathmaker --out <folder> [--preview <folder>] "
                 "<layout.json | folder>...\n");
    return 2;
}

// Holds one checked path and its picture until every layout has passed, so the writing loop needs
// no second build.
struct Built {
    PathInfo info;
    std::string preview;
};

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    fs::path preview;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The bound check keeps ++i inside argv. A trailing "--out" with no value fails it, drops
        // to the "--" branch and ends in the usage text. If an option is repeated, the last value
        // wins.
        if ((arg == "--out" || arg == "--preview") && i + 1 < argc) {
            (arg == "--out" ? out : preview) = argv[++i];
        } else if (arg.starts_with("--")) {
            return Usage();
        } else {
            inputs.emplace_back(arg);
        }
    }
    if (out.empty() || inputs.empty()) return Usage();

    try {
        std::vector<fs::path> layouts;
        for (const fs::path& input : inputs) {
            // A path that is not a folder, even a missing one, goes on as a layout, so the
            // complaint about it is left to the build.
            if (!fs::is_directory(input)) {
                layouts.push_back(input);
                continue;
            }
            std::vector<fs::path> found;
            for (const auto& entry : fs::directory_iterator(input))
                if (entry.is_regular_file() && entry.path().extension() == ".json")
                    found.push_back(entry.path());
            // A directory iterator gives no fixed order, so each folder's files are sorted. The
            // inputs themselves keep their command-line order.
            std::sort(found.begin(), found.end());
            layouts.insert(layouts.end(), found.begin(), found.end());
        }
        if (layouts.empty()) {
            std::fprintf(stderr, "pairheap-pathmaker: no layouts found\n");
            return 1;
        }

        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60.0);
        std::vector<Built> built;
        int failures = 0;
        for (const fs::path& layout : layouts) {
            // Each layout gets a fresh canvas, because shapes and bounds pile up in it and would
            // carry over into the next picture.
            SvgGuideCanvas canvas;
            ph::Result<PathInfo> info =
                PathMaker::PathLayout::Build(layout, preview.empty() ? nullptr : &canvas);
            // A bad layout is counted and skipped rather than ending the run, so one run reports
            // every failure.
            if (!info) {
                std::fprintf(stderr, "pairheap-pathmaker: %s\n", info.Error().c_str());
                ++failures;
                continue;
            }
            // The build lists each layout's output by the layout's file name.
            if (info->name != layout.stem().string()) {
                std::fprintf(stderr,
                             "pairheap-pathmaker: %s: makes the path %s; a layout file is named "
                             "after its path\n",
                             layout.string().c_str(), info->name.c_str());
                ++failures;
                continue;
            }
            // The value is moved out of info here, so info must not be read after this line.
            built.push_back({std::move(info).Value(), canvas.Text(layout.filename().string())});
        }
        if (failures > 0) {
            std::fprintf(stderr, "pairheap-pathmaker: %d of %zu layouts failed; nothing written\n",
                         failures, layouts.size());
            return 1;
        }

        // From here on the all-or-nothing rule no longer holds: a write error stops the loop and
        // leaves the files of earlier paths in place.
        for (const Built& b : built) {
            ph::Result<fs::path> written = PathMaker::Utils::WritePathInfo(b.info, out);
            if (!written) {
                std::fprintf(stderr, "pairheap-pathmaker: %s\n", written.Error().c_str());
                return 1;
            }
            std::printf("%s: %zu waypoints, %.2f units\n", written->string().c_str(),
                        b.info.waypoints.size(), static_cast<double>(b.info.totalDist));
            if (!preview.empty()) {
                fs::create_directories(preview);
                std::ofstream svg(preview / (b.info.name + ".svg"), std::ios::binary);
                svg << b.preview;
                // A stream that failed to open stays failed through the write, so this one test
                // covers both cases.
                if (!svg) {
                    std::fprintf(stderr, "pairheap-pathmaker: cannot write the preview of %s\n",
                                 b.info.name.c_str());
                    return 1;
                }
            }
        }
        ph::Engine::Reset();
        return 0;
    } catch (const std::exception& e) {
        // The filesystem calls above throw on errors such as a folder that cannot be read; those
        // end here.
        std::fprintf(stderr, "pairheap-pathmaker: %s\n", e.what());
        return 1;
    }
}
