// UIManager: the one window manager. It registers windows by name, opens and
// closes them on request by name, keeps them in three drawing layers
// (normal, popup, top) and the list of open windows, lets an opening window
// freeze or hide the others, drives the popup mask and the touch mask
// (UIMaskManager), and tells every open window when another opens or closes.
//
// It sits on the root of the UI prefab "UIFramework" (UIConstant::PathUIRoot),
// whose nodes it finds by the names of UIConstant. Windows are made from the
// "windows" asset bundle (AssetBundleManager::windowBundle) the first time
// they are asked for, and stay, hidden, afterwards.
//
//   UIManager::Instance()->ShowWindow(MainWindow::Name);
//   UIManager::Instance()->ShowWindow("ChestOpenWindow", WindowParameter(chestInfo));
//   UIManager::Instance()->ShowWindow("VideoShopWindow", WindowParameter(reward),
//                                     [](const WindowParameter*) { ... });
//   UIManager::Instance()->HideWindow("GameWindow");
//
// Sections: fields, showing and hiding, queries, layout, authoring, hooks.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Math.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UITypes.h"
#include "game/ui/WindowParameter.h"
#include "game/util/SingletonComponent.h"

namespace ph {
class Camera;
class Canvas;
class CanvasScaler;
class InputDispatcher;
class PrefabAsset;
class RectTransform;
}  // namespace ph

class UIManager : public SingletonComponent<UIManager> {
public:
    static constexpr const char* ClassName = "UIManager";

    ~UIManager() override;

    // The registered manager, or null; unlike Instance it never makes one
    // (for code that runs while the scene is torn down).
    static UIManager* InstanceIfAny() { return _instance; }

    // --- fields -------------------------------------------------------------------
    // Every registered window by its name.
    std::map<std::string, UIIBaseWindow*, std::less<>> allWindows;
    // For each window that froze others, the windows it froze.
    std::unordered_map<UIIBaseWindow*, std::vector<UIIBaseWindow*>> frozenWindowDic;
    // The open windows, in the order they were opened.
    std::vector<UIIBaseWindow*> showWindows;
    // Registered windows by type (kept, not read).
    std::vector<UIIBaseWindow*> normalWindows;
    std::vector<UIIBaseWindow*> popupWindows;
    std::vector<UIIBaseWindow*> topWindows;
    // Open popups that the back action may close, in opening order.
    std::vector<UIIBaseWindow*> activeCanBackPopupWindows;
    // Popups shown and not yet fully hidden, in opening order; the last is on top.
    std::vector<UIIBaseWindow*> showedPopupWindows;

    // The authored parts of the UI tree (null where the tree lacks them).
    ph::Camera* uiCamera = nullptr;
    ph::InputDispatcher* inputDispatcher = nullptr;
    ph::Node* uiRoot = nullptr;
    ph::Node* windows = nullptr;  // "UINodes": windows placed in the tree as authored
    ph::RectTransform* uiNormalTr = nullptr;
    ph::RectTransform* uiPopupTr = nullptr;
    ph::RectTransform* uiTopTr = nullptr;
    ph::RectTransform* uiNotchTr = nullptr;
    ph::CanvasScaler* canvasScaler = nullptr;
    ph::Canvas* canvasNormal = nullptr;
    ph::Canvas* canvasPopup = nullptr;
    ph::Canvas* canvasTop = nullptr;
    ph::Canvas* canvasNotchMask = nullptr;
    ph::Canvas* canvasTouchMask = nullptr;

    // The UI size in canvas units; (1080, 1920) until computed at start.
    Vector2Int Resolution{1080, 1920};
    // The screen size in pixels, and pixels per canvas unit on each axis.
    ph::Vec2 PixelResolution{1080, 1920};
    ph::Vec2 PixelRate{1, 1};
    // Whether Back acts.
    bool EnableBackKey = true;
    // Given to every window at registration.
    AnimatorUpdateMode animatorUpdateMode = AnimatorUpdateMode::UnscaledTime;

    // --- showing and hiding -------------------------------------------------------
    // Every form ends in the full one; the defaults are no parameter, no hide
    // action and the trigger "show". A Single window that is open already is
    // left alone; a name without a window logs "allWindows doesn't contains "
    // followed by the name.
    void ShowWindow(std::string_view windowName);
    void ShowWindow(std::string_view windowName, WindowParameter windowParameter);
    void ShowWindow(std::string_view windowName, WindowHideAction hideAction);
    void ShowWindow(std::string_view windowName, const std::string& showTrigger);
    void ShowWindow(std::string_view windowName, const char* showTrigger) {
        ShowWindow(windowName, std::string(showTrigger));
    }
    void ShowWindow(std::string_view windowName, WindowParameter windowParameter,
                    WindowHideAction hideAction);
    void ShowWindow(std::string_view windowName, WindowParameter windowParameter,
                    const std::string& showTrigger);
    void ShowWindow(std::string_view windowName, WindowHideAction hideAction,
                    const std::string& showTrigger);
    void ShowWindow(std::string_view windowName, std::optional<WindowParameter> windowParameter,
                    WindowHideAction hideAction, const std::string& showTrigger);

