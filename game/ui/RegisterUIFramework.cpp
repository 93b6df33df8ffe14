/*
 * Ties each framework class to the type string that prefabs carry, then has the guide mask's
 * shader and the placeholder art register themselves. A new framework component needs its own line
 * here before a prefab can name it.
 */
#include "game/ui/RegisterUIFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/Tips.h"
#include "game/ui/UIClipPlayer.h"
#include "game/ui/UIGuideMask.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskManager.h"
#include "game/ui/UIPlaceholderArt.h"
#include "game/ui/UITipsManager.h"

void RegisterUIFramework() {
    ph::ComponentRegistry::Register<UIManager>("UIManager");
    ph::ComponentRegistry::Register<UIMaskManager>("UIMaskManager");
    ph::ComponentRegistry::Register<UITipsManager>("UITipsManager");
    ph::ComponentRegistry::Register<Tips>("Tips");
    ph::ComponentRegistry::Register<UIGuideMask>("UIGuideMask");
    ph::ComponentRegistry::Register<UIClipPlayer>("UIClipPlayer");
    UIGuideMask::RegisterShader();
    RegisterUIPlaceholderArt();
}
