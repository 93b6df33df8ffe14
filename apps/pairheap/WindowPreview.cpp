#include "apps/pairheap/WindowPreview.h"

#include <iostream>
#include <memory>
#include <ostream>

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/localisation/HostLanguageCodes.h"
#include "game/screens/ScreenWindows.h"
#include "game/ui/UIConstant.h"
#include "game/ui/UIManager.h"
#include "game/util/resources/AssetBundleManager.h"
#include "game/util/resources/ResourceManager.h"

namespace {

// Frames the bundles get to load; they are read from local files, so a few
// frames are plenty.
constexpr int BundleFrames = 300;

int Fail(std::ostream& errors, const std::string& message) {
    errors << "window preview: " << message << "\n";
    ph::Engine::Reset();
    HostLanguageCodes::SetSource({});
    return 1;
}

}  // namespace

int RunWindowPreview(const WindowPreviewOptions& options, std::ostream& errors) {
    RegisterWindowStack();

    ph::Engine::Reset();
    ph::AppConfig config;
    config.mode = ph::AppMode::Offscreen;
    config.width = options.width;
    config.height = options.height;
    config.fixedFrameStep = 1.0 / 60;
    ph::Result<std::unique_ptr<ph::App>> app = ph::App::Create(config);
    if (!app) return Fail(errors, app.Error());
    ph::Renderer* renderer = (*app)->GetRenderer();

    const std::string locale = options.locale;
    HostLanguageCodes::SetSource([locale] { return HostLanguageCodes::FromLocaleText(locale); });

    // The empty scene: only the game's camera, clearing to its background.
    ph::Node* cameraNode = ph::Engine::GetScene().CreateNode("Main Camera");
    cameraNode->SetTag("MainCamera");
    cameraNode->AddComponent<ph::Camera>();

    UIManager* manager = ResourceManager::LoadAsset<UIManager>(UIConstant::PathUIRoot, false);
    if (!manager) return Fail(errors, "the UI root \"UIFramework\" could not be made");

    // The bundles load first also for the UI root's own windows (loading,
    // network), so they show the atlas pictures they take once the "ui"
    // bundle is in, as in the game a few frames after the start.
    AssetBundleManager* bundles = AssetBundleManager::Instance();
    bundles->Load();
    for (int i = 0; i < BundleFrames && !bundles->IsInited(); ++i) (*app)->RunFrame();
    if (!bundles->IsInited()) return Fail(errors, "the asset bundles did not load");
    if (!manager->GetWindow(options.window))
        return Fail(errors, "there is no window \"" + options.window + "\"");
    manager->ShowWindow(options.window);
    for (int i = 0; i < options.frames && !(*app)->ShouldQuit(); ++i) (*app)->RunFrame();

    if (!options.screenshot.empty()) {
        if (!renderer) return Fail(errors, "no renderer to take the screenshot");
        if (ph::Result<void> written = renderer->Screenshot(options.screenshot); !written)
            return Fail(errors, written.Error());
    }
    ph::Engine::Reset();
    HostLanguageCodes::SetSource({});
    return 0;
}

int RunWindowPreview(const WindowPreviewOptions& options) {
    return RunWindowPreview(options, std::cerr);
}
