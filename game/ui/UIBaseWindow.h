// UIBaseWindow: the base of every window. It holds the window's display
// state and runs the show, hide, freeze and unfreeze transitions; each plays
// a named trigger of the window's animator when it has one, and completes
// once the state that trigger started has played its length. The window
// manager registers windows and calls these; game code shows and hides
// windows by name through UIManager.
//
// Writing a window:
//
//   class ShopWindow : public UIBaseWindow {
//   public:
//       static constexpr const char* Name = "ShopWindow";
//       const char* WindowClassName() const override { return Name; }
//       ::WindowType WindowType() const override { return ::WindowType::Popup; }
//       void Init(AnimatorUpdateMode mode) override {
//           UIBaseWindow::Init(mode);
//           btnClose = FindPart<ph::Button>("btnClose");   // parts bound once
//       }
//       void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
//                 const std::string& showTrigger) override {
//           UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
//           ... read windowShowParameter ...
//       }
//   };
//
// and register the class with the component registry under its Name
// (RegisterWindowClass<ShopWindow>()), so the window prefab can carry it.
// A class that overrides one Hide overload writes `using UIBaseWindow::Hide;`
// to keep the other visible.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/routine/Routine.h"
#include "game/ui/RotateConfig.h"
#include "game/ui/UIIBaseWindow.h"
#include "game/util/OptimizedComponent.h"

class UIBaseWindow : public OptimizedComponent, public UIIBaseWindow {
public:
    // The default triggers of the show and hide animations.
    static constexpr const char* ShowTrigger = "show";
    static constexpr const char* HideTrigger = "hide";
    static constexpr const char* FreezeTrigger = "freeze";
    static constexpr const char* UnfreezeTrigger = "unfreeze";

    ~UIBaseWindow() override;

    // --- fields ---------------------------------------------------------------
    // The parameter of the last show; none when it came without one.
    std::optional<WindowParameter> windowShowParameter;
    // The callback of the last show; run at most once, by a hide that asks.
    WindowHideAction windowHideAction;
    // What windowHideAction is given; nothing sets it, so it receives null.
    std::optional<WindowParameter> windowHideParameter;
    // Tilt settings (UpdateRoate).
    ::RotateConfig RotateConfig;

    // --- what the class is ------------------------------------------------------
    // The class's Name ("MainWindow"); registration gives the node this name.
    virtual const char* WindowClassName() const { return "UIBaseWindow"; }

    // --- UIIBaseWindow, with the base settings ---------------------------------------
    const std::string& WindowName() const final { return CachedNode()->Name(); }
    ::WindowType WindowType() const override { return ::WindowType::Normal; }
    ::DisplayType DisplayType() const override { return ::DisplayType::Cover; }
    ::LucencyType LucencyType() const override { return ::LucencyType::Impenetrable; }
    ::DisplayState DisplayState() const override { return displayState_; }
    void SetDisplayState(::DisplayState state) override { displayState_ = state; }
    bool CanBackHide() const override { return true; }
    bool EnableShowTouchMask() const override { return false; }
    ::ExistType ExistType() const override { return ::ExistType::Single; }
    int ExistCount() const final { return existCount_; }
    void SetExistCount(int count) final { existCount_ = count; }

    // Registration: the animator (if any) takes `animatorUpdate`, the node is
    // renamed to WindowClassName() and switched off. Overrides call this
    // first, then bind their parts.
    virtual void Init(AnimatorUpdateMode animatorUpdate);

    void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    void ShowComplete() override;
    void Back() override { Hide(); }
    void Hide() override { Hide(HideTrigger, false); }
    void Hide(const std::string& hideTrigger, bool invokeHideAction) override;
    void HideComplete() override;
    // Only from Show or Showing: the window ends switched off in state Hide
    // but stays among the open windows.
    void Freeze() final;
    void UnFreeze() final;
    // Called as the window is switched on by a show or an unfreeze.
    virtual void RefreshDisplay() {}
    void OnWindowShow(UIIBaseWindow* basewindow) override { (void)basewindow; }
    void OnWindowHide(UIIBaseWindow* basewindow) override { (void)basewindow; }
    void ReceiveOtherWindowHide(const WindowParameter* windowParameter) override {
        (void)windowParameter;
    }

    // --- not overridable --------------------------------------------------------
    void HideWithAction() { Hide(HideTrigger, true); }
    void HideWithAction(const std::string& hideTrigger) { Hide(hideTrigger, true); }
    // True while the state is Show or Showing.
    bool IsShow() const {
        return displayState_ == ::DisplayState::Show || displayState_ == ::DisplayState::Showing;
    }
    // Tilts the window with the device's acceleration (nothing calls it).
    void UpdateRoate();

protected:
    // The per-frame step; does nothing here.
    void Update() override {}
    void OnDestroy() override;

    // A part of this window by node name, searched depth first below the
    // window (inactive parts too). A missing part logs an error naming the
    // window and the part, and gives null.
    ph::Node* FindPart(std::string_view partName) const;
    // The first T on the part of that name; null (logged) when the part or
    // its T is missing.
    template <typename T>
    T* FindPart(std::string_view partName) const {
        ph::Node* node = FindPart(partName);
        if (!node) return nullptr;
        T* part = node->GetComponent<T>();
        if (!part) LogMissingPart(partName, true);
        return part;
    }

private:
    // Plays `trigger` when the animator has it and completes after the state
    // it starts has played; otherwise completes at once.
    void PlayTransition(const std::string& trigger, void (UIBaseWindow::*completion)());
    ph::Routine DelayedCompletion(void (UIBaseWindow::*completion)());
    bool HasTrigger(std::string_view trigger) const;
    void LogMissingPart(std::string_view partName, bool missingComponent) const;

    ::DisplayState displayState_ = ::DisplayState::Null;
    int existCount_ = 0;
};

// Registers window class T with the component registry under T::Name, so a
// window prefab can carry it ({"type": "ShopWindow"}).
template <typename T>
void RegisterWindowClass() {
    ph::ComponentRegistry::Register<T>(T::Name);
}
