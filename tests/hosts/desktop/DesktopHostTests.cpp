// The desktop host activity as the game meets it: callbacks in a mobile
// network's order for every advert setting, the overlay and its close
// button, the game's clock and sounds held meanwhile, analytics lines,
// attribution, locale, sign-in and the method signatures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/host/host.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "hosts/desktop/DesktopHost.h"

namespace {

// Stands where the game's bridge stands and notes every callback.
class CallbackLog : public ph::HostReceiver {
public:
    std::vector<std::string> seen;
    CallbackLog() {
        // The name is captured by value; it points to a string literal, which outlives the loop
        // and the handlers.
        for (const char* name :
             {"OnAppsFlyerReturnStatus", "OnBannerAdLoadState", "OnInterstitialAdLoadState",
              "OnRewardedAdLoadState", "OnInterstitialAdDisplay", "OnInterstitialAdHidden",
              "OnRewardedAdDisplay", "OnRewardedAdComplete", "OnRewardedAdHidden", "OnUserRewarded",
              "OnNativeAdLoaded", "LoginSuccess1", "LoginSuccess2", "LoginFail"})
            RegisterMethod(name, [this, name](std::string_view arg) {
                // The argument is a view, so it is copied into the entry. Without an argument the
                // entry ends in empty brackets, as in "OnUserRewarded()".
                seen.push_back(std::string(name) + "(" + std::string(arg) + ")");
            });
    }
};

using Strings = std::vector<std::string>;

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        ph::Screen::SetSize(1080, 1920);
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() /
                 ("pairheap-desktop-host-" + std::to_string(seed()) + std::to_string(seed()));
        // Short times keep the tests to few frames: at 60 frames a second a load takes 30 and an
        // advert 120.
        settings.adLoadSeconds = 0.5;
        settings.adLateSeconds = 4;
        settings.adSeconds = 2;
        settings.attributionSeconds = 1;
        settings.userType = 7;
    }
    // The platform is detached before the host is freed. The log belongs to the scene and is not
    // deleted here. One test calls TearDown and SetUp in its middle, so the pair has to be
    // repeatable.
    void TearDown() override {
        ph::Host::SetDefaultPlatform(nullptr);
        ph::Engine::Reset();
        host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Makes the host with the settings as they are and the game's receiver.
    void Start() {
        // Tests change the settings before they call Start, since the host is built from them
        // here.
        host = std::make_unique<DesktopHost>(settings, folder / "analytics.jsonl");
        ph::Host::SetDefaultPlatform(host.get());
        log =
            ph::Engine::GetScene().CreateNode(DesktopHost::GameObject)->AddComponent<CallbackLog>();
        // The receiver has to be in the scene under the expected name by now, because this call
        // makes the host start its loads and callbacks.
        ASSERT_TRUE(host->Call("qorvaIsReady", {}));
    }
    static void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame: 0.6 s becomes 36.5, cut to 36. A product that
        // falls just under a whole number would otherwise lose a frame.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) ph::Engine::Frame();
    }
    // Value needs a successful call, so this is meant for methods that exist and return a bool.
    bool Ready(const char* method) { return host->CallBool(method, {}).Value(); }
    // The callbacks since the last look.
    Strings Take() {
        Strings out = std::move(log->seen);
        // A moved-from vector is left in an unspecified state, so it is cleared to make sure the
        // next look starts empty.
        log->seen.clear();
        return out;
    }
    void ClickClose() {
        ph::Button* close = host->Overlay().CloseButton();
        ASSERT_NE(close, nullptr);
        auto* rect = close->GetNode()->GetComponent<ph::RectTransform>();
        // Input events are in screen pixels, so the button's position is converted first. Press
        // and release get a frame each, so the click takes two frames.
        const ph::Vec2 at = ph::RectTransformUtility::WorldToScreenPoint(*rect);
        ph::Input::Queue(ph::InputEvent::MouseDown(at));
        ph::Engine::Frame();
        ph::Input::Queue(ph::InputEvent::MouseUp(at));
        ph::Engine::Frame();
    }

    ph::DesktopHostSettings settings;
    std::filesystem::path folder;
    std::unique_ptr<DesktopHost> host;
    // Null until Start has run; the scene owns the component.
    CallbackLog* log = nullptr;
};

struct AdCase {
    const char* ads;
    bool rewarded;
    Strings afterShow;  // from the show to the next load, in order
};

// GoogleTest finds this by argument type and prints the case readably in failures, instead of as
// raw bytes.
void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.ads << (c.rewarded ? " rewarded" : " interstitial");
}

