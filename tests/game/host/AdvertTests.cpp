// AdController, AdHelper, NativeAdDisplayConfig and the analytics events:
// what a displayed advert reports, when the resume interstitial is skipped,
// the placements' conditions and the native advert's rectangle.

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/PlayerData.h"
#include "tests/game/host/HostFixture.h"

namespace {

// Drives the advert and analytics code against the recording host: a test calls a game-side
// method, plays the host's reply back as a named callback, then compares the host's call list with
// exact texts. SetUp installs the host first and then asks for the bridge instance, since
// callbacks are addressed to that object in the scene. The list of calls grows through a whole
// test, so the counts taken from it are running totals. State such as the playing flags and
// caseAdPauseApp lives in static fields of AdController and is read there directly.
class AdvertTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        UseRecordingHost();
        CrossPlatform::CrossAndroid::Instance();
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test. Advert calls made in between are left out and don't disturb a comparison of
        // events.
        for (const std::string& c : host.calls)
            if (c.rfind("logEvent(", 0) == 0) out.push_back(c);
        return out;
    }
    int Shown(const char* method) const {
        // The whole recorded text is compared, so `method` must carry its parentheses:
        // "showRewardedAd()" counts, "showRewardedAd" would give 0.
        return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), method));
    }
};

TEST_F(AdvertTest, AnInterstitialWithoutPlacementSendsTheEmptyText) {
    // No placement is given here, so the event's parameter text is empty, not an empty JSON
    // object.
    AdController::ShowInterstitialAd();
    Callback("OnInterstitialAdDisplay");
    AdController::ShowInterstitialAd("game_start");
    Callback("OnInterstitialAdDisplay");
    // The inner quotes stand bare because RecordingHost::Describe puts quotes around a text
    // without escaping what is inside it.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{R"(logEvent("ad_inter",""))",
                                        R"(logEvent("ad_inter","{"placement":"game_start"}"))"}));
    // Displaying an advert sets this flag, and it stays set here because no resume has come to use
    // it up.
    EXPECT_TRUE(AdController::caseAdPauseApp);
}

TEST_F(AdvertTest, ARewardedVideoPaysOutOnTheRewardCallback) {
    int rewards = 0, changes = 0;
    AdController::OnRewardAdStateChanged.AddListener([&] { ++changes; });
    AdController::ShowRewardedAd([&] { ++rewards; }, VideoReason::multiStar);
    EXPECT_TRUE(AdController::IsRewardedAdPlaying());
    EXPECT_EQ(Shown("showRewardedAd()"), 1);
    Callback("OnRewardedAdDisplay");
    Callback("OnRewardedAdComplete");
    // Neither the display nor the completion pays. The reward waits for OnUserRewarded, so a host
    // that reports a finished video without that callback gives nothing.
    EXPECT_EQ(rewards, 0);
    Callback("OnUserRewarded");
    EXPECT_EQ(rewards, 1);
    Callback("OnRewardedAdHidden", "TRUE");
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    // The whole run from request to close has raised the state event once by now.
    EXPECT_EQ(changes, 1);
    Callback("OnRewardedAdLoadState", "True");
    Callback("OnRewardedAdLoadState", "false");
    // The two load reports add one notification between them, taking the total from 1 to 2. The
    // check pins the total, not which of the two raised it.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Events(),
              std::vector<std::string>{R"(logEvent("ad_video","{"placement":"multi_star"}"))"});
}

