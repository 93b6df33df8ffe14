// pipeline: builds the data folder the game loads from the authored content.
//
//   pipeline --content <dir> --out <dir> --settings <file>
//            [--game-version <text>] [--internal-version <number>]
//            [--android-url <url>] [--ios-url <url>] [--generated <dir>] [--check]
//
// The table key comes from the settings file (and its environment override),
// never from the command line, so it does not show in build logs. With
// --check the content is only checked. Every problem is printed; any error
// fails the run (exit 1) and leaves the data folder as it was.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Settings.h"
#include "pipeline/ContentBuild.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr,
                 "pipeline: %s\n"
                 "usage: pipeline --content <dir> --out <dir> --settings <file>\n"
                 "                [--game-version <text>] [--internal-version <number>]\n"
                 "                [--android-url <url>] [--ios-url <url>] [--generated <dir>]\n"
                 "                [--check]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ph::pipeline::BuildOptions options;
    std::string settingsFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--check") {
            options.checkOnly = true;
            continue;
        }
        if (i + 1 >= argc) return Usage("every option but --check takes a value");
        const std::string value = argv[++i];
        if (arg == "--content") {
            options.contentDir = value;
        } else if (arg == "--out") {
            options.outDir = value;
        } else if (arg == "--settings") {
            settingsFile = value;
        } else if (arg == "--game-version") {
            options.buildRecord.GameVersion = value;
        } else if (arg == "--internal-version") {
            int number = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            if (error != std::errc() || end != value.data() + value.size() || number < 0)
                return Usage("--internal-version takes a whole number");
            options.buildRecord.InternalGameVersion = number;
        } else if (arg == "--android-url") {
            options.buildRecord.AndroidAppUrl = value;
        } else if (arg == "--ios-url") {
            options.buildRecord.IOSAppUrl = value;
        } else if (arg == "--generated") {
            options.generatedDir = value;
        } else {
            return Usage(("unknown option " + std::string(arg)).c_str());
        }
    }
    if (options.contentDir.empty() || settingsFile.empty() ||
        (options.outDir.empty() && !options.checkOnly)) {
        return Usage("--content, --settings and (unless --check) --out are needed");
    }

    ph::Result<ph::Settings> settings = ph::Settings::Load(settingsFile);
    if (!settings) {
        std::fprintf(stderr, "pipeline: %s\n", settings.Error().c_str());
        return 1;
    }
    options.tableKey = settings->tableKey;

    ph::pipeline::Report report;
    const ph::Result<void> built = ph::pipeline::ContentBuild::Run(options, report);
    for (const ph::pipeline::Problem& problem : report.Problems())
        std::fprintf(stderr, "pipeline: %s\n", problem.ToString().c_str());
    if (!built) {
        std::fprintf(stderr, "pipeline: %s\n", built.Error().c_str());
        return 1;
    }
    std::printf("pipeline: %s\n", options.checkOnly ? "content checked" : "data folder built");
    return 0;
}
