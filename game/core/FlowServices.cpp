#include "game/core/FlowServices.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "game/net/UserInfo.h"
#include "game/util/Dbg.h"

std::int32_t& UserInfoStandIn::N1 = UserInfo::N1;
std::int32_t& UserInfoStandIn::Level = UserInfo::CurLevel;

namespace {

FlowServices StandIns() {
    FlowServices s;
    s.InitHost = [] {};
    s.NotchHeight = [] { return 0; };
    s.Vibrate = [](std::int64_t) {};
    s.GetUnixTime = [](const FlowServices::TimeAnswer& answer) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        if (answer)
            answer(200,
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
    };
    s.PassMission = [](std::int32_t, const std::function<void()>& success,
                       const std::function<void()>&) {
        if (success) success();
    };
    s.TraceEvent = [](const std::string& name, const std::string& json) {
        Dbg::LogFormat("event {0} {1}", name, json);
    };
    s.OnApplicationResume = [] {};
    return s;
}

// Puts the stand-ins back on Engine::Reset, so no test inherits another's.
class FlowServicesReset final : public ph::FrameSystem {
public:
    void Step(ph::FramePhase) override {}
    void Reset() override { FlowServices::Reset(); }
};

}  // namespace

FlowServices& FlowServices::Current() {
    static FlowServices current = StandIns();
    static FlowServicesReset resetter;
    ph::Engine::Install(resetter);
    return current;
}

void FlowServices::Reset() {
    Current() = StandIns();
}
