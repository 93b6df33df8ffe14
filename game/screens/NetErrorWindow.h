// NetErrorWindow: shown when a server call the player waits for failed; its
// button retries the call. A Popup window with lucency Translucence, named
// "NetErrorWindow". Its parts are bound by node name once, at registration.
#pragma once

#include <functional>

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
}  // namespace ph

class NetErrorWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "NetErrorWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    ::LucencyType LucencyType() const override { return ::LucencyType::Translucence; }
    void Init(AnimatorUpdateMode animatorUpdate) override;

    // The retry action, set by the failing call around the time the window
    // is shown; never cleared.
    static inline std::function<void()> OnConfirm;

    // Runs OnConfirm when set, then hides the window (a retry that fails at
    // once opens the window again before this one has closed).
    void OnClickRetry();

    // --- authored parts ---
    ph::Button* btnRetry = nullptr;

protected:
    void Start() override;
};
