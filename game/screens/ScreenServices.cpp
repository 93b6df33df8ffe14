#include "game/screens/ScreenServices.h"

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "game/core/FlowServices.h"
#include "game/core/GameEntry.h"
#include "game/util/Dbg.h"

namespace {

ScreenServices StandIns() {
    ScreenServices s;
    s.N1 = [] { return UserInfoStandIn::N1; };
    s.ServerLevel = [] { return UserInfoStandIn::Level; };
    s.PassReward = [] { return PassRewardInfo{}; };
    s.Strength = [] { return std::int32_t{0}; };
    s.DailyADStrength = [] { return std::int32_t{0}; };
    s.Usd = [] { return std::int64_t{0}; };
    s.CostStrength = [](std::function<void()> success, std::function<void()>) {
        if (success) success();
    };
    s.WatchVideoAddStrength = [](std::function<void()> success, std::function<void()>) {
        if (success) success();
    };
    s.FlyStrengthIcon = [](std::function<void()> arrived, ph::Node*) {
        if (arrived) arrived();
    };
    s.ResetStrengthIcon = [] {};
    s.OpenUrl = [](const std::string& address) {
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

void ScreenServices::Reset() {
    Current() = StandIns();
}
