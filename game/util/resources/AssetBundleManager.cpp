/*
 * Reads three bundle files through one routine and registers the results. Load starts LoadBundles
 * once; the routine waits for each read in turn, then passes each to Finish, which yields a bundle
 * or logs and yields null. A failed bundle does not stop the others, and only its own flag stays
 * false.
 */
#include "game/util/resources/AssetBundleManager.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/resources/LoadedBundles.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "engine/ui/UiAssets.h"

void AssetBundleManager::Load() {
    if (loadStarted_) return;
    // Set before the routine starts and not cleared on failure, so a second call cannot start the
    // reads again.
    loadStarted_ = true;
    std::string folder = ph::Settings::Current().dataDir;
    // "file:///" only makes sense in front of a full path; the settings give
    // one, but a folder set by hand may be relative to the working folder.
    if (folder.find("://") == std::string::npos)
        folder = std::filesystem::absolute(folder).string();
    ph::Routines::Start(*this, LoadBundles(std::move(folder)));
}

std::string AssetBundleManager::BundleAddress(std::string_view dataFolder,
                                              std::string_view bundleName) {
    std::string path(dataFolder);
    // Either slash counts as a separator here, because backslashes are only turned round below:
    // "C:\data" and "ui" give "C:\data/ui", then "C:/data/ui".
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += bundleName;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.find("://") != std::string::npos) return path;
    std::string address = "file:///" + path;
    if (address.starts_with("file:////")) address.replace(0, 9, "file:///");
    return address;
}

// The folder is taken by value so that the routine owns its text across the waits, after Load has
// returned.
ph::Routine AssetBundleManager::LoadBundles(std::string dataFolder) {
    // Each read starts only once the one before it has ended, either way.
    uiWebFetch = ph::FileRequest::Start(BundleAddress(dataFolder, "ui"));
    co_await ph::WaitUntil([this] { return uiWebFetch->IsDone(); });
    windowsWebFetch = ph::FileRequest::Start(BundleAddress(dataFolder, "windows"));
    co_await ph::WaitUntil([this] { return windowsWebFetch->IsDone(); });
    materialsWebFetch = ph::FileRequest::Start(BundleAddress(dataFolder, "materials"));
    co_await ph::WaitUntil([this] { return materialsWebFetch->IsDone(); });

    if (std::shared_ptr<ph::AssetBundle> ui = Finish(uiWebFetch, "ui")) {
        // The pictures of the windows: every atlas of the bundle becomes
        // reachable by "<atlas>/<name>" from window prefabs.
        if (ph::Result<void> atlases = ph::UiAssets::RegisterBundleAtlases(*ui); !atlases)
            ph::Log::Error("ui atlases: " + atlases.Error());
        // Set even when registering the atlases failed; that error is only logged.
        isUIInited = true;
    }
    if (std::shared_ptr<ph::AssetBundle> windows = Finish(windowsWebFetch, "windows")) {
        windowBundle = std::move(windows);
        isWindowsInited = true;
    }
    if (Finish(materialsWebFetch, "materials")) isMaterialsInited = true;
}

std::shared_ptr<ph::AssetBundle> AssetBundleManager::Finish(std::shared_ptr<ph::FileRequest>& fetch,
                                                            const char* label) {
    // Moving the pointer out empties the manager's member on every path below, while the local one
    // keeps the read alive until its bytes are taken.
    std::shared_ptr<ph::FileRequest> done = std::move(fetch);
    if (!done->Error().empty()) {
        ph::Log::Error(std::string(label) + "WebFetch load error,error is :" + done->Error());
        return nullptr;
    }
    ph::Result<ph::AssetBundle> bundle = ph::AssetBundle::LoadFromBytes(done->TakeBytes(), label);
    if (!bundle) {
        ph::Log::Error(std::string(label) + "AssetBundle load error,error is :" + bundle.Error());
        return nullptr;
    }
    ph::Result<std::shared_ptr<ph::AssetBundle>> kept =
        ph::LoadedBundles::Add(std::move(bundle).Value());
    if (!kept) {
        ph::Log::Error(std::string(label) + "AssetBundle load error,error is :" + kept.Error());
        return nullptr;
    }
    return std::move(kept).Value();
}