TEST_F(AdvertTest, NoVideoReadyMeansNothingHappens) {
    // This one field answers every yes-or-no query, so both kinds of advert count as not ready.
    // The completions call FAIL(), so running one without an advert would fail the test.
    host.answer = false;
    AdController::ShowRewardedAd([] { FAIL(); }, VideoReason::timeOut);
    AdController::ShowInterstitialAd([] { FAIL(); }, "game_restart");
    EXPECT_FALSE(AdController::isRewardAdPlaying);
    EXPECT_FALSE(AdController::isInterstitialAdPlaying);
    // Counts can't be negative, so a sum of 0 means that neither advert was requested.
    EXPECT_EQ(Shown("showRewardedAd()") + Shown("showInterstitialAd()"), 0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(AdvertTest, TheResumeInterstitialIsSkippedOnceAfterAnAdvert) {
    AdController::ShowRewardedAd(nullptr, VideoReason::videoShop);
    Callback("OnRewardedAdDisplay");
    Callback("OnRewardedAdHidden", "true");
    // The first resume after the advert belongs to the advert itself: it clears caseAdPauseApp and
    // asks for nothing. The second finds the flag clear and asks for an interstitial, so the count
    // goes 0, 0, 1.
    AdHelper::OnApplicationResume();
    EXPECT_EQ(Shown("showInterstitialAd()"), 0);
    EXPECT_FALSE(AdController::caseAdPauseApp);
    AdHelper::OnApplicationResume();
    EXPECT_EQ(Shown("showInterstitialAd()"), 1);
    EXPECT_EQ(AdController::watchInterstitialReason, "app_resume");
}

TEST_F(AdvertTest, EachMomentAsksForItsPlacement) {
    struct Case {
        void (*moment)();
        const char* placement;
    };
    // No display callback is sent inside the loop, so caseAdPauseApp stays clear and the
    // app_resume row can expect an advert. Nothing closes the earlier interstitials either, and
    // each new request must still reach the host.
    for (const Case& c : {Case{&AdHelper::OnRestartGame, "game_restart"},
                          Case{&AdHelper::OnCloseSettingWindow, "close_setting"},
                          Case{&AdHelper::OnRemove60Group, "remove_60"},
                          Case{&AdHelper::OnApplicationResume, "app_resume"}}) {
        // The calls of earlier rows remain in the list, so each row measures its own increase of
        // one.
        const int before = Shown("showInterstitialAd()");
        c.moment();
        EXPECT_EQ(Shown("showInterstitialAd()"), before + 1) << c.placement;
        EXPECT_EQ(AdController::watchInterstitialReason, c.placement);
    }
}

TEST_F(AdvertTest, TheStartInterstitialWaitsForLevelThree) {
    // Levels 2 and 3 are the two sides of the limit: the first must ask for nothing, the second
    // for one interstitial.
    PlayerData::CurLevel().SetValue(2);
    AdHelper::OnStartGame();
    EXPECT_EQ(Shown("showInterstitialAd()"), 0);
    PlayerData::CurLevel().SetValue(3);
    AdHelper::OnStartGame();
    EXPECT_EQ(Shown("showInterstitialAd()"), 1);
    EXPECT_EQ(AdController::watchInterstitialReason, "game_start");
}

TEST_F(AdvertTest, TheInterstitialCompletionRunsWhenItCloses) {
    int closed = 0;
    AdController::ShowInterstitialAd([&] { ++closed; }, "remove_60");
    // The playing flag is already up on the request, before the host reports that anything is
    // displayed.
    EXPECT_TRUE(AdController::IsInterstitialAdPlaying());
    Callback("OnInterstitialAdDisplay");
    EXPECT_EQ(closed, 0);
    // The completion is held from the request until this callback, which also lowers the playing
    // flag.
    Callback("OnInterstitialAdHidden");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdController::IsInterstitialAdPlaying());
}

TEST_F(AdvertTest, TheBannerReportsItsFirstLoadOnce) {
    int first = 0, natives = 0;
    AdController::OnBannerFirstLoaded.AddListener([&] { ++first; });
    AdController::OnNativeAdLoadedEvent.AddListener([&] { ++natives; });
    // A failed load must not use up the first-load event. Over the reports false, true, true the
    // event count goes 0, 1, 1.
    Callback("OnBannerAdLoadState", "false");
    EXPECT_FALSE(AdController::IsBannerAdReady());
    Callback("OnBannerAdLoadState", "true");
    Callback("OnBannerAdLoadState", "true");
    EXPECT_TRUE(AdController::IsBannerAdReady());
    EXPECT_EQ(first, 1);
    Callback("OnNativeAdLoaded");
    EXPECT_EQ(natives, 1);
}

TEST_F(AdvertTest, EventParametersKeepTheirOrderAndTypes) {
    AnalysisController::TraceEvent("levelfail_03", EventParameters{{"failed_count", 2}});
    // "z" comes before "a" to show that the keys are written in the given order and not sorted. A
    // container that sorts its keys would break this line. Numbers stay unquoted, texts get
    // quotes.
    AnalysisController::TraceEvent("mixed", EventParameters{{"z", "last?"}, {"a", -5}});
    EXPECT_EQ(Events(),
              (std::vector<std::string>{R"(logEvent("levelfail_03","{"failed_count":2}"))",
                                        R"(logEvent("mixed","{"z":"last?","a":-5}"))"}));
    EXPECT_TRUE(Logged(R"(eventName is: levelfail_03,jsonStr is: {"failed_count":2})"));
    // No parameters still make a valid JSON object, unlike the plain empty text sent for an event
    // without any.
    EXPECT_EQ(AnalysisController::ToJson({}), "{}");
}

TEST_F(AdvertTest, ANativeAdvertCentredOnTheScreenSitsAtTheOrigin) {
    ph::Screen::SetSize(1080, 1920);
    ph::Node* root = ph::Engine::GetScene().CreateNode("Canvas");
    root->AddComponent<ph::Canvas>();
    ph::RectTransform* rect = ph::RectTransform::Create("NativeAd", root);
    // Both anchors sit at the middle of the parent, so the anchored position is the offset from
    // the screen's centre. That is also the origin the advert's x and y are counted from.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({600, 300});
    ph::Engine::Frame();

    const NativeAdDisplayConfig centred(*rect, nullptr, {1080, 1920}, {1, 1});
    EXPECT_EQ(centred.x, 0);
    EXPECT_EQ(centred.y, 0);
    EXPECT_EQ(centred.width, 600);
    EXPECT_EQ(centred.height, 300);
    EXPECT_EQ(centred.adViewType, 1);
    EXPECT_EQ(centred.ToString(), "x is: 0,y is: 0,width is: 600,height is: 300");

    // The fraction is cut off, so -100.6 becomes -100, where rounding or flooring would give -101.
    // The y value 50 keeps its sign, so no axis is flipped on the way.
    rect->SetAnchoredPosition({-100.6f, 50});
    ph::Engine::Frame();
    const NativeAdDisplayConfig moved(*rect, nullptr, {1080, 1920}, {1, 1});
    EXPECT_EQ(moved.x, -100) << "truncated toward zero";
    EXPECT_EQ(moved.y, 50);
    EXPECT_EQ(moved.ToJson(), R"({"x":-100,"y":50,"width":600,"height":300,"adViewType":1})");
    // The JSON goes to the host as one text argument and must arrive unchanged, with the keys in
    // this order.
    AdController::ShowNativeAd(moved.ToJson());
    EXPECT_EQ(host.calls.back(),
              R"(showNativeAd("{"x":-100,"y":50,"width":600,"height":300,"adViewType":1}"))");
}

}  // namespace
