// CrossAndroid and PlatformController: every call reaches its host method
// with its arguments and log line, the ready condition, the one lookup, the
// vibration switch, the kept locale and the sign-in token.

#include <functional>

#include "tests/game/host/HostFixture.h"

using CrossPlatform::CrossAndroid;

namespace {

// Checks the bridge by the exact text of each host call and the log line beside it, then the rules
// of the classes built on top of it. One table of calls serves two tests: with a host, each row
// must make exactly one call; without an activity, the rows that are not yes-or-no queries must
// make none. The bridge keeps its state in static fields, so a test that needs several launches
// runs TearDown and SetUp again inside its loop. Host replies are played in through Callback,
// which needs the bridge object to exist in the scene.
struct CallCase {
    const char* name;
    // The rows for yes-or-no queries carry their own EXPECT_TRUE, so they pass only while the host
    // answers true.
    std::function<void()> call;
    const char* hostCall;  // as RecordingHost::Describe writes it
    const char* logLine;   // "" when the call logs nothing
};

const std::vector<CallCase>& Calls() {
    // The table is built on first use and shared by the tests. Its lambdas capture nothing, so no
    // row can hold on to a fixture that is gone.
    static const std::vector<CallCase> cases = {
        {"ready", [] { CrossAndroid::SendMobileQorvaIsReady(); }, "qorvaIsReady()",
         "SendMobileQorvaIsReady"},
        {"vibrate",
         [] {
             // The two numbers travel as one pair of 64-bit values, written [5,40], and the last
             // argument as a 32-bit integer, written -1i. A changed argument type would change the
             // text and fail the row.
             CrossAndroid::StartVibrator({5, 40}, -1);
         },
         "startVibrator([5,40],-1i)", "StartVibrator"},
        {"locale", [] { (void)CrossAndroid::GetLanguageAndCountry(); },
         "getLanguageAndCountry():text", ""},
        {"event", [] { CrossAndroid::LogEvent("game_start", R"({"a":1})"); },
         R"(logEvent("game_start","{"a":1}"))", R"(LogEvent:game_start jsonStr is {"a":1})"},
        {"user", [] { CrossAndroid::SetUserIdentifier("u-17"); }, R"(setUserIdentifier("u-17"))",
         "AdManager: SetUserIdentifier"},
        {"banner", [] { CrossAndroid::ShowBannerAd(); }, "showBannerAd()", "AdManager: ShowBanner"},
        {"interReady", [] { EXPECT_TRUE(CrossAndroid::IsInterstitialAdReady()); },
         "isInterstitialAdReady():bool", "AdManager: IsInterstitialAdReady"},
        {"inter", [] { CrossAndroid::ShowInterstitialAd(); }, "showInterstitialAd()",
         "AdManager: ShowInterstitialAd"},
        {"videoReady", [] { EXPECT_TRUE(CrossAndroid::IsRewardedAdReady()); },
         "isRewardedAdReady():bool", "AdManager: IsRewardedAdReady"},
        {"video", [] { CrossAndroid::ShowRewardedAd(); }, "showRewardedAd()",
         "AdManager: ShowRewardedAd"},
        {"nativeInit", [] { CrossAndroid::InitNativeAd("cfg"); }, R"(initNativeAd("cfg"))", ""},
        {"nativeReady", [] { EXPECT_TRUE(CrossAndroid::IsNativeAdReady()); },
         "isNativeAdReady():bool", "AdManager: IsNativeAdReady"},
        {"nativeShow", [] { CrossAndroid::ShowNativeAd("{}"); }, R"(showNativeAd("{}"))", ""},
        {"nativePlaying", [] { EXPECT_TRUE(CrossAndroid::IsNativeAdPlaying()); },
         "isNativeAdPlaying():bool", "AdManager: IsNativeAdPlaying"},
        {"nativeHide", [] { CrossAndroid::HideNativeAd(); }, "hideNativeAd()", ""},
        {"isLogin", [] { EXPECT_TRUE(CrossAndroid::IsLogin()); }, "isLogin():bool", ""},
        {"login", [] { CrossAndroid::GameLogin(); }, "gameLogin()", ""},
    };
    return cases;
}

class BridgeTest : public HostFixture {};

TEST_F(BridgeTest, EveryCallReachesItsHostMethodWithItsLogLine) {
    UseRecordingHost();
    for (const CallCase& c : Calls()) {
        // Both lists are emptied before each row. The comparison with a one-element list then
        // demands exactly one call, and a log line can't be left over from the row before.
        host.calls.clear();
        lines.clear();
        c.call();
        EXPECT_EQ(host.calls, std::vector<std::string>{c.hostCall}) << c.name;
        // An empty logLine skips the check. It doesn't prove that the call logged nothing.
        if (*c.logLine) {
            EXPECT_TRUE(Logged(c.logLine)) << c.name << ": " << c.logLine;
        }
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(host.lookups, 1) << "the host is looked up once";
}

TEST_F(BridgeTest, WithoutAHostActivityEveryCallDoesNothingAndQueriesGiveFalse) {
    for (const bool platform : {false, true}) {
        SCOPED_TRACE(platform ? "a host without activity" : "no host at all");
        // The test's own SetUp has already run, so each round closes it and launches afresh. The
        // recording host is a member and is not remade, so its settings and its call list carry
        // over.
        TearDown();
        SetUp();
        // This matters only in the second round, where the lookup succeeds but hands back a null
        // activity. In the first round there is no platform to ask.
        host.hasActivity = false;
        if (platform) UseRecordingHost();
        EXPECT_FALSE(CrossAndroid::IsInterstitialAdReady());
        EXPECT_FALSE(CrossAndroid::IsRewardedAdReady());
        EXPECT_FALSE(CrossAndroid::IsNativeAdReady());
        EXPECT_FALSE(CrossAndroid::IsNativeAdPlaying());
        EXPECT_FALSE(CrossAndroid::IsLogin());
        // Rows marked ":bool" are left out because they expect true and would fail here; the same
        // queries were checked for false above. The locale query is still made and its result
        // dropped.
        for (const CallCase& c : Calls())
            if (std::string(c.hostCall).find(":bool") == std::string::npos) c.call();
        EXPECT_TRUE(host.calls.empty());
        EXPECT_FALSE(CrossAndroid::inited);
        EXPECT_TRUE(errors.empty()) << "a missing activity is not an error";

        AdController::ShowRewardedAd([] { FAIL() << "no reward without a video"; },
                                     VideoReason::timeOut);
        EXPECT_FALSE(AdController::isRewardAdPlaying);
        // The event is logged on the game's side even though it can't be sent.
        AnalysisController::TraceEvent("game_start", "");
        EXPECT_TRUE(host.calls.empty());
        EXPECT_TRUE(Logged("eventName is: game_start,jsonStr is: ")) << "only the debug log";
    }
}

TEST_F(BridgeTest, AWrongHostClassIsLoggedOnceAndNeverRetried) {
    // An unknown class makes the lookup fail, which is an error. A known class with a null
    // activity is not.
    host.knowsClass = false;
    UseRecordingHost();
    CrossAndroid::SendMobileQorvaIsReady();
    CrossAndroid::ShowRewardedAd();
    EXPECT_FALSE(CrossAndroid::inited);
    // Two calls are made but only one lookup. As inited stays false throughout, that field alone
    // can't be what stops the second try.
    EXPECT_EQ(host.lookups, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("CrossPlatform.CrossAndroid:Init error! qorvaActivityName was wrong"),
              std::string::npos);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(BridgeTest, TheBridgeObjectIsMadeOnceInTheScene) {
    UseRecordingHost();
    CrossAndroid* first = CrossAndroid::Instance();
    EXPECT_EQ(CrossAndroid::Instance(), first);
    // Callback sends to this same name, so renaming the node would cut off all host callbacks.
    ph::Node* node = ph::Engine::GetScene().Find("CrossAndroidObject");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetComponent<CrossAndroid>(), first);
}

TEST_F(BridgeTest, VibrationFollowsThePersistedSwitch) {
    UseRecordingHost();
    EXPECT_TRUE(PlatformController::IsVibrator()) << "on for a fresh install";
    PlatformController::Vibrator(0, 30, -1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"startVibrator([0,30],-1i)"});
    // The last pair sent stays readable in this field.
    EXPECT_EQ(PlatformController::pattern, (ph::HostLongPair{0, 30}));

    host.calls.clear();
    PlatformController::SetIsVibrator(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PersistedStore::Current().GetInt("IsVibrator", -1), 0);
    PlatformController::Vibrator(0, 30, -1);
    EXPECT_TRUE(host.calls.empty()) << "switched off: no host call at all";

    // The store is written directly, because SetIsVibrator takes only a bool and can't produce a
    // 2.
    ASSERT_TRUE(PersistedStore::Current().SetInt("IsVibrator", 2));
    EXPECT_FALSE(PlatformController::IsVibrator()) << "only exactly 1 is on";
    PlatformController::SetIsVibrator(true);
    EXPECT_EQ(PersistedStore::Current().GetInt("IsVibrator", -1), 1);
}

TEST_F(BridgeTest, TheLocaleIsAskedOnceAndSplitIntoCodes) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    // The language is the part before the first underscore and the country the part after it, both
    // in upper case. "zh_CN_#Hans" gives ZH and CN with the third part dropped; "ko" has no
    // underscore and gives an empty country.
    for (const Case& c : {Case{"en_US", "EN", "US"}, Case{"zh_CN_#Hans", "ZH", "CN"},
                          Case{"pt_br", "PT", "BR"}, Case{"ko", "KO", ""}}) {
        // The locale is kept for the whole launch, so without a fresh one the second row would
        // still read the first row's answer.
        TearDown();
        SetUp();
        UseRecordingHost();
        // The host outlives the relaunch, so its earlier calls must go before they are counted
        // below.
        host.calls.clear();
        host.locale = c.locale;
        EXPECT_EQ(PlatformController::Language(), c.language) << c.locale;
        EXPECT_EQ(PlatformController::Country(), c.country) << c.locale;
        host.locale = "fr_FR";
        EXPECT_EQ(PlatformController::Language(), c.language) << "kept";
        // Language, Country and Language again make three reads, and one host call serves them
        // all.
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "getLanguageAndCountry():text"),
                  1)
            << c.locale;
    }
}

