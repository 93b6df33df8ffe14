// pairheap-balance: plays each level of a range many times headless with the
// player bot at a few skill settings and writes a CSV and a PNG chart of the
// clear rate and the time left per level, for tuning the levels' clocks.
//
//   pairheap-balance --from 1 --to 20 --runs 5 --skills fast:0.35:0,average:0.6:0.08
//                    --csv balance.csv --png balance.png
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/balance/Balance.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/core/GameData.h"
#include "game/core/GameSceneSetup.h"
#include "game/core/ItemManager.h"
#include "game/core/LevelRunner.h"
#include "game/core/PlayerBot.h"
#include "game/data/PersistedStore.h"
#include "game/net/UserInfo.h"
#include "game/util/Dbg.h"

namespace {

// The defaults stand again as text in Usage, so a change here needs the same change there.
struct Options {
    int from = 1;
    int to = 20;
    int runs = 5;
    std::uint32_t seed = 1;
    std::string skills = "fast:0.35:0,average:0.6:0.08,slow:1.0:0.2";
    std::string csv = "balance.csv";
    std::string png = "balance.png";
};

constexpr const char* Usage =
    "Usage: pairheap-balance [options]\n\n"
    "  --from N        first level (1)\n"
    "  --to N          last level (20)\n"
    "  --runs N        games per level and skill (5)\n"
    "  --skills LIST   name:reaction:mistake,... (fast:0.35:0,average:0.6:0.08,slow:1.0:0.2)\n"
    "  --seed S        first random seed (1)\n"
    "  --csv FILE      figures as CSV (balance.csv)\n"
    "  --png FILE      chart as PNG (balance.png)\n";

// Accepts only text that is a number from end to end: "5x", "" and a value too large for long all
// fail.
bool ParseInt(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Options come strictly in pairs of name and value, so a name at the end fails before it is even
// looked up. A repeated option overwrites the earlier value.
ph::Result<Options> Parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) return ph::Fail("option '" + name + "' needs a value");
        const std::string& value = args[++i];
        long n = 0;
        // Worked out for every value, text ones included, and read only by the numeric options.
        // "--runs 0" or "--runs x" matches no branch and so ends in the "not understood" failure.
        const bool number = ParseInt(value, n) && n >= 0;
        if (name == "--from" && number && n >= 1)
            o.from = static_cast<int>(n);
        else if (name == "--to" && number && n >= 1)
            o.to = static_cast<int>(n);
        else if (name == "--runs" && number && n >= 1)
            o.runs = static_cast<int>(n);
        else if (name == "--seed" && number)
            o.seed = static_cast<std::uint32_t>(n);
        else if (name == "--skills")
            o.skills = value;
        else if (name == "--csv")
            o.csv = value;
        else if (name == "--png")
            o.png = value;
        else
            return ph::Fail("option '" + name + "' with '" + value + "' is not understood");
    }
    // Checked after the loop because the two may come in either order. The defaults count as well:
    // "--from 30" alone fails, since to is still 20.
    if (o.to < o.from) return ph::Fail("--to is below --from");
    return o;
}

struct Game {
    bool passed = false;
    float timeLeft = 0;
    float playTime = 0;
};

// One game of `level` by a bot of `skill` on a fresh scene.
ph::Result<Game> PlayOnce(int level, const balance::Skill& skill, std::uint32_t seed,
                          const std::filesystem::path& store) {
    // The engine is reset before anything else, so a game doesn't start in the scene of the one
    // before. The step, seed and store are set next, ahead of Build and the first frame.
    ph::Engine::Reset();
    ph::Engine::SetFixedFrameStep(1.0 / 60);
    // The same seed goes to the shared generator here and to the bot below, so one number stands
    // for both sources of chance in a game.
    ph::Random::Seed(seed);
    PersistedStore::OpenAt(store);
    UserInfo::SetPlainMode(true);
    UserInfo::N1 = 1;
    if (auto built = GameSceneSetup::Build({.boot = false}); !built) return ph::Fail(built.Error());
    // Frames have to run while the windows load. The wait ends after 600 of them, 10 seconds of
    // game time, and the check after it tells a timeout from success.
    for (int i = 0; i < 600 && !GameSceneSetup::WindowsReady(); ++i) ph::Engine::Frame();
    if (!GameSceneSetup::WindowsReady()) return ph::Fail("the window bundle did not load");

    // Bot and runner sit on one node made after the scene is built. No frame runs until the loop
    // below, so their settings are in place by the first one.
    ph::Node* dev = ph::Engine::GetScene().CreateNode("Balance");
    auto* bot = dev->AddComponent<PlayerBot>();
    bot->reactionTime = skill.reactionTime;
    bot->mistakeRate = skill.mistakeRate;
    bot->Seed(seed);
    auto* runner = dev->AddComponent<LevelRunner>();
    runner->waitForHome = false;
    runner->startLevel = level;
    runner->outcomePause = 0;
    // A game ends by its clock, plus the drop and the end animation.
    const long limit = 60L * 60 * 15;
    // 60 * 60 * 15 = 54000 frames are 15 minutes of game time. The limit stops a game that never
    // ends from hanging the whole run; it then has no result and is reported as a failure.
    for (long f = 0; f < limit && !runner->Done(); ++f) ph::Engine::Frame();
    if (runner->results.empty()) return ph::Fail("level " + std::to_string(level) + " did not end");
    const LevelRunner::LevelResult r = runner->results.front();
    return Game{r.passed, r.timeLeft, r.playTime};
}