    // HideWindow(windowName, "hide").
    void HideWindow(std::string_view windowName);
    // Hides the window of that name when it is open (or is not Single),
    // playing `triggerName`; never runs the window's hide action.
    void HideWindow(std::string_view windowName, const std::string& triggerName);

    // Closes the most recently opened popup that back may close, when
    // EnableBackKey; otherwise nothing.
    void Back();
    // Closes every open popup that is not already hiding.
    void HideAllPopupWindows();
    // Closes every open window.
    void HideAll();

    // --- queries ------------------------------------------------------------------
    // The registered window of that name, made from the window bundle and
    // registered first when needed; null (logged) when the bundle has no
    // such window or is not loaded. The scene owns the window.
    UIBaseWindow* GetWindow(std::string_view windowName);
    // GetWindow seen as a T; a window of another class throws ph::Error.
    template <typename T>
    T* GetWindow(std::string_view windowName);
    // GetWindow<T>(T::Name).
    template <typename T>
    T* GetWindow() {
        return GetWindow<T>(T::Name);
    }
    // True when an open window has that name.
    bool IsShowWindow(std::string_view windowName) const;
    // Entries in showedPopupWindows.
    int ShowedPopupCount() const { return static_cast<int>(showedPopupWindows.size()); }
    // The authored UI camera and input dispatcher (null when the tree has
    // none). Switching the dispatcher off blocks all UI input.
    ph::Camera* UICamera() const { return uiCamera; }
    ph::InputDispatcher* InputDispatcher() const { return inputDispatcher; }

    // --- layout -------------------------------------------------------------------
    // Computes Resolution, PixelResolution and PixelRate from the screen and
    // the scaler's reference resolution, and sets the scaler to match width
    // (a screen at least as tall as the reference) or height. Runs at start;
    // call again after the screen changes size.
    void UpdateResolution();
    // Moves the top edge of the three layers down by -offsetMaxY units (a
    // display notch) and makes the notch strip cover exactly that band.
    void AdjustOffsetMax(float offsetMaxY);

    // --- authoring (while windows are authored, not during play) -------------------
    // Adds an empty node of that name under "UINew" unless such a window or
    // node exists already.
    void CheckCreateTempNode(const std::string& windowName);
    // Makes a window skeleton for every child of "UINew", then removes it.
    void CheckCreateNode();
    // A window skeleton under `windows`: the node, "Content" with "Sketch",
    // "Bg" and "Buttons", and the window class of that name attached. Null
    // (logged) when no window class is registered under the name.
    UIBaseWindow* CreateWindow(const std::string& windowName);

    // --- hooks the window base calls ------------------------------------------------
    void OnOpenWindow(UIIBaseWindow* baseWindow);
    void OnWindowShowed(UIIBaseWindow* baseWindow);
    void OnCloseWindow(UIIBaseWindow* baseWindow);
    void OnWindowHid(UIIBaseWindow* baseWindow);
    void OnUnFreezeWindow(UIIBaseWindow* baseWindow);
    void FreezeOtherWindow(UIIBaseWindow* baseWindow, bool freazeAll);
    void UnfreezeOtherWindow(UIIBaseWindow* baseWindow);
    // Registers a window: Init, then into allWindows and under its layer.
    // A second window of a registered name is refused with a logged error.
    void InitWindow(UIBaseWindow* baseWindow);
    // Lets go of a window that is being destroyed, so no list keeps it.
    void Forget(UIIBaseWindow* baseWindow);

    void Init() override;

protected:
    void Start() override;

private:
    void FindTree();
    void RegisterAuthoredWindows();
    ph::Node* LayerOf(::WindowType type) const;
    std::shared_ptr<const ph::PrefabAsset> WindowPrefab(std::string_view windowName);

    // Window prefabs that came as JSON text entries, parsed once.
    std::map<std::string, std::shared_ptr<const ph::PrefabAsset>, std::less<>> parsedPrefabs_;
};

template <typename T>
T* UIManager::GetWindow(std::string_view windowName) {
    UIBaseWindow* window = GetWindow(windowName);
    if (!window) return nullptr;
    if (T* typed = dynamic_cast<T*>(window)) return typed;
    throw ph::Error("UIManager: the window '" + std::string(windowName) + "' is a " +
                    window->WindowClassName() + ", not the class asked for");
}
