// The bridge with the desktop host behind it, driven by real frames: the
// attribution report arrives, a rewarded video pays out once and is logged,
// the return from the advert shows no interstitial, and a video that fails
// or is skipped pays nothing.

#include <fstream>
#include <nlohmann/json.hpp>

#include "hosts/desktop/DesktopHost.h"
#include "tests/game/host/HostFixture.h"

namespace {

// Plays adverts and events through the desktop host, with time moving only as tests run frames.
// Start makes the host with short delays, sets it as the default platform, ties its pause signal
// to AdHelper and then installs the bridge. From there the host loads, shows and closes adverts by
// itself and sends the callbacks, while the events it receives go to a file that the tests read
// back. The waits in the tests are chosen around the delays set in Start, so the two must be
// changed together.
class DesktopPlayTest : public HostFixture {
protected:
    void Start(const char* ads) {
        ph::DesktopHostSettings s;
        s.ads = ads;
        s.adLoadSeconds = 0.5;
        s.adSeconds = 3;
        s.attributionSeconds = 1;
        s.userType = 0;
        desktop = std::make_unique<DesktopHost>(s, folder / "analytics.jsonl");
        // The platform must be in place before InstallHostBridge, as the bridge is expected to be
        // inited as soon as Start returns.
        ph::Host::SetDefaultPlatform(desktop.get());
        // As the app wires it: the return from an advert is a return to the foreground.
        desktop->SetPauseListener([](bool paused) {
            if (!paused) AdHelper::OnApplicationResume();
        });
        InstallHostBridge();
    }
    void TearDown() override {
        // The base class clears the pointers that ph::Host holds to this host, so it has to run
        // first; destroying the host earlier would leave them dangling. A relaunch before Start
        // finds a null pointer here, which reset() accepts.
        HostFixture::TearDown();
        desktop.reset();
    }
    static void Seconds(double s) {
        // The fixed step is 1/60 s, so this is 60 frames to a second. Adding 0.5 rounds to the
        // nearest frame, so a product just under a whole number doesn't lose one: 1.1 s gives 66
        // frames.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) ph::Engine::Frame();
    }
    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(desktop->AnalyticsFile());
        // Each line must be a JSON document of its own; parse throws on a broken or blank one.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    int EventCount(const char* name) const {
        int n = 0;
        // The comparison adds 1 or 0. The record is const, where [] doesn't create a missing key,
        // so every record needs a "name".
        for (const nlohmann::json& e : Analytics()) n += e["name"] == name;
        return n;
    }

    std::unique_ptr<DesktopHost> desktop;
};

TEST_F(DesktopPlayTest, AVideoPaysOutOnceAndTheReturnShowsNoInterstitial) {
    Start("ready");
    EXPECT_TRUE(CrossPlatform::CrossAndroid::inited);
    EXPECT_FALSE(AnalysisController::Received);
    // 1.1 s passes both the load at 0.5 s and the attribution report at 1 s. The reported type 0
    // differs from the start value 1, so it can't be mistaken for it.
    Seconds(1.1);
    EXPECT_TRUE(AnalysisController::Received);
    EXPECT_EQ(AnalysisController::UserType, 0);
    ASSERT_TRUE(AdController::IsRewardedAdReady());

    int rewards = 0;
    AdController::ShowRewardedAd([&] { ++rewards; }, VideoReason::timeOut);
    Seconds(1);
    EXPECT_TRUE(desktop->AdShowing());
    EXPECT_EQ(rewards, 0) << "no reward while it plays";
    // With the second already run this makes 3.5 s, past the end of the 3 s video.
    Seconds(2.5);
    EXPECT_FALSE(desktop->AdShowing());
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    EXPECT_FALSE(AdController::caseAdPauseApp) << "the return cleared it";
    Seconds(1);
    EXPECT_FALSE(desktop->AdShowing()) << "no resume interstitial right after a video";

    const std::vector<nlohmann::json> events = Analytics();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "ad_video");
    EXPECT_EQ(events[0]["parameters"]["placement"], "time_out");
    EXPECT_EQ(EventCount("ad_inter"), 0);

    AdHelper::OnApplicationResume();
    Seconds(0.1);
    EXPECT_TRUE(desktop->AdShowing()) << "the next return does offer one";
    // Together with the 0.1 s above this is 3.2 s, enough for the interstitial to run to its end.
    Seconds(3.1);
    EXPECT_EQ(EventCount("ad_inter"), 1);
}

TEST_F(DesktopPlayTest, AVideoThatFailsOrIsSkippedPaysNothing) {
    for (const char* ads : {"failToShow", "skipped"}) {
        SCOPED_TRACE(ads);
        // Each mode gets a new folder, so its event count starts from an empty file.
        TearDown();
        SetUp();
        Start(ads);
        Seconds(0.6);
        ASSERT_TRUE(AdController::IsRewardedAdReady());
        int rewards = 0;
        AdController::ShowRewardedAd([&] { ++rewards; }, VideoReason::boxOut);
        Seconds(4);
        EXPECT_EQ(rewards, 0);
        EXPECT_FALSE(AdController::IsRewardedAdPlaying());
        // The event follows the display and not the request: a skipped video was shown and is
        // logged, one that failed to show is not.
        EXPECT_EQ(EventCount("ad_video"), std::string(ads) == "skipped" ? 1 : 0);
    }
}

TEST_F(DesktopPlayTest, LevelEventsReachTheAnalyticsFile) {
    Start("ready");
    AnalysisController::TraceEvent("Level_07", "");
    AnalysisController::TraceEvent("levelfail_03", EventParameters{{"failed_count", 2}});
    // No frame runs between the events and this read, so the host has to write them to the file at
    // once.
    const std::vector<nlohmann::json> events = Analytics();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "Level_07");
    // An empty parameter text becomes null in the file, while a JSON text becomes an object.
    EXPECT_TRUE(events[0]["parameters"].is_null());
    EXPECT_EQ(events[1]["parameters"]["failed_count"], 2);
}

}  // namespace