// Returns the exit status: 2 for a bad skill list, 1 for a failure later on, 0 when both files are
// written. The setup up to the folder happens once, the rest of it per game in PlayOnce. One
// failed game ends the run before any file is written, so the figures never cover only part of the
// games asked for.
int Run(const Options& options) {
    ph::Result<std::vector<balance::Skill>> skills = balance::ParseSkills(options.skills);
    if (!skills) {
        std::fprintf(stderr, "pairheap-balance: %s\n", skills.Error().c_str());
        return 2;
    }
    GameSceneSetup::RegisterComponents();
    ph::AudioDevice::Open({.deviceName = {}, .silent = true});
    Dbg::DebugLevel = DEBUGLEVEL::ERROR;
    // The number in the folder name comes from the clock and not from --seed, as two runs started
    // with the same seed would otherwise share one store.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("pairheap-balance-" + std::to_string(ph::RandomGenerator::FromClock().Range(0, 1 << 30)));
    std::filesystem::create_directories(folder);

    std::vector<balance::LevelStats> stats;
    // Counts on over all games: 20 levels, 3 skills and 5 runs use seeds 1 to 300 by default.
    // Changing the skills or the runs therefore gives later levels other seeds.
    std::uint32_t seed = options.seed;
    for (int level = options.from; level <= options.to; ++level) {
        // The first level missing from the table ends the range, so --to may lie past the last
        // level. If --from is missing already, the CSV holds only its header and WriteChart fails
        // with "nothing to chart".
        if (!GameData::LevelInfoDic().count(level)) break;
        const float levelTime = GameData::LevelInfoDic().at(level).levelTime;
        for (const balance::Skill& skill : *skills) {
            balance::LevelStats s{level, skill.name, 0, 0, levelTime, 0, 0};
            for (int run = 0; run < options.runs; ++run) {
                ph::Result<Game> game = PlayOnce(level, skill, seed++, folder / "balance.db");
                if (!game) {
                    std::fprintf(stderr, "pairheap-balance: %s\n", game.Error().c_str());
                    return 1;
                }
                ++s.runs;
                // Both means are kept as sums until the games of this skill are done.
                s.meanPlayTime += game->playTime;
                if (game->passed) {
                    ++s.cleared;
                    s.meanTimeLeft += game->timeLeft;
                }
            }
            // Only cleared games count here: 10 and 20 seconds left in two cleared games out of
            // three give 15. The guard avoids 0 / 0 when none was cleared; the division by runs
            // needs none, as Parse keeps runs at 1 or more.
            if (s.cleared > 0) s.meanTimeLeft /= static_cast<float>(s.cleared);
            s.meanPlayTime /= static_cast<float>(s.runs);
            std::printf("level %2d %-8s cleared %d/%d, %.1f s of %.0f left, %.1f s played\n", level,
                        skill.name.c_str(), s.cleared, s.runs, static_cast<double>(s.meanTimeLeft),
                        static_cast<double>(levelTime), static_cast<double>(s.meanPlayTime));
            // Without the flush, progress sent to a pipe or file would sit in the buffer during a
            // long run.
            std::fflush(stdout);
            stats.push_back(s);
        }
    }
    // The engine and the store are reset before the folder goes, because the store's file lies in
    // it. The error_code overload of remove_all doesn't throw, so a folder that can't be removed
    // doesn't cost the figures.
    ph::Engine::Reset();
    PersistedStore::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    // Binary mode keeps the line ends as "\n" on every platform. A file that can't be opened
    // leaves the stream failed, so the one check after the output covers that too.
    std::ofstream csv(options.csv, std::ios::binary | std::ios::trunc);
    csv << balance::ToCsv(stats);
    if (!csv) {
        std::fprintf(stderr, "pairheap-balance: cannot write %s\n", options.csv.c_str());
        return 1;
    }
    if (auto chart = balance::WriteChart(stats, *skills, options.png); !chart) {
        std::fprintf(stderr, "pairheap-balance: %s\n", chart.Error().c_str());
        return 1;
    }
    std::printf("pairheap-balance: wrote %s and %s\n", options.csv.c_str(), options.png.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Handled before Parse, which would take a lone "--help" for an option without its value. Only
    // the first argument is looked at.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    ph::Result<Options> options = Parse(args);
    if (!options) {
        std::fprintf(stderr, "pairheap-balance: %s\n%s", options.Error().c_str(), Usage);
        return 2;
    }
    // Expected failures come back as results. This catches what is thrown instead, such as a
    // filesystem error while the temporary folder is made, and turns it into status 1.
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pairheap-balance: %s\n", e.what());
        return 1;
    }
}
