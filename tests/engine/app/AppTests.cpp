// The app's three modes and its services. The window mode runs on SDL's
// offscreen video driver, so it needs no display either.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/app.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"

namespace ph {
namespace {

// Runs the app headless, offscreen and in a window, and checks what the engine's process-wide
// state shows afterwards. A case that needs an app builds a configuration with Mode, hands it to
// Start, steps it with RunFrame and then reads Screen, Time, Input or the renderer. The fixture
// resets the engine around each case, since that state would otherwise carry over. The URL cases
// need no app: they swap the opener program for a harmless one and look at the result of OpenUrl.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // With a fixed step, time depends on the number of frames run and not on how fast the
        // machine is.
        Engine::SetFixedFrameStep(1.0 / 60);
    }
    // The engine is reset while the app still exists. A case may have released the app already;
    // resetting an empty pointer does nothing.
    void TearDown() override {
        Engine::Reset();
        app.reset();
        // The program is static and outlives the case, so a later case would otherwise launch the
        // replacement.
        UrlOpener::SetProgram("xdg-open");
    }
    // A failed ASSERT returns from this helper only, not from the case that called it. Callers
    // therefore check HasFatalFailure before they touch app, which would still be null.
    void Start(AppConfig config) {
        Result<std::unique_ptr<App>> made = App::Create(std::move(config));
        ASSERT_TRUE(made) << made.Error();
        app = std::move(made).Value();
    }
    std::unique_ptr<App> app;
};

// The default size is 1080 x 1920 divided by five, so it keeps the portrait shape while drawing
// far fewer pixels.
AppConfig Mode(AppMode mode, int width = 216, int height = 384) {
    AppConfig c;
    c.mode = mode;
    c.width = width;
    c.height = height;
    c.msaaSamples = 1;
    c.shadowMapSize = 256;
    return c;
}

TEST_F(AppTest, HeadlessRunsFixedSixtiethsWithoutGl) {
    Start(Mode(AppMode::Headless, 1080, 1920));
    if (HasFatalFailure()) return;
    EXPECT_EQ(app->GetRenderer(), nullptr);
    EXPECT_EQ(Renderer::Current(), nullptr);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    for (int i = 0; i < 60; ++i) app->RunFrame();
    EXPECT_NEAR(Time::TimeSinceStart(), 1.0f, 1e-4f);
    // A reset between games keeps the app's step.
    Engine::Reset();
    // Thirty frames of 1/60 give 0.5. A clock that had not been reset would read 1.5, and a lost
    // step would give some other value.
    for (int i = 0; i < 30; ++i) app->RunFrame();
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5f, 1e-4f);
    EXPECT_FALSE(app->ShouldQuit());
    // Quit is static and finds the running app itself. It only makes ShouldQuit true; whoever runs
    // the frames has to ask.
    App::Quit();
    EXPECT_TRUE(app->ShouldQuit());
}

TEST_F(AppTest, OneAppAtATimeAndNoScreenOfNoSize) {
    Start(Mode(AppMode::Headless));
    if (HasFatalFailure()) return;
    Result<std::unique_ptr<App>> second = App::Create(Mode(AppMode::Headless));
    ASSERT_FALSE(second);
    EXPECT_NE(second.Error().find("running"), std::string::npos) << second.Error();
    // Destroying the app frees the single slot, which the last Create below depends on.
    app.reset();
    EXPECT_EQ(App::Current(), nullptr);
    // A width of zero is refused, and the refusal must leave the slot free, because the next
    // Create has to succeed.
    EXPECT_FALSE(App::Create(Mode(AppMode::Headless, 0, 100)));
    EXPECT_TRUE(App::Create(Mode(AppMode::Headless)));
}

TEST_F(AppTest, OffscreenDrawsIntoAFrameOfTheConfiguredSize) {
    Start(Mode(AppMode::Offscreen));
    if (HasFatalFailure()) return;
    Renderer* r = app->GetRenderer();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Renderer::Current(), r);
    EXPECT_EQ(r->Width(), 216);
    EXPECT_EQ(r->Height(), 384);
    EXPECT_EQ(Screen::Width(), 216);
    const DeviceInfo d = App::Device();
    EXPECT_FALSE(d.graphicsDeviceName.empty());
    EXPECT_EQ(d.screenWidth, 216);
    app->RunFrame();
    Result<Image> frame = r->ReadPixels();
    ASSERT_TRUE(frame) << frame.Error();
    EXPECT_EQ(frame->Width(), 216);

    // Without the app the frame goes on headless.
    app.reset();
    EXPECT_EQ(Renderer::Current(), nullptr);
    // Nothing is asserted about this frame: the case passes if it runs without a renderer.
    Engine::Frame();
}

