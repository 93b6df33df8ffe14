// The game executable. It runs the game in a window, offscreen (for
// screenshots) or headless (logic and physics only, as fast as it can).
//
// Without options the game boots as it would on a phone: the boot object,
// the loading window, then the home window, whose start button starts the
// level the player is on. The developer options start a level at once from
// the home state (--level), let the player bot play (--autoplay), play
// several levels in a row (--levels), fix the random generator (--seed), play
// without a server (--plain) and write a run report (--report). `--window`
// shows one window alone; `--demo-drop N` drops N items into the tray;
// `--size WxH` sets the screen size in pixels (a phone's 1080x2400).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/pairheap/AppOptions.h"
#include "apps/pairheap/DemoDrop.h"
#include "apps/pairheap/RunReport.h"
#include "apps/pairheap/WindowPreview.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/net/HttpClient.h"
#include "engine/render/render.h"
#include "game/core/FlowServices.h"
#include "game/core/GameEntry.h"
#include "game/core/GameSceneSetup.h"
#include "game/core/LevelRunner.h"
#include "game/core/PlayerBot.h"
#include "game/data/PlayerData.h"
#include "game/net/UserInfo.h"
#include "game/tools/cheat/Cheat.h"
#include "hosts/desktop/DesktopHost.h"

#ifndef PAIRHEAP_VERSION
#define PAIRHEAP_VERSION "0.0.0"
#endif