TEST_F(BridgeTest, TheSignInTokenIsJoinedFromItsTwoParts) {
    UseRecordingHost();
    int successes = 0, failures = 0;
    PlatformController::GameLogin([&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(host.calls.back(), "gameLogin()");
    // The first part is only stored. The second is appended to it and reports the success.
    Callback("LoginSuccess1", "first-");
    EXPECT_EQ(successes, 0);
    Callback("LoginSuccess2", "second");
    EXPECT_EQ(CrossAndroid::Instance()->idToken, "first-second");
    EXPECT_EQ(successes, 1);
    // The whole line is compared here, not just its end as Logged does, so this message must be
    // logged without a time head.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GoogleLoginManager: LoginSuccess"),
              lines.end());

    // No new GameLogin is made, so the second success shows that the listeners stay in place after
    // the first. The failure that follows leaves the success count at 2.
    Callback("LoginSuccess1", "new");
    Callback("LoginSuccess2", "token");
    EXPECT_EQ(CrossAndroid::Instance()->idToken, "newtoken") << "a new first part starts over";
    Callback("LoginFail");
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 2);
}

TEST_F(BridgeTest, TheAttributionReportIsKeptAndABadOneIsRefused) {
    UseRecordingHost();
    // Asking for the instance puts the bridge object into the scene, where the callbacks below are
    // delivered.
    CrossAndroid::Instance();
    EXPECT_FALSE(AnalysisController::Received);
    // The user type is 1 before any report, so only Received tells this start value from a
    // reported 1.
    EXPECT_EQ(AnalysisController::UserType, 1);
    Callback("OnAppsFlyerReturnStatus", "abc");
    EXPECT_FALSE(AnalysisController::Received);
    EXPECT_EQ(errors.size(), 1u);
    Callback("OnAppsFlyerReturnStatus", "3");
    EXPECT_TRUE(AnalysisController::Received);
    EXPECT_EQ(AnalysisController::UserType, 3);
    EXPECT_TRUE(Logged("OnAppsFlyerReturnStatus:3"));
    // Zero is a valid report and must not be taken for a missing one.
    Callback("OnAppsFlyerReturnStatus", "0");
    EXPECT_EQ(AnalysisController::UserType, 0) << "a later report overwrites";
}

TEST_F(BridgeTest, ResetPutsTheBridgeBackToLaunch) {
    UseRecordingHost();
    host.locale = "ja_JP";
    EXPECT_EQ(PlatformController::Language(), "JA");
    AnalysisController::OnAppsFlyerReturnStatus(4);
    AdController::caseAdPauseApp = true;
    // Each piece of state was given a value other than its launch value above. These are statics
    // that would otherwise pass from one test to the next in the same process.
    ph::Engine::Reset();
    EXPECT_EQ(CrossAndroid::instance, nullptr);
    EXPECT_FALSE(CrossAndroid::inited);
    EXPECT_TRUE(PlatformController::LanguageAndCountry.empty());
    EXPECT_FALSE(AnalysisController::Received);
    EXPECT_FALSE(AdController::caseAdPauseApp);
}

}  // namespace
