/*
 * Registers the component and window classes the game's screens are built from.
 * RegisterWindowStack is the full set, going from the engine's UI, animation and rendering through
 * localisation and the UI framework to the screens. RegisterScreenWindows is the last step and
 * covers the game's own widgets, net components and windows.
 */
#include "game/screens/ScreenWindows.h"

#include "engine/anim/Animator.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/UiRegistry.h"
#include "game/localisation/LocalizationRegistry.h"
#include "game/net/NetComponents.h"
#include "game/screens/BoxOutWindow.h"
#include "game/screens/CashAndCoinDisplay.h"
#include "game/screens/ChestOpenWindow.h"
#include "game/screens/FailedWindow.h"
#include "game/screens/GameWindow.h"
#include "game/screens/LoadingWindow.h"
#include "game/screens/MainWindow.h"
#include "game/screens/NetErrorWindow.h"
#include "game/screens/NetLoadingWindow.h"
#include "game/screens/PauseWindow.h"
#include "game/screens/PaypelWindow.h"
#include "game/screens/RateUsWindow.h"
#include "game/screens/SettingWindow.h"
#include "game/screens/ShopWindow.h"
#include "game/screens/SuccessWindow.h"
#include "game/screens/TimeOutWindow.h"
#include "game/screens/VideoShopWindow.h"
#include "game/ui/RegisterUIFramework.h"
#include "game/util/widgets/WidgetsRegistry.h"

void RegisterScreenWindows() {
    // The window prefabs carry the widgets too (the home window's star flight).
    RegisterWidgetComponents();
    // The home window carries the strength and cash displays and the flying
    // strength icon.
    RegisterNetComponents();
    // One line for each window class; a new screen window belongs in this list too.
    RegisterWindowClass<LoadingWindow>();
    RegisterWindowClass<MainWindow>();
    RegisterWindowClass<GameWindow>();
    RegisterWindowClass<SuccessWindow>();
    RegisterWindowClass<FailedWindow>();
    RegisterWindowClass<TimeOutWindow>();
    RegisterWindowClass<BoxOutWindow>();
    RegisterWindowClass<PauseWindow>();
    RegisterWindowClass<ChestOpenWindow>();
    RegisterWindowClass<ShopWindow>();
    RegisterWindowClass<VideoShopWindow>();
    RegisterWindowClass<SettingWindow>();
    RegisterWindowClass<RateUsWindow>();
    RegisterWindowClass<PaypelWindow>();
    RegisterWindowClass<NetErrorWindow>();
    RegisterWindowClass<NetLoadingWindow>();
    // Registered directly with the component registry under its own name, because it is a display
    // placed inside windows and not a window itself.
    ph::ComponentRegistry::Register<CashAndCoinDisplay>(CashAndCoinDisplay::Name);
}

// Makes one call per layer, so a caller of this needs no separate call to RegisterScreenWindows.
void RegisterWindowStack() {
    ph::RegisterUiComponents();
    ph::Animator::RegisterComponent();
    ph::RegisterRenderComponents();
    RegisterLocalizationComponents();
    RegisterUIFramework();
    RegisterScreenWindows();
}
