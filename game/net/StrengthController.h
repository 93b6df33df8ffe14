// StrengthController: refills strength by time between server answers, one
// point each refill period up to the maximum, counting down the milliseconds
// the server sent; and advances the server's date (`UserInfo.CurTime`) with
// the real time that passes. Both run on unscaled time, so they keep going
// while the game clock is stopped. A single-instance component.
#pragma once

#include <optional>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/util/SingletonComponent.h"

class StrengthController : public SingletonComponent<StrengthController> {
public:
    static constexpr const char* ClassName = "StrengthController";

    // The running refill routine, or none; at most one runs.
    std::optional<ph::RoutineHandle> addStrengthCo;
    // Advance UserInfo.CurTime each frame; set at the first sign-in.
    bool updateCurTime = false;

    // Below the maximum: restarts the refill routine. At or above it: does
    // nothing (a running countdown is left running).
    void CheckAddStrength();

protected:
    void Update() override;

private:
    ph::Routine AddStrength();

    unsigned starts_ = 0;
    double curTimeCarry_ = 0;
};