class AdOrderTest : public DesktopHostTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdOrderTest, CallbacksComeInTheNetworkOrder) {
    const AdCase& c = GetParam();
    settings.ads = c.ads;
    // The test runs for about 3.3 s, so the attribution callback cannot slip into the exact list
    // compared below.
    settings.attributionSeconds = 100;  // out of the way
    Start();
    Seconds(0.6);
    const char* kind = c.rewarded ? "Rewarded" : "Interstitial";
    EXPECT_TRUE(Ready(c.rewarded ? "isRewardedAdReady" : "isInterstitialAdReady"));
    // Both kinds of advert load at the start, so the one wanted is searched for. Taking the log
    // here also leaves it empty for the comparison after the show.
    Strings loads = Take();
    EXPECT_NE(std::find(loads.begin(), loads.end(), std::string("On") + kind + "AdLoadState(true)"),
              loads.end());

    ASSERT_TRUE(host->Call(c.rewarded ? "showRewardedAd" : "showInterstitialAd", {}));
    // 2 + 0.5 + 0.2 = 2.7 s covers the whole advert and the load that follows it, so the list ends
    // with the next load state.
    Seconds(settings.adSeconds + settings.adLoadSeconds + 0.2);
    EXPECT_EQ(Take(), c.afterShow);
    EXPECT_FALSE(host->AdShowing());
}

// The argument of OnRewardedAdHidden tells whether a reward was earned, and the reward itself
// comes before it. A skipped video still reports its display, while one that fails to show goes
// straight to hidden.
INSTANTIATE_TEST_SUITE_P(
    EverySetting, AdOrderTest,
    ::testing::Values(
        AdCase{"ready",
               true,
               {"OnRewardedAdDisplay()", "OnRewardedAdComplete()", "OnUserRewarded()",
                "OnRewardedAdHidden(true)", "OnRewardedAdLoadState(true)"}},
        AdCase{"ready",
               false,
               {"OnInterstitialAdDisplay()", "OnInterstitialAdHidden()",
                "OnInterstitialAdLoadState(true)"}},
        AdCase{
            "skipped",
            true,
            {"OnRewardedAdDisplay()", "OnRewardedAdHidden(false)", "OnRewardedAdLoadState(true)"}},
        AdCase{"failToShow", true, {"OnRewardedAdHidden(false)", "OnRewardedAdLoadState(true)"}},
        AdCase{
            "failToShow", false, {"OnInterstitialAdHidden()", "OnInterstitialAdLoadState(true)"}}),
    [](const ::testing::TestParamInfo<AdCase>& p) {
        // Test names must be unique and made of letters and digits, so setting and kind are
        // joined, as in "readyRewarded".
        return std::string(p.param.ads) + (p.param.rewarded ? "Rewarded" : "Interstitial");
    });

TEST_F(DesktopHostTest, UnavailableAdvertsNeverLoadAndLateOnesLoadLate) {
    settings.ads = "unavailable";
    Start();
    // Ten seconds are longer than both the normal and the late load time, so an advert that was
    // going to load would have done so.
    Seconds(10);
    EXPECT_FALSE(Ready("isRewardedAdReady"));
    EXPECT_FALSE(Ready("isInterstitialAdReady"));
    // The call itself succeeds with no advert loaded, but it produces no callback; the attribution
    // is the one entry in the log.
    ASSERT_TRUE(host->Call("showRewardedAd", {}));
    Seconds(1);
    EXPECT_EQ(Take(), (Strings{"OnAppsFlyerReturnStatus(7)"}));

    // The second half needs a fresh engine and host, because the setting has to be in place before
    // Start.
    TearDown();
    SetUp();
    settings.ads = "late";
    Start();
    // This stops at 1 s, when a normal load would be done. The next wait brings it to 5 s, past
    // the late load.
    Seconds(settings.adLoadSeconds + 0.5);
    EXPECT_FALSE(Ready("isRewardedAdReady"));
    Seconds(settings.adLateSeconds);
    EXPECT_TRUE(Ready("isRewardedAdReady"));
}

