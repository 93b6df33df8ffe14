// GameWindow: the HUD over the 3D scene while a level is played. It shows the
// level number, the clock, the stars earned so far and the star multiplier,
// and has the pause, hint (Remind) and freeze buttons. It owns the level
// clock (counting down each frame and reporting the time-out to the game
// controller) and plays the star effects: stars fly from the result area to
// the star counter for every removed pair, and at the end of a level the
// time left turns into further stars before the level is passed.
//
// A Normal window with lucency Impenetrable, named "GameWindow". Its parts
// are looked up by node name in the authored window once, at registration.
//
// The item manager calls PlayRemoveItemAnimation() (or starts
// PlayRemoveItemAnimationCo() on this window) for each merged pair and
// PlayGameSuccessAnimation() when the last pair is gone; it writes
// adInterval, and items reset unSelectItemSecond whenever they are touched.
//
// Sections: show parameter, tunables, run-time state, operations, parts.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/ui/UIBaseWindow.h"

namespace ph {
class Node;
class Text;
class UiImage;
class Slider;
class Button;
class ParticleSystem;
}  // namespace ph

class LocalizationText;

class GameWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "GameWindow";
    static constexpr const char* ClassName = "GameWindow";

    // --- show parameter ------------------------------------------------------
    // The content of the WindowParameter the controller shows this window with.
    struct ShowInfo {
        // The clock's starting value in seconds.
        float leftTime = 0;
        // True keeps the stars and the multiplier of the running level.
        bool isRevived = false;
    };

    // --- tunables (authored; these are the defaults) ----------------------------
    // Upper bound of the gap between the stars of one pair; also part of the
    // level-1 pass delay.
    float starDelayInterval = 0.3f;
    // Flight time of a star along its curve.
    float starFlyFromResultInterval = 0.4f;
    // Grow time of a time star.
    float starFlyFromTimeInterval = 0.3f;
    // Gap between time stars.
    float countDownInterval = 0.3f;
    // Length of the current multiplier window (set when a window starts).
    float multiInterval = 5;
    // The star multiplier, 1 to 20.
    std::int32_t multiProgress = 1;

    // --- run-time state -------------------------------------------------------------
    // The clock, seconds left.
    float countDownTime = 0;
    // Frozen seconds left.
    float freezeTime = 0;
    // The level has been cleared (the clock stops).
    bool isGameSuccess = false;
    // The frost overlay is fading out.
    bool isUnfreeze = false;
    // The last time star has landed.
    bool isTimeAddStarEnd = false;
    // Pair stars still in flight.
    std::int32_t leftStarCount = 0;
    // The star objects in flight.
    std::list<ph::Node*> startEffects;
    // The running multiplier routine.
    ph::RoutineHandle multiProgressCo;
    // A hold on the multiplier countdown, seconds (set by the item manager
    // while an interstitial advert shows).
    float adInterval = 0;
    // Seconds of running clock since the player last touched an item.
    static inline float unSelectItemSecond = 0;

    // --- the window ---------------------------------------------------------------------
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Normal; }
    ::LucencyType LucencyType() const override { return ::LucencyType::Impenetrable; }
    // Binds the parts and wires the three buttons.
    void Init(AnimatorUpdateMode animatorUpdate) override;
    // Resets the HUD for a level (see ShowInfo), then the base show.
    void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    // Keep GameController::isGameWindowCover while popups open and close.
    void OnWindowShow(UIIBaseWindow* basewindow) override;
    void OnWindowHide(UIIBaseWindow* basewindow) override;

    // --- operations -------------------------------------------------------------------
    // The pause button: "PauseWindow", the freeze sound paused, the world stopped.
    void OnClickPause();
    // The hint button: uses a hint, or opens the shop on it when none is left.
    void OnClickRemind();
    // The freeze button: freezes the clock 10 s more, or opens the shop on it.
    void OnClickFreeze();
    // The stars of one removed pair, as a routine to start on this window.
    ph::Routine PlayRemoveItemAnimationCo();
    // Starts PlayRemoveItemAnimationCo on this window.
    void PlayRemoveItemAnimation();
    // The last pair is gone: UI input off, the clock stops, then the time
    // stars (from level 2) and the pass.
    void PlayGameSuccessAnimation();
    // UI input on, then GameController::PassLevel.
    void PassLevel();
    // PassLevel when the last time star has landed and no pair star flies.
    void CheckPassLevel();
    // The clock text and bar from countDownTime.
    void RefreshTime();
    // The hint and freeze buttons from the player's record.
    void RefreshProps();

protected:
    // The clock, the freeze and the prop display, each frame.
    void Update() override;
    // The tunables above, by their names.
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    // One pair star: grows, flies to the star counter, lands.
    ph::Routine PlayOneRemoveItemAnimationCo(float delayInterval, float pitch);
    // The multiplier: grows by one (at most 20) and restarts its countdown.
    void AddMultiProgress();
    ph::Routine MultiProgressCo();
    // Counts the time left down in 20 s steps, one time star per step.
    ph::Routine TimeAddStarCo();
    ph::Routine PassLevelAfter(float seconds);
    // Once all pair stars have landed (a clear with no time left).
    ph::Routine PassWhenStarsLanded();
    void PlayTimeAddStarAnimation(bool isEnded);
    // A star reached the star counter.
    void OnStarLanded(ph::Node* star);
    ph::Node* MakeStar(ph::Node* under);
    void SetMultiFill(float fill);
    void ClearStars();
    // Time scale 0 and Pausing, as the pause window and the shop need.
    void PauseForWindow();
    // Fades the frost overlay to `alpha` over `seconds`.
    void FadeFrost(float alpha, float seconds);
    // The level number behind the localised "level" text.
    void SetLevelSuffix(const std::string& suffix);
    void WireButton(ph::Button* button, std::function<void()> onClick);

    // --- parts (looked up by name) ------------------------------------------------------
    ph::Button* btnPause = nullptr;
    ph::Button* btnRemind = nullptr;
    ph::Button* btnFreeze = nullptr;
    LocalizationText* txtLevel = nullptr;
    ph::Text* txtStarCount = nullptr;
    ph::Text* txtLeftTime = nullptr;
    ph::Text* txtRemindCount = nullptr;
    ph::Text* txtFreezeCount = nullptr;
    ph::Text* txtMultiProgress = nullptr;
    ph::Slider* sliderLeftTime = nullptr;
    ph::Node* gaRemindUnlockPart = nullptr;
    ph::Node* gaRemindLockPart = nullptr;
    ph::Node* gaFreezeUnlockPart = nullptr;
    ph::Node* gaFreezeLockPart = nullptr;
    ph::Node* gaTime = nullptr;
    ph::Node* gaMulti = nullptr;
    ph::Node* snowEffect = nullptr;
    ph::Node* gaStar = nullptr;
    ph::UiImage* imgFreeze = nullptr;
    ph::UiImage* imgMultiProgress = nullptr;
    ph::Node* trResult = nullptr;
    ph::Node* trStatTarget = nullptr;
    ph::Node* trTime = nullptr;
    ph::Node* trTimeCenter = nullptr;
    std::vector<ph::ParticleSystem*> starParticles;
};
