// DevStart: a developer's start button. Until the home window has its own
// start flow, it hooks the home window's "btnStart" to
// GameController::GameStart, so a person can start a level from the home
// state with the mouse. It hooks the button once, as soon as the home
// window has been made.
#pragma once

#include "game/util/OptimizedComponent.h"

namespace ph {
class Button;
}

class DevStart : public OptimizedComponent {
public:
    // True once the button has been hooked.
    bool Hooked() const { return hooked != nullptr; }

protected:
    void Update() override;

private:
    ph::Button* hooked = nullptr;
};
