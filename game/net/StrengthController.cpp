#include "game/net/StrengthController.h"

#include <chrono>

#include "engine/core/Time.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "game/net/UserInfo.h"

void StrengthController::Update() {
    if (!updateCurTime) return;
    // Whole milliseconds move the date; the fraction is carried to the next frame.
    curTimeCarry_ += static_cast<double>(ph::Time::UnscaledDeltaTime()) * 1000.0;
    const auto ms = static_cast<std::int64_t>(curTimeCarry_);
    curTimeCarry_ -= static_cast<double>(ms);
    const std::int64_t now = UserInfo::CurTime.MillisecondsSince1970() + ms;
    UserInfo::CurTime = DateTime::FromTimePoint(
        std::chrono::system_clock::time_point(std::chrono::milliseconds(now)), false);
}

void StrengthController::CheckAddStrength() {
    if (UserInfo::Strength >= UserInfo::MaxStrength) return;
    if (addStrengthCo) ph::Routines::Stop(*addStrengthCo);
    addStrengthCo.reset();
    // The routine runs up to its first wait inside Start, and may end there
    // and call this again: only the newest start that is still running is kept.
    const unsigned mine = ++starts_;
    const ph::RoutineHandle handle = ph::Routines::Start(*this, AddStrength());
    if (starts_ == mine && ph::Routines::IsRunning(handle)) addStrengthCo = handle;
}

ph::Routine StrengthController::AddStrength() {
    while (UserInfo::LeftRecoverStrengthMilliseconds > 0) {
        co_await ph::EndOfFrame();
        UserInfo::LeftRecoverStrengthMilliseconds -=
            static_cast<double>(ph::Time::UnscaledDeltaTime()) * 1000.0;
    }
    if (UserInfo::Strength < UserInfo::MaxStrength) {
        // A refill period of no time (an answer without "Milliseconds_")
        // fills every point at once: here, not by one nested start per
        // point, which a wide gap to the maximum would overflow the stack with.
        if (UserInfo::RecoverStrengthMilliseconds <= 0)
            UserInfo::Strength = UserInfo::MaxStrength;
        else
            UserInfo::Strength += 1;
        UserInfo::LeftRecoverStrengthMilliseconds =
            static_cast<double>(UserInfo::RecoverStrengthMilliseconds);
    }
    addStrengthCo.reset();
    CheckAddStrength();
}