// The driver variable must be set before Start, because SDL reads it when its video part starts
// up.
TEST_F(AppTest, WindowPumpsSdlEventsIntoInputQuitAndPause) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AppConfig config = Mode(AppMode::Window, 180, 320);
    config.vsync = false;
    Start(config);
    if (HasFatalFailure()) return;
    ASSERT_NE(app->GetRenderer(), nullptr);
    std::vector<bool> pauses;
    // Every call is recorded, so a repeated notification would fail the comparisons below as
    // surely as a missing one.
    app->SetPauseListener([&](bool paused) { pauses.push_back(paused); });
    app->RunFrame();

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&focus), 1);
    // One frame takes both queued events, the press and the loss of focus.
    app->RunFrame();
    EXPECT_TRUE(Input::PointerPressed());
    // SDL counts y down from the top, Input counts up from the bottom, and both use the pixel's
    // centre: x is 10 + 0.5, y is 320 - 20.5 = 299.5.
    EXPECT_NEAR(Input::PointerPosition().x, 10.5f, 1e-3f);
    EXPECT_NEAR(Input::PointerPosition().y, 320 - 20.5f, 1e-3f);
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_TRUE(app->Paused());

    // The struct can be used again because SDL_PushEvent copies the event into its queue.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    ASSERT_EQ(SDL_PushEvent(&focus), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    app->RunFrame();
    // No button-up was pushed, so the pointer is still held after the focus has gone and come
    // back.
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(app->ShouldQuit());
}

TEST_F(AppTest, OpenUrlTakesOnlyWebAndStoreAddresses) {
    // This program succeeds whatever its arguments, so accepted addresses open no browser.
    UrlOpener::SetProgram("true");
    struct Case {
        const char* address;
        bool accepted;
    };
    // The scheme is matched without regard to case, something must follow the slashes, and blanks,
    // line breaks or a leading dash are refused.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.pairheap.game", true},
        {"http://example.com/privacy", true},
        {"market://details?id=com.pairheap.game", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"-https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Result<void> r = App::OpenUrl(c.address);
        EXPECT_EQ(r.Ok(), c.accepted) << c.address << (r ? "" : ": " + r.Error());
    }
    UrlOpener::SetProgram("pairheap-no-such-opener");
    // The address is acceptable here, so the failure can only come from launching, and its message
    // has to name the program.
    Result<void> missing = App::OpenUrl("https://example.com");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("pairheap-no-such-opener"), std::string::npos)
        << missing.Error();
}

TEST_F(AppTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    // A stand-in opener that writes its argument count and first argument.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pairheap-opener-" + std::to_string(::getpid()));
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "opener", out = dir / "seen";
    {
        // The inner block closes the stream before the launch. Otherwise the text might not be
        // written out yet, and Linux refuses to execute a file that is open for writing.
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    UrlOpener::SetProgram(script.string());
    // A shell would expand the two id commands and split the line at the ampersand, semicolon and
    // bar.
    const std::string address = "https://example.com/?q=$(id)&x=`id`;echo|cat";
    ASSERT_TRUE(App::OpenUrl(address));
    std::string seen;
    // The opener runs on its own, so its output is polled for at most 500 x 10 ms, about five
    // seconds.
    for (int i = 0; i < 500 && seen.empty(); ++i) {
        ::usleep(10000);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        seen = text.str();
    }
    UrlOpener::Reap();
    std::filesystem::remove_all(dir);
    // A count of 1 shows the address was not split, and the exact text shows nothing in it was
    // expanded.
    EXPECT_EQ(seen, "1\n" + address);
}

TEST_F(AppTest, NamesVersionIdentifierAndDevice) {
    Settings s;
    s.packageId = "com.pairheap.tests";
    Settings::SetCurrent(s);
    // No app exists yet, so the identifier comes from the settings alone.
    EXPECT_EQ(App::Identifier(), "com.pairheap.tests");
    EXPECT_FALSE(App::Version().empty());

    AppConfig config = Mode(AppMode::Headless);
    config.productName = "Pairheap Test";
    config.companyName = "Small Studio";
    config.version = "1.2.3";
    Start(config);
    if (HasFatalFailure()) return;
    EXPECT_EQ(App::ProductName(), "Pairheap Test");
    EXPECT_EQ(App::CompanyName(), "Small Studio");
    // Once an app runs, the version from its configuration is the one reported.
    EXPECT_EQ(App::Version(), "1.2.3");

    const DeviceInfo d = App::Device();
    EXPECT_NE(d.osName.find("Linux"), std::string::npos) << d.osName;
    EXPECT_EQ(d.deviceType, "Desktop");
    EXPECT_GE(d.processorCount, 1);
    EXPECT_GT(d.systemMemoryMB, 0);
    EXPECT_TRUE(d.graphicsDeviceName.empty()) << "headless has no graphics device";
    EXPECT_GT(DeviceInfo::ProcessMemoryMB(), 0);
}

}  // namespace
}  // namespace ph
