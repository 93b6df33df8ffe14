/*
 * Keeps the game's windows registered by name, places them in their layers and carries out
 * requests to show and hide them. A show request goes through GetWindow, which finds the
 * registered window or instantiates its prefab and registers it with InitWindow, and then ends in
 * the window's own Show. The open, showed, close and hid hooks keep the shared lists of open
 * windows, back candidates and popups in step with the freeze records and the masks of
 * UIMaskManager. These containers hold plain pointers, so a window that goes away has to leave
 * them through Forget. Init must run FindTree before windows are registered, since the layers come
 * from it.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/PrefabAsset.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/ui/UIConstant.h"
#include "game/ui/UIMaskManager.h"
#include "game/util/CompositeFormat.h"
#include "game/util/Dbg.h"
#include "game/util/resources/AssetBundleManager.h"

namespace {

// The notch strip of the UI tree: a band at the top of the UI canvas that
// AdjustOffsetMax sizes to the display notch.
constexpr const char* NotchName = "UINotch";
// Where the authoring operations collect the names of windows to make.
constexpr const char* NewWindowsName = "UINew";

// Searches depth first: a child is tested, then everything below it, then its next sibling. The
// starting node itself is not tested. When a name occurs more than once, the first in this order
// wins, even if a later one lies nearer the root.
ph::Node* FindBelow(const ph::Node& node, std::string_view name) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        ph::Node* child = node.Child(i);
        if (child->Name() == name) return child;
        if (ph::Node* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

// Asks only the first node of that name. If that node lacks the component the result is null, even
// when another node with the same name further on has it.
template <typename T>
T* ComponentBelow(const ph::Node& root, std::string_view name) {
    ph::Node* node = FindBelow(root, name);
    return node ? node->GetComponent<T>() : nullptr;
}

void Remove(std::vector<UIIBaseWindow*>& list, UIIBaseWindow* window) {
    std::erase(list, window);
}

bool Contains(const std::vector<UIIBaseWindow*>& list, const UIIBaseWindow* window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

// A window already listed keeps its place and does not move to the end. This matters to the code
// that reads back() as the latest entry.
void AddOnce(std::vector<UIIBaseWindow*>& list, UIIBaseWindow* window) {
    if (!Contains(list, window)) list.push_back(window);
}

// A node that fills its parent: given a rectangle when it has none.
void FillParent(ph::Node& node) {
    // A node that already has a rectangle keeps its authored layout untouched.
    if (node.GetComponent<ph::RectTransform>()) return;
    ph::RectTransform& rect = ph::RectTransform::Of(node);
    node.SetLocalScale({1, 1, 1});
    rect.SetFillParent();
}

}  // namespace

UIManager::~UIManager() = default;

// --- registration --------------------------------------------------------------------

void UIManager::Init() {
    // Has to be read before the base Init, after which an instance may exist and a first run could
    // no longer be told from a repeat. A second call, or a second UIManager while one exists, then
    // returns before it searches the tree or registers windows again.
    const bool first = InstanceIfAny() == nullptr;
    SingletonComponent<UIManager>::Init();
    if (!first || InstanceIfAny() != this) return;
    FindTree();
    RegisterAuthoredWindows();
}

// A node or component that is not found leaves its member null without an error. The users of
// these members test for null: LayerOf gives no layer, UpdateResolution falls back to a fixed
// reference size, and AdjustOffsetMax skips the entry.
void UIManager::FindTree() {
    uiRoot = CachedNode();
    const ph::Node& root = *uiRoot;
    if (ph::Node* camera = FindBelow(root, UIConstant::uiCamera))
        uiCamera = camera->GetComponent<ph::Camera>();
    inputDispatcher = uiRoot->GetComponentInChildren<ph::InputDispatcher>(true);
    windows = FindBelow(root, UIConstant::uiNodes);
    uiNormalTr = ComponentBelow<ph::RectTransform>(root, UIConstant::uiNormal);
    uiPopupTr = ComponentBelow<ph::RectTransform>(root, UIConstant::uiPopup);
    uiTopTr = ComponentBelow<ph::RectTransform>(root, UIConstant::uiTop);
    uiNotchTr = ComponentBelow<ph::RectTransform>(root, NotchName);
    canvasScaler = ComponentBelow<ph::CanvasScaler>(root, UIConstant::uiCanvas);
    canvasNormal = ComponentBelow<ph::Canvas>(root, UIConstant::uiNormal);
    canvasPopup = ComponentBelow<ph::Canvas>(root, UIConstant::uiPopup);
    canvasTop = ComponentBelow<ph::Canvas>(root, UIConstant::uiTop);
    canvasNotchMask = ComponentBelow<ph::Canvas>(root, NotchName);
    canvasTouchMask = ComponentBelow<ph::Canvas>(root, UIConstant::uiTouchMask);
}

// Only direct children of the windows node are considered. A child without a UIBaseWindow on it
// stays where it is.
void UIManager::RegisterAuthoredWindows() {
    if (!windows) return;
    // Registration moves the windows out of `windows`, so walk a copy.
    std::vector<ph::Node*> children;
    for (std::size_t i = 0; i < windows->ChildCount(); ++i) children.push_back(windows->Child(i));
    for (ph::Node* child : children)
        if (UIBaseWindow* window = child->GetComponent<UIBaseWindow>()) InitWindow(window);
}

// Null means the tree has no node for that layer. InitWindow then leaves the window under its
// present parent but still registers it.
ph::Node* UIManager::LayerOf(::WindowType type) const {
    ph::RectTransform* layer = nullptr;
    switch (type) {
        case ::WindowType::Normal:
            layer = uiNormalTr;
            break;
        case ::WindowType::Popup:
            layer = uiPopupTr;
            break;
        case ::WindowType::Top:
            layer = uiTopTr;
            break;
    }
    return layer ? layer->GetNode() : nullptr;
}

// The first window to register a name keeps it. A later one with the same name is initialised and
// logged, but gets no layer and enters no list, so lookups by name go on returning the first.
void UIManager::InitWindow(UIBaseWindow* baseWindow) {
    if (!baseWindow) return;
    baseWindow->Init(animatorUpdateMode);
    const std::string& name = baseWindow->WindowName();
    if (auto it = allWindows.find(name); it != allWindows.end()) {
        const auto* registered = dynamic_cast<const UIBaseWindow*>(it->second);
        Dbg::LogErrorFormat(
            "allWindows already has {0},contains script name is :{1}, new script name is :{2}",
            name, registered ? registered->WindowClassName() : "", baseWindow->WindowClassName());
        return;
    }
    allWindows.emplace(name, baseWindow);
    ph::Node* node = baseWindow->CachedNode();
    if (ph::Node* layer = LayerOf(baseWindow->WindowType())) node->SetParent(layer, false);
    // Done after the change of parent, so the zero position, identity rotation and unit scale are
    // relative to the layer the window now hangs in.
    node->SetLocalPlacement({0, 0, 0}, ph::IdentityQuat(), {1, 1, 1});
    switch (baseWindow->WindowType()) {
        case ::WindowType::Normal:
            normalWindows.push_back(baseWindow);
            break;
        case ::WindowType::Popup:
            popupWindows.push_back(baseWindow);
            break;
        case ::WindowType::Top:
            topWindows.push_back(baseWindow);
            break;
    }
}

// Clears the window out of the register, the freeze records and the six lists, so that no later
// loop or back() call reaches a stale pointer. It does nothing for a window that is in none of
// them.
void UIManager::Forget(UIIBaseWindow* baseWindow) {
    // Matches by pointer rather than by name. A duplicate that InitWindow turned down can
    // therefore be forgotten without removing the entry of the window that holds the name.
    for (auto it = allWindows.begin(); it != allWindows.end();) {
        if (it->second == baseWindow)
            it = allWindows.erase(it);
        else
            ++it;
    }
    frozenWindowDic.erase(baseWindow);
    // The window may also stand in the records of other windows that froze it. Left there,
    // UnfreezeOtherWindow would later call UnFreeze through this pointer.
    for (auto& [owner, frozen] : frozenWindowDic) Remove(frozen, baseWindow);
    for (auto* list : {&showWindows, &normalWindows, &popupWindows, &topWindows,
                       &activeCanBackPopupWindows, &showedPopupWindows})
        Remove(*list, baseWindow);
}

// Returns the parsed prefab of a window, from the cache when it has been read before. Each failure
// is logged and returns null without being cached, so a call made before the bundle is loaded does
// not spoil a later one.
std::shared_ptr<const ph::PrefabAsset> UIManager::WindowPrefab(std::string_view windowName) {
    if (auto it = parsedPrefabs_.find(windowName); it != parsedPrefabs_.end()) return it->second;
    AssetBundleManager* bundles = AssetBundleManager::Instance();
    if (!bundles->windowBundle) {
        Dbg::LogError("UIManager: the window bundle is not loaded; no window " +
                      std::string(windowName));
        return nullptr;
    }
    const ph::AssetBundle& bundle = *bundles->windowBundle;
    if (!bundle.Contains(windowName)) {
        Dbg::LogError("UIManager: the window bundle has no window " + std::string(windowName));
        return nullptr;
    }
    ph::Result<std::shared_ptr<ph::Asset>> asset = bundle.Load(windowName);
    if (!asset) {
        Dbg::LogError(asset.Error());
        return nullptr;
    }
    // The cast gives null when the entry is not stored as a prefab, which sends it to the text
    // branch below. An entry that is neither kind is still null after that and is reported.
    std::shared_ptr<const ph::PrefabAsset> prefab =
        std::dynamic_pointer_cast<const ph::PrefabAsset>(*asset);
    // Window prefabs are authored as JSON files, which the bundle keeps as
    // text entries; they are read as prefabs here, once.
    if (!prefab) {
        if (auto text = std::dynamic_pointer_cast<const ph::TextAsset>(*asset)) {
            ph::Result<std::shared_ptr<ph::PrefabAsset>> parsed = ph::PrefabAsset::Parse(
                text->Text(), std::string(windowName), "windows/" + std::string(windowName));
            if (!parsed) {
                Dbg::LogError(parsed.Error());
                return nullptr;
            }
            prefab = std::move(parsed).Value();
        }
    }
    if (!prefab) {
        Dbg::LogError("UIManager: the window bundle's " + std::string(windowName) +
                      " is not a window prefab");
        return nullptr;
    }
    parsedPrefabs_.emplace(std::string(windowName), prefab);
    return prefab;
}

// Looks in the register first and makes the window only on a miss, so asking for a name can create
// nodes. The new copy starts under the windows node, or under the root when there is none, and
// InitWindow then moves it to its layer.
UIBaseWindow* UIManager::GetWindow(std::string_view windowName) {
    if (auto it = allWindows.find(windowName); it != allWindows.end())
        return dynamic_cast<UIBaseWindow*>(it->second);
    std::shared_ptr<const ph::PrefabAsset> prefab = WindowPrefab(windowName);
    if (!prefab) return nullptr;
    ph::Result<ph::Node*> copy = prefab->Instantiate(windows ? windows : uiRoot);
    if (!copy) {
        Dbg::LogError(copy.Error());
        return nullptr;
    }
    ph::Node* node = *copy;
    UIBaseWindow* window = node->GetComponent<UIBaseWindow>();
    if (!window) {
        Dbg::LogError("UIManager: the window prefab " + std::string(windowName) +
                      " has no window class on its root");
        // Without a window class the copy could not be registered or reached by name, so it is
        // taken out of the scene at once.
        node->GetScene().DestroyImmediate(node);
        return nullptr;
    }
    InitWindow(window);
    // InitWindow registers under the window's own name, which need not be the name asked for. When
    // they differ this lookup misses and the new window is returned directly; ShowWindow then logs
    // an error, because it also needs the entry in allWindows.
    if (auto it = allWindows.find(windowName); it != allWindows.end())
        return dynamic_cast<UIBaseWindow*>(it->second);
    return window;
}

// A window counts as shown from OnOpenWindow until OnCloseWindow or Forget takes it off the list.
// Being registered or instantiated is not enough.
bool UIManager::IsShowWindow(std::string_view windowName) const {
    return std::any_of(showWindows.begin(), showWindows.end(),
                       [&](const UIIBaseWindow* w) { return w->WindowName() == windowName; });
}

// --- showing and hiding ----------------------------------------------------------------

void UIManager::ShowWindow(std::string_view windowName) {
    // The shorter overloads fill in what the caller left out: no parameter, no hide action, and
    // the default show trigger. They all end in the four-argument form, which holds the checks.
    ShowWindow(windowName, std::nullopt, nullptr, UIBaseWindow::ShowTrigger);
}
void UIManager::ShowWindow(std::string_view windowName, WindowParameter windowParameter) {
    ShowWindow(windowName, std::optional<WindowParameter>(std::move(windowParameter)), nullptr,
               UIBaseWindow::ShowTrigger);
}
void UIManager::ShowWindow(std::string_view windowName, WindowHideAction hideAction) {
    ShowWindow(windowName, std::nullopt, std::move(hideAction), UIBaseWindow::ShowTrigger);
}
void UIManager::ShowWindow(std::string_view windowName, const std::string& showTrigger) {
    ShowWindow(windowName, std::nullopt, nullptr, showTrigger);
}
void UIManager::ShowWindow(std::string_view windowName, WindowParameter windowParameter,
                           WindowHideAction hideAction) {
    ShowWindow(windowName, std::optional<WindowParameter>(std::move(windowParameter)),
               std::move(hideAction), UIBaseWindow::ShowTrigger);
}
void UIManager::ShowWindow(std::string_view windowName, WindowParameter windowParameter,
                           const std::string& showTrigger) {
    ShowWindow(windowName, std::optional<WindowParameter>(std::move(windowParameter)), nullptr,
               showTrigger);
}
void UIManager::ShowWindow(std::string_view windowName, WindowHideAction hideAction,
                           const std::string& showTrigger) {
    ShowWindow(windowName, std::nullopt, std::move(hideAction), showTrigger);
}

void UIManager::ShowWindow(std::string_view windowName,
                           std::optional<WindowParameter> windowParameter,
                           WindowHideAction hideAction, const std::string& showTrigger) {
    UIBaseWindow* window = GetWindow(windowName);
    // For a Single window that is already open the request ends here, and its new parameter, hide
    // action and trigger are dropped. Other windows go on to Show each time, which lets repeated
    // shows of a Multi window through.
    if (window && window->ExistType() == ::ExistType::Single && IsShowWindow(windowName)) return;
    // Must come after GetWindow, which may just have added the entry. A lookup made earlier would
    // miss a window on its first show.
    auto it = allWindows.find(windowName);
    if (!window || it == allWindows.end()) {
        Dbg::LogError("allWindows doesn't contains " + std::string(windowName));
        return;
    }
    it->second->Show(std::move(windowParameter), std::move(hideAction), showTrigger);
}

void UIManager::HideWindow(std::string_view windowName) {
    HideWindow(windowName, UIBaseWindow::HideTrigger);
}

// A Single window is hidden only while it is open, so a repeated call does nothing. Other windows
// get the Hide call whether or not they are in showWindows. The false passed on means the stored
// hide action is not run on this path.
void UIManager::HideWindow(std::string_view windowName, const std::string& triggerName) {
    UIBaseWindow* window = GetWindow(windowName);
    if (!window) return;
    if (window->ExistType() != ::ExistType::Single || IsShowWindow(windowName)) {
        if (auto it = allWindows.find(windowName); it != allWindows.end())
            it->second->Hide(triggerName, false);
    }
}

// Closes one window per call: the last entry among the open popups that allow it. If A and then B
// were opened, the first call goes to B, and once B has left the list the next goes to A. Popups
// whose CanBackHide is false are not in the list and are passed over.
void UIManager::Back() {
    if (!EnableBackKey || activeCanBackPopupWindows.empty()) return;
    activeCanBackPopupWindows.back()->Back();
}

void UIManager::HideAllPopupWindows() {
    // Walks a copy because Hide can lead to OnCloseWindow, which erases from showWindows and would
    // invalidate the iterators of a loop over the list itself.
    const std::vector<UIIBaseWindow*> open = showWindows;
    for (UIIBaseWindow* window : open) {
        if (window->WindowType() != ::WindowType::Popup) continue;
        if (window->DisplayState() == ::DisplayState::Hiding) continue;
        // With its record gone, UnfreezeOtherWindow finds nothing to do when this popup has
        // finished hiding.
        frozenWindowDic.erase(window);
        window->Hide();
    }
}

void UIManager::HideAll() {
    // Dropping the records first keeps the windows from being unfrozen one after another as the
    // ones that froze them close.
    frozenWindowDic.clear();
    const std::vector<UIIBaseWindow*> open = showWindows;
    for (UIIBaseWindow* window : open) window->Hide();
}

// --- hooks ---------------------------------------------------------------------------

void UIManager::OnOpenWindow(UIIBaseWindow* baseWindow) {
    if (baseWindow->EnableShowTouchMask()) UIMaskManager::Instance()->ShowTouchMask();
    // A window can be opened again while it is still listed, so the lists take it only once. It
    // must be listed before the switch below, whose loops recognise it by pointer and leave it
    // alone.
    AddOnce(showWindows, baseWindow);
    if (baseWindow->WindowType() == ::WindowType::Popup) {
        UIMaskManager::Instance()->ShowPopupMask(baseWindow->LucencyType());
        if (baseWindow->CanBackHide()) AddOnce(activeCanBackPopupWindows, baseWindow);
        // Kept apart from showWindows because it is emptied later: a popup leaves showWindows in
        // OnCloseWindow but stays here until OnWindowHid, which uses this list to decide what the
        // popup mask does next.
        AddOnce(showedPopupWindows, baseWindow);
    }
    switch (baseWindow->DisplayType()) {
        case ::DisplayType::Cover:
            break;
        case ::DisplayType::FreezePopup:
            FreezeOtherWindow(baseWindow, false);
            break;
        case ::DisplayType::FreezeAll:
            FreezeOtherWindow(baseWindow, true);
            break;
        case ::DisplayType::HidePopup: {
            const std::vector<UIIBaseWindow*> open = showWindows;
            for (UIIBaseWindow* window : open) {
                if (window == baseWindow || window->WindowType() != ::WindowType::Popup) continue;
                frozenWindowDic.erase(window);
                window->Hide();
            }
            break;
        }
        case ::DisplayType::HideAll: {
            frozenWindowDic.clear();
            const std::vector<UIIBaseWindow*> open = showWindows;
            for (UIIBaseWindow* window : open)
                if (window != baseWindow) window->Hide();
            break;
        }
    }
    // A window told may open or close others; tell the ones open now.
    const std::vector<UIIBaseWindow*> open = showWindows;
    // The opened window is in the copy and is told as well. A window closed by an earlier callback
    // fails the Contains check and is skipped, while one opened by a callback is not in the copy
    // and hears nothing about this opening.
    for (UIIBaseWindow* window : open)
        if (Contains(showWindows, window)) window->OnWindowShow(baseWindow);
}

// Freezes the open popups, or all open windows when freazeAll is set, but not the window itself.
// With a normal window N and popups A and B open, a FreezePopup window C freezes A and B and
// records them under C, and N stays active.
void UIManager::FreezeOtherWindow(UIIBaseWindow* baseWindow, bool freazeAll) {
    std::vector<UIIBaseWindow*> frozen;
    const std::vector<UIIBaseWindow*> open = showWindows;
    for (UIIBaseWindow* window : open) {
        if (window == baseWindow) continue;
        if (!freazeAll && window->WindowType() != ::WindowType::Popup) continue;
        window->Freeze();
        frozen.push_back(window);
    }
    // Replaces any record left from an earlier opening of the same window, so the record matches
    // the latest freeze.
    frozenWindowDic[baseWindow] = std::move(frozen);
}

void UIManager::UnfreezeOtherWindow(UIIBaseWindow* baseWindow) {
    auto it = frozenWindowDic.find(baseWindow);
    if (it == frozenWindowDic.end()) return;
    // The list is moved out and its entry erased before any UnFreeze runs. Calls that change
    // frozenWindowDic meanwhile cannot disturb this loop, and a second call for the same window
    // finds nothing.
    const std::vector<UIIBaseWindow*> frozen = std::move(it->second);
    frozenWindowDic.erase(it);
    for (UIIBaseWindow* window : frozen) window->UnFreeze();
}

void UIManager::OnWindowShowed(UIIBaseWindow* baseWindow) {
    (void)baseWindow;
    // Ends the touch block that OnOpenWindow puts up for windows that ask for one.
    UIMaskManager::Instance()->HideTouchMask();
}

// First half of closing: touches are blocked and the window stops counting as open, so
// IsShowWindow is false from here on and Back no longer picks it. The popup mask and the freeze
// records wait for OnWindowHid.
void UIManager::OnCloseWindow(UIIBaseWindow* baseWindow) {
    UIMaskManager::Instance()->ShowTouchMask();
    Remove(showWindows, baseWindow);
    if (baseWindow->WindowType() == ::WindowType::Popup && baseWindow->CanBackHide())
        Remove(activeCanBackPopupWindows, baseWindow);
}

void UIManager::OnWindowHid(UIIBaseWindow* baseWindow) {
    if (baseWindow->WindowType() == ::WindowType::Popup) {
        // The popup has to leave the list before back() is read, or the mask would take its look
        // from the window that has just gone. With A below B, hiding B hands the mask to A's
        // lucency; hiding A as well leaves the list empty and the mask is put away.
        Remove(showedPopupWindows, baseWindow);
        if (!showedPopupWindows.empty())
            UIMaskManager::Instance()->HidePopupMask(true,
                                                     showedPopupWindows.back()->LucencyType());
        else
            UIMaskManager::Instance()->HidePopupMask(false, ::LucencyType::Penetrate);
    }
    if (baseWindow->DisplayType() == ::DisplayType::FreezeAll ||
        baseWindow->DisplayType() == ::DisplayType::FreezePopup)
        UnfreezeOtherWindow(baseWindow);
    const std::vector<UIIBaseWindow*> open = showWindows;
    for (UIIBaseWindow* window : open)
        if (Contains(showWindows, window)) window->OnWindowHide(baseWindow);
    // Counterpart of the ShowTouchMask in OnCloseWindow, placed last so that the unfreezing and
    // the callbacks above come before touches are let through.
    UIMaskManager::Instance()->HideTouchMask();
}

void UIManager::OnUnFreezeWindow(UIIBaseWindow* baseWindow) {
    if (baseWindow->WindowType() == ::WindowType::Popup)
        UIMaskManager::Instance()->ShowPopupMask(baseWindow->LucencyType());
}

// --- layout --------------------------------------------------------------------------

void UIManager::Start() {
    UpdateResolution();
}

// Fits the canvas to the screen by keeping one side of the reference size and deriving the other
// from the screen's ratio. PixelRate is then the number of screen pixels per canvas unit on each
// axis. Call it again after the screen size changes, since nothing here follows the screen by
// itself.
void UIManager::UpdateResolution() {
    const float width = static_cast<float>(ph::Screen::Width());
    const float height = static_cast<float>(ph::Screen::Height());
    PixelResolution = {width, height};
    const float ratio = height / width;
    const ph::Vec2 reference =
        canvasScaler ? canvasScaler->ReferenceResolution() : ph::Vec2{1080, 1920};
    // Screens at least as tall in shape as the reference keep its width. With a 1080 by 1920
    // reference, a 1440 by 2880 screen has ratio 2, so Resolution is 1080 by 2160 and PixelRate
    // about 1.33 on both axes.
    if (ratio >= reference.y / reference.x) {
        if (canvasScaler) canvasScaler->SetMatchWidthOrHeight(0);
        Resolution = {static_cast<std::int32_t>(reference.x),
                      static_cast<std::int32_t>(ratio * reference.x)};
    } else {
        // Wider screens keep the reference height. A 1600 by 2000 screen has ratio 1.25, so
        // Resolution is 1920 / 1.25 = 1536 by 1920 and PixelRate about 1.04. The casts cut off
        // fractions, so the two rates can differ slightly on other sizes.
        if (canvasScaler) canvasScaler->SetMatchWidthOrHeight(1);
        Resolution = {static_cast<std::int32_t>(reference.y / ratio),
                      static_cast<std::int32_t>(reference.y)};
    }
    PixelRate = {PixelResolution.x / static_cast<float>(Resolution.x),
                 PixelResolution.y / static_cast<float>(Resolution.y)};
}

// Gives the layers' upper edges and the strip's lower edge the same offset, so they meet when both
// are anchored to the canvas top. With -80 the windows end 80 units lower and the strip covers the
// band above them. The x offsets are set to 0 in the process.
void UIManager::AdjustOffsetMax(float offsetMaxY) {
    for (ph::RectTransform* layer : {uiNormalTr, uiPopupTr, uiTopTr})
        if (layer) layer->SetOffsetMax({0, offsetMaxY});
    if (uiNotchTr) uiNotchTr->SetOffsetMin({0, offsetMaxY});
}

// --- authoring -------------------------------------------------------------------------

void UIManager::CheckCreateTempNode(const std::string& windowName) {
    // A name already present under the windows node or among the collected ones is left alone, so
    // repeated calls add a single placeholder.
    if (windows) {
        for (std::size_t i = windows->ChildCount(); i-- > 0;)
            if (windows->Child(i)->Name() == windowName) return;
    }
    ph::Node* newWindows = uiRoot->Find(NewWindowsName);
    if (!newWindows) newWindows = uiRoot->GetScene().CreateNode(NewWindowsName, uiRoot);
    if (newWindows->Find(windowName)) return;
    uiRoot->GetScene().CreateNode(windowName, newWindows);
}

void UIManager::CheckCreateNode() {
    ph::Node* newWindows = uiRoot->Find(NewWindowsName);
    if (!newWindows) return;
    std::vector<std::string> names;
    // The names are copied out before any window is made, so creation does not depend on the
    // placeholder nodes, which are all destroyed at the end. A name that could not be created
    // loses its placeholder too and leaves only the logged error.
    for (std::size_t i = 0; i < newWindows->ChildCount(); ++i)
        names.push_back(newWindows->Child(i)->Name());
    for (const std::string& name : names) CreateWindow(name);
    uiRoot->GetScene().DestroyImmediate(newWindows);
}

// Builds the bare node tree of a new window and returns null after logging when that fails. The
// window is not passed to InitWindow: it stays under the windows node, outside allWindows and the
// layers, where RegisterAuthoredWindows looks for authored windows.
UIBaseWindow* UIManager::CreateWindow(const std::string& windowName) {
    if (!ph::ComponentRegistry::Has(windowName)) {
        Dbg::LogError("UIManager: no window class is registered as " + windowName);
        return nullptr;
    }
    // A class known only by name is attached the way prefabs attach it, so
    // the window's node comes from a one-node prefab carrying the class; its
    // parts are added below it right after.
    const nlohmann::json skeleton = {
        {"name", windowName},
        {"root", {{"name", windowName}, {"components", {{{"type", windowName}}}}}}};
    // The nested braces above make "components" an array with one object in it. With one pair
    // fewer, the JSON library would build a plain object instead of a list of components.
    ph::Result<ph::Prefab> prefab = ph::Prefab::Parse(skeleton.dump(), windowName);
    if (!prefab) {
        Dbg::LogError(prefab.Error());
        return nullptr;
    }
    ph::Result<ph::Node*> made = prefab->Instantiate(windows ? windows : uiRoot);
    if (!made) {
        Dbg::LogError(made.Error());
        return nullptr;
    }
    ph::Node* node = *made;
    auto* window = node->GetComponent<UIBaseWindow>();
    // The registry holds components of other kinds too, so a known name can still turn out not to
    // be a window. Its node is then removed again.
    if (!window) {
        Dbg::LogError("UIManager: " + windowName + " is not a window class");
        node->GetScene().DestroyImmediate(node);
        return nullptr;
    }
    ph::Scene& scene = node->GetScene();
    FillParent(*node);
    ph::Node* content = scene.CreateNode("Content", node);
    FillParent(*content);
    for (const char* part : {"Sketch", "Bg", "Buttons"}) {
        ph::Node* child = scene.CreateNode(part, content);
        FillParent(*child);
        // Sketch and Bg are pictures and get an image; Buttons only groups what is put below it.
        if (std::string_view(part) != "Buttons") child->AddComponent<ph::UiImage>();
    }
    return window;
}