TEST_F(DesktopHostTest, TheCloseButtonEndsAVideoWithoutReward) {
    Start();
    Seconds(0.6);
    Take();
    ASSERT_TRUE(host->Call("showRewardedAd", {}));
    ph::Engine::Frame();
    ASSERT_TRUE(host->AdShowing());
    // The countdown starts from adSeconds, which is 2.
    EXPECT_EQ(host->Overlay().CountdownText(), "2");
    // The click takes two frames, far less than the two seconds of the video, so it is the button
    // and not the countdown that ends it.
    ClickClose();
    ph::Engine::Frame();
    EXPECT_FALSE(host->AdShowing());
    EXPECT_EQ(Take(), (Strings{"OnRewardedAdDisplay()", "OnRewardedAdHidden(false)"}));
}

TEST_F(DesktopHostTest, TheGameIsHeldWhileAnAdvertCoversIt) {
    Start();
    // A silent device lets the sources play without sound hardware.
    ph::AudioDevice::Open({.deviceName = {}, .silent = true});
    ph::PcmData tone;
    tone.sampleRate = 8000;
    // 8000 samples at 8000 a second make a one-second clip, shorter than the test, so the music
    // has to loop to be still playing at the end.
    tone.samples.assign(8000, 1000);
    auto clip = std::make_shared<ph::AudioClip>("tone", std::move(tone));
    auto* music = ph::Engine::GetScene().CreateNode("Music")->AddComponent<ph::AudioSource>();
    music->SetClip(clip);
    music->SetLoop(true);
    music->Play();
    auto* quiet = ph::Engine::GetScene().CreateNode("Quiet")->AddComponent<ph::AudioSource>();
    // This source has a clip but is not started, so resuming must not simply play every source it
    // finds.
    quiet->SetClip(clip);
    std::vector<bool> pauses;
    host->SetPauseListener([&](bool paused) { pauses.push_back(paused); });
    Seconds(0.6);
    ph::Time::SetTimeScale(1);
    ASSERT_TRUE(host->Call("showInterstitialAd", {}));
    ph::Engine::Frame();
    ASSERT_TRUE(host->AdShowing());
    EXPECT_EQ(ph::Time::TimeScale(), 0);
    EXPECT_FALSE(music->IsPlaying()) << "the music holds while the advert plays";
    const float gameTime = ph::Time::TimeSinceStart();
    // The game changes its mind meanwhile: that is what it gets back.
    ph::Time::SetTimeScale(0.5f);
    // The host sets the scale back to 0 and keeps 0.5 for later. One frame runs at the game's
    // value first, adding 1/60 * 0.5, about 0.008 s of game time.
    Seconds(1);
    EXPECT_EQ(ph::Time::TimeScale(), 0);
    EXPECT_FLOAT_EQ(ph::Time::TimeSinceStart(), gameTime + 1.0f / 60 * 0.5f)
        << "only the frame before the host held the clock again counts";
    // With the second before it this makes 2.2 s, past the two-second advert. Game time stands
    // still meanwhile, so the advert has to be timed on another clock.
    Seconds(1.2);
    EXPECT_FALSE(host->AdShowing());
    EXPECT_EQ(ph::Time::TimeScale(), 0.5f);
    EXPECT_TRUE(music->IsPlaying()) << "and goes on afterwards";
    EXPECT_FALSE(quiet->IsPlaying()) << "a source that was not playing stays quiet";
    // Holding the clock a second time must not tell the listener again: one pause and one resume
    // for the whole advert.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(DesktopHostTest, AnalyticsEventsAreAppendedAsJsonLines) {
    Start();
    ASSERT_TRUE(host->Call("logEvent",
                           std::vector<ph::HostValue>{std::string("ad_video"),
                                                      std::string(R"({"placement":"time_out"})")}));
    ASSERT_TRUE(
        host->Call("logEvent", std::vector<ph::HostValue>{std::string("Level_07"), std::string()}));
    ASSERT_TRUE(host->Call(
        "logEvent", std::vector<ph::HostValue>{std::string("odd"), std::string("not json")}));
    // The file is read while the host is still alive, so the events have to be written out by the
    // time logEvent returns.
    std::ifstream in(host->AnalyticsFile());
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "ad_video");
    EXPECT_EQ(lines[0]["parameters"]["placement"], "time_out");
    EXPECT_TRUE(lines[0]["time"].is_string());
    EXPECT_EQ(lines[1]["name"], "Level_07");
    // Empty parameters become null, and text that is not JSON is kept as a plain string, so an odd
    // event still gives a line that parses.
    EXPECT_TRUE(lines[1]["parameters"].is_null());
    EXPECT_EQ(lines[2]["parameters"], "not json");
}