namespace {

// Frames a level run may take before it is given up: ten minutes of game
// time per level at 60 frames per second.
constexpr long FramesPerLevelLimit = 60L * 60 * 10;

// Real seconds the end of a run waits for the server's answers still under
// way (the last level's report is sent as the level ends).
constexpr auto AnswersWaitLimit = std::chrono::seconds(30);

// Set when the level runner has played its last level.
bool levelsDone = false;

ph::AppMode ModeOf(const AppOptions& options) {
    if (options.headless) return ph::AppMode::Headless;
    if (options.offscreen) return ph::AppMode::Offscreen;
    return ph::AppMode::Window;
}

// The level runner and the bot of the developer options, or none.
LevelRunner* AddDeveloperPlay(const AppOptions& options, bool window) {
    ph::Node* dev = ph::Engine::GetScene().CreateNode("Developer");
    if (!options.level && !options.autoplay) return nullptr;
    auto* runner = dev->AddComponent<LevelRunner>();
    runner->startLevel = options.level;
    runner->levelsToPlay = options.levels;
    runner->declineContinues = options.autoplay;
    // A person at the window keeps playing after the last counted level.
    if (options.autoplay || !window) runner->onDone = [] { levelsDone = true; };
    if (options.autoplay) {
        auto* bot = dev->AddComponent<PlayerBot>();
        bot->Seed(options.seed.value_or(1));
    }
    return runner;
}

int Run(const AppOptions& options) {
    ph::Engine::Reset();
    ph::AppConfig config;
    config.mode = ModeOf(options);
    config.version = PAIRHEAP_VERSION;
    if (options.size) {
        config.width = options.size->width;
        config.height = options.size->height;
    }
    if (config.mode != ph::AppMode::Window) {
        // No one is listening: keep the run quiet instead of failing on a
        // machine without a sound device.
        ph::AudioDevice::Open({.deviceName = {}, .silent = true});
    }
    auto app = ph::App::Create(config);
    if (!app) {
        std::fprintf(stderr, "pairheap: %s\n", app.Error().c_str());
        return 1;
    }
    ph::Time::SetTargetFrameRate(60);
    if (options.seed) ph::Random::Seed(*options.seed);

    std::unique_ptr<DemoDrop> demo;
    LevelRunner* runner = nullptr;
    if (options.demoDrop) {
        ph::Result<DemoDrop> built = DemoDrop::Build(*options.demoDrop, options.seed.value_or(7));
        if (!built) {
            std::fprintf(stderr, "pairheap: %s\n", built.Error().c_str());
            return 1;
        }
        demo = std::make_unique<DemoDrop>(std::move(built).Value());
    } else {
        if (options.plain) {
            // No sign-in: the loading window skips it and the account plays
            // in plain mode.
            UserInfo::SetPlainMode(true);
            UserInfo::N1 = 1;
        }
        // The desktop stands in for the phone's host activity: adverts,
        // analytics, attribution, locale, vibration.
        DesktopHost& host = DesktopHost::InstallDefault();
        if (!options.lang.empty()) host.SetLocale(options.lang);
        host.SetPauseListener([](bool paused) {
            if (GameEntry* entry = GameEntry::Instance()) entry->OnApplicationPause(paused);
        });
        if (auto built = GameSceneSetup::Build({.boot = true}); !built) {
            std::fprintf(stderr, "pairheap: %s\n", built.Error().c_str());
            return 1;
        }
        (*app)->SetPauseListener([](bool paused) {
            if (GameEntry* entry = GameEntry::Instance()) entry->OnApplicationPause(paused);
        });
        runner = AddDeveloperPlay(options, config.mode == ph::AppMode::Window);
        // The debug overlay (F12 or a three-finger tap) in developer builds.
        if constexpr (Cheat::InDeveloperBuild)
            ph::Engine::GetScene().KeepAcrossLoads(Cheat::Instance()->GetNode());
    }

    const bool window = config.mode == ph::AppMode::Window;
    long frames = options.frames.value_or(window ? -1 : 600);
    if (runner && !options.frames) frames = window ? -1 : FramesPerLevelLimit * options.levels;

    RunReport report;
    long ran = 0;
    std::size_t told = 0;  // games whose end has been printed
    std::optional<std::chrono::steady_clock::time_point> answersDue;
    levelsDone = false;
    for (; !(*app)->ShouldQuit() && (frames < 0 || ran < frames); ++ran) {
        if (ph::Input::BackPressed()) ph::App::Quit();
        const double before = RunReport::ThreadCpuMs();
        (*app)->RunFrame();
        report.AddFrame(RunReport::ThreadCpuMs() - before);
        if (ph::Renderer* renderer = (*app)->GetRenderer())
            report.drawCalls = std::max(report.drawCalls, renderer->Stats().drawCalls);
        // Each game's end as it happens, with the level the save holds after
        // it (read back from the store), flushed at once: a run killed later
        // has said what it had saved.
        for (; runner && told < runner->results.size(); ++told) {
            const LevelRunner::LevelResult& r = runner->results[told];
            std::printf(
                "pairheap: level %d %s, %.1f s left, %d stars, %.1f s played; the save is at "
                "level %d\n",
                r.level, r.passed ? "passed" : "failed", static_cast<double>(r.timeLeft), r.stars,
                static_cast<double>(r.playTime), PlayerData::CurLevel().Value());
            std::fflush(stdout);
        }
        if (levelsDone) {
            const auto now = std::chrono::steady_clock::now();
            if (!answersDue) answersDue = now + AnswersWaitLimit;
            if (ph::HttpClient::PendingCount() == 0 || now >= *answersDue) ph::App::Quit();
        }
    }

    std::printf("pairheap: ran %ld frames (%.2f s of game time)\n", ran,
                static_cast<double>(ph::Time::TimeSinceStart()));
    if (demo) {
        const DemoDropStats s = demo->Stats();
        std::printf("pairheap: %d items dropped, %d still moving, lowest at y = %.2f\n", s.items,
                    s.awakeBodies, static_cast<double>(s.lowestY));
    }
    if (runner) {
        report.levelsPassed = runner->LevelsPassed();
        report.levelsFailed = runner->LevelsFailed();
        std::printf("pairheap: %d levels passed, %d failed%s\n", report.levelsPassed,
                    report.levelsFailed, runner->Done() ? "" : " (the run stopped before its end)");
    }
    int status = 0;
    if (ph::Renderer* renderer = (*app)->GetRenderer()) {
        const ph::RenderStats& s = renderer->Stats();
        std::printf("pairheap: %d draw calls (%d shadow, %d opaque) in the last frame\n",
                    s.drawCalls, s.shadowDrawCalls, s.opaqueDrawCalls);
        if (!options.screenshot.empty()) {
            if (auto r = renderer->Screenshot(options.screenshot); !r) {
                std::fprintf(stderr, "pairheap: %s\n", r.Error().c_str());
                status = 1;
            } else {
                std::printf("pairheap: wrote %s\n", options.screenshot.c_str());
            }
        }
    } else if (!options.screenshot.empty()) {
        std::fprintf(stderr,
                     "pairheap: --screenshot needs a picture: use --offscreen or a window\n");
        status = 2;
    }
    if (!options.report.empty()) {
        report.peakRssMB = RunReport::PeakRssMB();
        if (!demo) {
            report.savedLevel = PlayerData::CurLevel().Value();
            if (!UserInfo::PlainMode())
                report.account =
                    RunReport::Account{UserInfo::UserId(), UserInfo::N1,       UserInfo::CurLevel,
                                       UserInfo::Usd,      UserInfo::Strength, UserInfo::Coins()};
        }
        if (auto written = report.Write(options.report); !written) {
            std::fprintf(stderr, "pairheap: %s\n", written.Error().c_str());
            status = 1;
        } else {
            std::printf("pairheap: report written to %s\n", options.report.c_str());
        }
    }
    if (status == 0 && runner && !runner->Done()) status = 3;
    std::fflush(stdout);
    ph::Engine::Reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    ph::Result<AppOptions> parsed = AppOptions::Parse(args);
    if (!parsed) {
        std::fprintf(stderr, "pairheap: %s\n", parsed.Error().c_str());
        return 2;
    }
    const AppOptions& options = *parsed;
    if (options.help) {
        std::fputs(AppOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("pairheap %s\n", PAIRHEAP_VERSION);
        return 0;
    }
    try {
        GameSceneSetup::RegisterComponents();
        if (!options.settings.empty()) {
            ph::Result<ph::Settings> settings = ph::Settings::Load(options.settings);
            if (!settings) {
                std::fprintf(stderr, "pairheap: %s\n", settings.Error().c_str());
                return 2;
            }
            ph::Settings::SetCurrent(std::move(settings).Value());
        }
        if (!options.window.empty()) {
            WindowPreviewOptions preview;
            preview.window = options.window;
            if (!options.lang.empty()) preview.locale = options.lang;
            preview.screenshot = options.screenshot;
            if (options.frames) preview.frames = static_cast<int>(*options.frames);
            if (options.size) {
                preview.width = options.size->width;
                preview.height = options.size->height;
            }
            return RunWindowPreview(preview);
        }
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pairheap: %s\n", e.what());
        return 1;
    }
}
