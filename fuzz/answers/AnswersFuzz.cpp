// The game's handling of every server answer: the first byte picks one of
// NetManager's calls, the second the outcome of the exchange (mostly status
// 200, sometimes 500 or no answer at all, and whether the level report is for
// the level its pending reward pays at), the rest is the answer's body. The
// call runs through the real request task, frames and answer handling; only
// the transport is canned (CannedHttpClient.cpp). Whatever the body, nothing
// may crash or let an error escape the frame; a failed exchange changes no
// account value and sets the error window's retry; the success callback runs
// at most once.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "fuzz/answers/CannedHttpClient.h"
#include "game/data/PersistedStore.h"
#include "game/net/HttpUtils.h"
#include "game/net/NetManager.h"
#include "game/net/UserInfo.h"
#include "game/screens/NetErrorWindow.h"
#include "game/util/Dbg.h"

namespace {

// A key for this target only; the game's key comes from its settings.
constexpr const char* FuzzServerKey =
    "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

enum Op : std::uint8_t {
    Regist,
    Login,
    CostStrength,
    WatchVideo,
    PassMission,
    WithDraw,
    Wheel,
    QueryStrength,
    Interstitial,
    ServerTime,
    NativeAdUnit,
    OpCount
};

bool Windowed(Op op) {
    return op != QueryStrength && op != Interstitial && op != ServerTime && op != NativeAdUnit;
}

// The account values a failed exchange must leave alone.
struct Snapshot {
    std::int32_t usd, strength, level, gcount, daily, n1, wheelId, rewardId;
    double left;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    return {UserInfo::Usd,
            UserInfo::Strength,
            UserInfo::CurLevel,
            UserInfo::GCount,
            UserInfo::DailyADStrength,
            UserInfo::N1,
            UserInfo::wheelRewardInfo.Id,
            UserInfo::passRewardInfo.Id,
            UserInfo::LeftRecoverStrengthMilliseconds};
}

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void FreshLaunch() {
    ph::Engine::Reset();
    ph::Engine::SetFixedFrameStep(1.0 / 60);
    UserInfo::ResetRunTime();
    UserInfo::CurLevel = 4;
    UserInfo::Usd = 1500;
    UserInfo::Strength = 3;
    UserInfo::GCount = 2;
    UserInfo::passRewardInfo = {9, 4, 2, 700, 1, false, 4};
    UserInfo::wheelRewardInfo = {5, 2, 4, 2, 1, 3};
    NetErrorWindow::OnConfirm = nullptr;
    CannedAnswers::Clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Dbg::DebugLevel = DEBUGLEVEL::NOLOG;
    char pattern[] = "/tmp/ph-fuzz-answers-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    Folder() = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    // Settings of this run only, never read from a file.
    ph::Settings s;
    s.userDir = Folder().string();
    s.gameServerUrl = "https://game.invalid";
    s.timeServerUrl = "https://time.invalid";
    s.serverKey = FuzzServerKey;
    s.packageId = "com.pairheap.fuzz";
    ph::Settings::SetCurrent(s);
    HttpUtils::SetKey(FuzzServerKey);
    auto store = ph::KeyValueStore::Open(Folder() / "prefs.db");
    if (!store) std::abort();
    PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*store)));
    UserInfo::UseCredentialFolder(Folder() / "credentials");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto op = static_cast<Op>(data[0] % OpCount);
    const int outcome = data[1] & 7;
    const long status = outcome <= 5 ? 200 : outcome == 6 ? 500 : 0;
    const bool paysNow = (data[1] & 8) != 0;
    const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);

    FreshLaunch();
    NetManager* net = NetManager::Instance();
    const Snapshot before = Take();
    int successes = 0;
    int failures = 0;
    auto ok = [&successes] { ++successes; };
    auto failed = [&failures] { ++failures; };
    switch (op) {
        case Regist:
            net->Regist(ok, failed);
            break;
        case Login:
            net->Login(ok, failed);
            break;
        case CostStrength:
            net->CostStrength(ok, failed);
            break;
        case WatchVideo:
            net->WatchVideoAddStrength(ok, failed);
            break;
        case PassMission:
            net->PassMission(ok, failed, paysNow ? UserInfo::passRewardInfo.This : 11);
            break;
        case WithDraw:
            net->WithDraw(ok, failed, "acct", "me@host.io", "", std::string());
            break;
        case Wheel:
            net->ClaimWheelReward(ok, failed);
            break;
        case QueryStrength:
            net->QueryStrength();
            break;
        case Interstitial:
            net->InterstitialCompleted();
            break;
        case ServerTime:
            net->GetServerTime([&](int, const std::string&) { ++successes; });
            break;
        case NativeAdUnit:
            net->RequestNativeAdUnit(
                [&](const std::string& text) {
                    if (text != body) __builtin_trap();
                    ++successes;
                },
                failed, "ad-1", "slot-1");
            break;
        case OpCount:
            break;
    }
    CannedAnswers::Set(status, body);
    for (int frame = 0; frame < 3; ++frame) {
        ph::HttpClient::Poll();
        ph::Engine::Frame();
    }

    if (successes > 1) __builtin_trap();
    if (status != 200) {
        if (successes != 0 && op != ServerTime) __builtin_trap();
        if (!(Take() == before)) __builtin_trap();
        if (Windowed(op) && !NetErrorWindow::OnConfirm) __builtin_trap();
    } else if (Windowed(op) && NetErrorWindow::OnConfirm) {
        __builtin_trap();  // the error window is for failed exchanges only
    }
    // The error callbacks belong to the error window; nothing calls them here.
    if (failures != 0 && op != NativeAdUnit) __builtin_trap();
    return 0;
}
