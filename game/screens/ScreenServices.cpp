/*
 * Supplies the default entries through which screens reach account data, server calls, the
 * strength icon and the store. Current builds one shared table on first use and installs a frame
 * system whose Reset restores the defaults.
 */
#include "game/screens/ScreenServices.h"

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "game/core/FlowServices.h"
#include "game/core/GameEntry.h"
#include "game/net/FlyStengthIcon.h"
#include "game/net/NetManager.h"
#include "game/net/UserInfo.h"
#include "game/util/Dbg.h"

namespace {

ScreenServices StandIns() {
    ScreenServices s;
    // The account entries read UserInfo at each call, so a screen gets the present value and not
    // one saved when the table was built.
    s.N1 = [] { return UserInfo::N1; };
    s.ServerLevel = [] { return UserInfo::CurLevel; };
    s.PassReward = [] { return UserInfo::passRewardInfo; };
    s.Strength = [] { return UserInfo::Strength; };
    s.DailyADStrength = [] { return UserInfo::DailyADStrength; };
    s.Usd = [] { return std::int64_t{UserInfo::Usd}; };
    // The server's calls, or (a run without a server) success at once.
    s.CostStrength = [](std::function<void()> success, std::function<void()> error) {
        if (!UserInfo::PlainMode())
            return NetManager::Instance()->CostStrength(std::move(success), std::move(error));
        if (success) success();
    };
    s.WatchVideoAddStrength = [](std::function<void()> success, std::function<void()> error) {
        if (!UserInfo::PlainMode())
            return NetManager::Instance()->WatchVideoAddStrength(std::move(success),
                                                                 std::move(error));
        if (success) success();
    };
    s.FlyStrengthIcon = [](std::function<void()> arrived, ph::Node* target) {
        // Tested at each call, since the icon may come or go after the table is built. Without it
        // the arrival callback still runs, so a flow waiting for it goes on.
        if (FlyStengthIcon::Instance)
            return FlyStengthIcon::Instance->Fly(std::move(arrived), target);
        if (arrived) arrived();
    };
    s.ResetStrengthIcon = [] {
        if (FlyStengthIcon::Instance) FlyStengthIcon::Instance->ResetPos();
    };
    s.OpenUrl = [](const std::string& address) {
        // A failure is logged here and also returned as false.
        auto opened = ph::App::OpenUrl(address);
        if (!opened) Dbg::LogError("cannot open " + address + ": " + opened.Error());
        return static_cast<bool>(opened);
    };
    s.StoreUrl = [] { return GameEntry::BuildInfo.AndroidAppUrl; };
    return s;
}

// Puts the stand-ins back on Engine::Reset, so no test inherits another's.
class ScreenServicesReset final : public ph::FrameSystem {
public:
    // Nothing to do per frame; the system is installed for its Reset alone.
    void Step(ph::FramePhase) override {}
    void Reset() override { ScreenServices::Reset(); }
};

}  // namespace

ScreenServices& ScreenServices::Current() {
    static ScreenServices current = StandIns();
    static ScreenServicesReset resetter;
    ph::Engine::Install(resetter);
    return current;
}

// Assigns into the existing table, so references obtained earlier from Current stay valid and see
// the defaults.
void ScreenServices::Reset() {
    Current() = StandIns();
}
