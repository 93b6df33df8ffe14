/*
 * Holds one table of replaceable functions through which the game flow reaches the host, the
 * servers and analytics. StandIns builds the default table, Current creates it on first use, and
 * the reset system registered there restores it when the engine resets. The entries that depend on
 * plain mode ask for it at each call, so a change of mode needs no new table.
 */
#include "game/core/FlowServices.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "game/host/HostBridge.h"
#include "game/localisation/HostLanguageCodes.h"
#include "game/net/NetManager.h"
#include "game/net/UserInfo.h"
#include "game/util/Dbg.h"

std::int32_t& UserInfoStandIn::N1 = UserInfo::N1;
std::int32_t& UserInfoStandIn::Level = UserInfo::CurLevel;

namespace {

FlowServices StandIns() {
    FlowServices s;
    s.InitHost = [] {
        InstallHostBridge();
        // The texts follow the language the host reports from now on.
        HostLanguageCodes::SetSource([] {
            // Runs when the source is called, not when it is set, so a later change of language is
            // picked up.
            return HostLanguageCodes{PlatformController::Language(), PlatformController::Country()};
        });
    };
    s.NotchHeight = [] { return PlatformController::GetNotchHeight(); };
    s.Vibrate = [](std::int64_t ms) { PlatformController::Vibrator(0, ms, -1); };
    s.GetUnixTime = [](const FlowServices::TimeAnswer& answer) {
        if (!UserInfo::PlainMode()) return NetManager::Instance()->GetServerTime(answer);
        // Plain mode asks no server: the answer runs before this call returns, with the fraction
        // of the second cut off.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        if (answer)
            answer(200,
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
    };
    s.PassMission = [](std::int32_t mission, const std::function<void()>& success,
                       const std::function<void()>& error) {
        // The mission comes first in this entry but last in NetManager's call. In plain mode
        // nothing is sent and `error` is never called.
        if (!UserInfo::PlainMode())
            return NetManager::Instance()->PassMission(success, error, mission);
        if (success) success();
    };
    s.TraceEvent = [](const std::string& name, const std::string& json) {
        AnalysisController::TraceEvent(name, json);
    };
    s.OnApplicationResume = [] { AdHelper::OnApplicationResume(); };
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
    // Assigns into the existing table, so references obtained from Current earlier stay valid and
    // see the defaults again.
    Current() = StandIns();
}
