// UIIBaseWindow: the window as the window manager sees it. UIBaseWindow is
// its one implementation; the manager's lists hold windows through this.
#pragma once

#include <optional>
#include <string>

#include "game/ui/UITypes.h"
#include "game/ui/WindowParameter.h"

// The enumeration names are also the names of the members that report them,
// so inside window classes the types are written with "::" (::WindowType).
class UIIBaseWindow {
public:
    virtual ~UIIBaseWindow() = default;

    // The window's name: its node's name, which registration makes its class name.
    virtual const std::string& WindowName() const = 0;
    virtual ::WindowType WindowType() const = 0;
    virtual ::DisplayType DisplayType() const = 0;
    virtual ::LucencyType LucencyType() const = 0;
    virtual ::DisplayState DisplayState() const = 0;
    virtual void SetDisplayState(::DisplayState state) = 0;
    // Whether the back action may close it.
    virtual bool CanBackHide() const = 0;
    // Whether opening it raises the touch mask.
    virtual bool EnableShowTouchMask() const = 0;
    virtual ::ExistType ExistType() const = 0;
    // Outstanding shows of a Multi window.
    virtual int ExistCount() const = 0;
    virtual void SetExistCount(int count) = 0;

    // Opens the window with an optional parameter and hide action, playing
    // the animator trigger `showTrigger` when the window has it.
    virtual void Show(std::optional<WindowParameter> windowParameter, WindowHideAction hideAction,
                      const std::string& showTrigger) = 0;
    virtual void ShowComplete() = 0;
    // The back action: Hide().
    virtual void Back() = 0;
    // Hide("hide", false).
    virtual void Hide() = 0;
    // Closes the window, running the stored hide action first when
    // `invokeHideAction`, playing `hideTrigger` when the window has it.
    virtual void Hide(const std::string& hideTrigger, bool invokeHideAction) = 0;
    virtual void HideComplete() = 0;
    virtual void Freeze() = 0;
    virtual void UnFreeze() = 0;
    // Told when any window has opened (itself included) or finished hiding.
    virtual void OnWindowShow(UIIBaseWindow* basewindow) = 0;
    virtual void OnWindowHide(UIIBaseWindow* basewindow) = 0;
    virtual void ReceiveOtherWindowHide(const WindowParameter* windowParameter) = 0;
};
