// FailedWindow: the popup after a lost level: restart it or go home.
// A Popup window with lucency Impenetrable, named "FailedWindow". Its parts are bound by node name
// once, at registration.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class Text;
}  // namespace ph

class LocalizationText;

class FailedWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "FailedWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    // Failures are counted (and reported) for the levels up to this one.
    static constexpr std::int32_t CountedLevels = 20;

    // Binds the parts and wires the two buttons.
    void Init(AnimatorUpdateMode animatorUpdate) override;
    // The failure sound, the level, and the level's failure count with its
    // "levelfail_NN" event.
    void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    // The same level again (no strength is taken).
    void OnClickRestart();
    // Home without stars.
    void OnClickHome();
    // "levelfail_" and the level with at least two digits.
    static std::string LevelFailEventName(std::int32_t level);

    // --- authored parts ---
    ph::Button* btnRestart = nullptr;
    ph::Button* btnHome = nullptr;
    LocalizationText* txtLevel = nullptr;
};