TEST_F(DesktopHostTest, AttributionLocaleAndSignIn) {
    settings.locale = "zh_CN_#Hans";
    Start();
    // 0.9 s is just short of the one-second attribution time and the next wait passes it. Entries
    // are counted because advert loads share the log.
    Seconds(0.9);
    Strings early = Take();
    EXPECT_EQ(std::count(early.begin(), early.end(), "OnAppsFlyerReturnStatus(7)"), 0);
    Seconds(0.2);
    Strings later = Take();
    EXPECT_EQ(std::count(later.begin(), later.end(), "OnAppsFlyerReturnStatus(7)"), 1);
    Seconds(5);
    Strings rest = Take();
    EXPECT_EQ(std::count(rest.begin(), rest.end(), "OnAppsFlyerReturnStatus(7)"), 0) << "once";

    EXPECT_EQ(host->CallText("getLanguageAndCountry", {}).Value(), "zh_CN_#Hans");

    EXPECT_FALSE(Ready("isLogin"));
    ASSERT_TRUE(host->Call("gameLogin", {}));
    ph::Engine::Frame();
    Strings login = Take();
    ASSERT_EQ(login.size(), 2u);
    // rfind with position 0 looks at the start alone, so this means "begins with".
    EXPECT_EQ(login[0].rfind("LoginSuccess1(", 0), 0u);
    EXPECT_EQ(login[1].rfind("LoginSuccess2(", 0), 0u);
    // The name and brackets take 15 characters, so a size over 20 means an argument of at least
    // six.
    EXPECT_GT(login[0].size(), 20u);
    EXPECT_TRUE(Ready("isLogin"));
}

TEST_F(DesktopHostTest, LocaleFromLang) {
    Start();
    const char* before = std::getenv("LANG");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string kept = before ? before : "";
    // The encoding after the dot and the modifier after the @ are dropped, and "C" or an empty
    // value falls back to en_US. The host was started before the loop, so it has to read LANG at
    // the time of the call.
    for (const auto& [lang, locale] : std::vector<std::pair<const char*, const char*>>{
             {"pt_BR.UTF-8", "pt_BR"}, {"ja_JP.UTF-8@x", "ja_JP"}, {"C", "en_US"}, {"", "en_US"}}) {
        setenv("LANG", lang, 1);
        EXPECT_EQ(host->CallText("getLanguageAndCountry", {}).Value(), locale) << lang;
    }
    // The environment is shared by the whole process, so it is put back, with an unset variable
    // kept apart from an empty one.
    if (before)
        setenv("LANG", kept.c_str(), 1);
    else
        unsetenv("LANG");
}

TEST_F(DesktopHostTest, BannerAndNativeAdvertsAnswerWithLoadStates) {
    Start();
    // 1.2 s lets the first loads and the attribution pass, and Take then drops them, so the exact
    // list below holds the banner and native answers alone.
    Seconds(1.2);
    Take();
    ASSERT_TRUE(host->Call("showBannerAd", {}));
    ASSERT_TRUE(host->Call("initNativeAd", std::vector<ph::HostValue>{std::string("{}")}));
    EXPECT_FALSE(Ready("isNativeAdReady"));
    Seconds(0.6);
    EXPECT_EQ(Take(), (Strings{"OnBannerAdLoadState(true)", "OnNativeAdLoaded()"}));
    EXPECT_TRUE(Ready("isNativeAdReady"));
    ASSERT_TRUE(host->Call("showNativeAd", std::vector<ph::HostValue>{std::string("{\"x\":0}")}));
    EXPECT_TRUE(Ready("isNativeAdPlaying"));
    ASSERT_TRUE(host->Call("hideNativeAd", {}));
    EXPECT_FALSE(Ready("isNativeAdPlaying"));
}

TEST_F(DesktopHostTest, CallsMustMatchAMethodsSignature) {
    Start();
    EXPECT_TRUE(host->Call("startVibrator",
                           std::vector<ph::HostValue>{ph::HostLongPair{0, 30}, std::int32_t{-1}}));
    EXPECT_FALSE(host->Call("startVibrator", std::vector<ph::HostValue>{std::int64_t{30}}));
    // The method exists, but it returns nothing, so asking it for a bool fails: the return type is
    // part of the match, as the argument types are.
    EXPECT_FALSE(host->CallBool("qorvaIsReady", {}));
    EXPECT_FALSE(host->Call("noSuchMethod", {}));
    // Class and field names both have to match; one right name is not enough.
    EXPECT_FALSE(host->GetStaticObject("sdk.Other", "activity"));
    EXPECT_FALSE(host->GetStaticObject("sdk.SdkActivity", "other"));
}

}  // namespace
