// The game executable. For now it runs the game scene headless; the window,
// the level start and the autoplay join as the game grows.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "apps/pairheap/AppOptions.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"

#ifndef PAIRHEAP_VERSION
#define PAIRHEAP_VERSION "0.0.0"
#endif

namespace {

// Component types that prefabs may name. Registered once, before any prefab
// is instantiated (a self-registering static would be dropped by the linker).
void RegisterComponents() {
    ph::Animator::RegisterComponent();
}

int RunHeadless(const AppOptions& options) {
    ph::Engine::Reset();
    ph::Engine::SetFixedFrameStep(1.0 / 60);
    const long frames = options.frames.value_or(600);
    for (long i = 0; i < frames; ++i) ph::Engine::Frame();
    const float gameSeconds = ph::Time::TimeSinceStart();
    ph::Engine::Reset();
    std::printf("pairheap: ran %ld frames headless (%.2f s of game time)\n", frames,
                static_cast<double>(gameSeconds));
    return 0;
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
        RegisterComponents();
        if (!options.settings.empty()) {
            ph::Result<ph::Settings> settings = ph::Settings::Load(options.settings);
            if (!settings) {
                std::fprintf(stderr, "pairheap: %s\n", settings.Error().c_str());
                return 2;
            }
            ph::Settings::SetCurrent(std::move(settings).Value());
        }
        if (!options.headless) {
            std::fprintf(stderr,
                         "pairheap: this build has no game window yet; run with --headless\n");
            return 2;
        }
        return RunHeadless(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pairheap: %s\n", e.what());
        return 1;
    }
}
