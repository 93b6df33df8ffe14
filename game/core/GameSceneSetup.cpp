/*
 * Registers the component types and assembles the scene objects that make up a running game.
 * Build() makes the play scene first, then the UI root, then the "Game" node with its controller.
 * With `options.boot` the remaining setup is left to GameEntry; otherwise Build() does the needed
 * part itself. RegisterComponents() has to come before Build(), and WindowsReady() is polled
 * afterwards.
 */
#include "game/core/GameSceneSetup.h"

#include "engine/audio/AudioRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderRegistry.h"
#include "game/core/GameController.h"
#include "game/core/GameEntry.h"
#include "game/core/ItemManager.h"
#include "game/core/LevelRunner.h"
#include "game/core/PlayComponents.h"
#include "game/core/PlayerBot.h"
#include "game/host/AdController.h"
#include "game/host/AdHelper.h"
#include "game/screens/ScreenWindows.h"
#include "game/ui/UIConstant.h"
#include "game/ui/UIManager.h"
#include "game/util/resources/AssetBundleManager.h"
#include "game/util/resources/ResourceManager.h"

namespace GameSceneSetup {

void RegisterComponents() {
    ph::PhysicsWorld::RegisterComponents();
    ph::RegisterAudioComponents();
    ph::RegisterRenderAssets();
    RegisterWindowStack();  // with the widgets and the strength and cash displays
    RegisterPlayComponents();
    ph::ComponentRegistry::Register<GameController>(GameController::ClassName);
    ph::ComponentRegistry::Register<GameEntry>(GameEntry::ClassName);
    ph::ComponentRegistry::Register<PlayerBot>("PlayerBot");
    ph::ComponentRegistry::Register<LevelRunner>("LevelRunner");
}

ph::Result<void> Build(const Options& options) {
    ph::Node* scene = ResourceManager::LoadAsset<ph::Node>(PlayScene, true);
    if (!scene) return ph::Fail(std::string("the play scene '") + PlayScene + "' cannot be made");
    UIManager* ui = ResourceManager::LoadAsset<UIManager>(UIConstant::PathUIRoot, true);
    if (!ui) {
        // The play scene already exists at this point, so it is removed at once to keep the
        // failure from leaving half a game behind.
        ph::Engine::GetScene().DestroyImmediate(scene);
        return ph::Fail(std::string("the UI root '") + UIConstant::PathUIRoot + "' cannot be made");
    }

    // The interstitial after every 60th pair comes from the ad layer.
    if (ItemManager* items = scene->GetComponentInChildren<ItemManager>(true)) {
        // The item manager reaches the ad layer only through these two hooks. A scene without an
        // item manager skips them.
        items->isInterstitialAdReady = [] { return AdController::IsInterstitialAdReady(); };
        items->onRemove60Group = [] { AdHelper::OnRemove60Group(); };
    }

    ph::Node* game = ph::Engine::GetScene().CreateNode("Game");
    // Added before GameEntry because the boot steps call InitGame() on the controller instance.
    GameController* controller = game->AddComponent<GameController>();
    if (options.boot) {
        game->AddComponent<GameEntry>();
    } else {
        // The boot's steps that play needs, without its windows.
        ph::Input::SetMultiTouchEnabled(false);
        // The boot applies the same factor, but only one of the two branches runs, so a single
        // Build() scales gravity once.
        ph::PhysicsWorld::ScaleGravity(2);
        ui->UpdateResolution();
        controller->InitGame();
        // Starts the bundle load; callers wait for WindowsReady() before showing a level.
        AssetBundleManager::Instance()->Load();
    }
    return {};
}

bool WindowsReady() {
    return AssetBundleManager::Instance()->IsInited();
}

}  // namespace GameSceneSetup
