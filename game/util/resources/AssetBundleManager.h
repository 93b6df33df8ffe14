// AssetBundleManager: loads the game's three asset bundles, "ui", "windows"
// and "materials", from the data folder at boot. The window manager makes
// every window from `windowBundle`; the other two only have to be loaded
// first, since windows and the scene refer to their contents (they stay in
// ph::LoadedBundles for the run).
//
// The three files are read one after the other, and only then turned into
// bundles, in the same order. A failure is logged and skipped; there is no
// retry, so `IsInited` then stays false for the run. The failure lines go
// straight to the platform log, whatever Dbg's level.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/AssetBundle.h"
#include "engine/resources/FileRequest.h"
#include "engine/routine/Routine.h"
#include "game/util/SingletonComponent.h"

class AssetBundleManager : public SingletonComponent<AssetBundleManager> {
public:
    static constexpr const char* ClassName = "AssetBundleManager";

    // The loaded "windows" bundle; null until it has loaded.
    std::shared_ptr<ph::AssetBundle> windowBundle;

    // The read of each bundle's file, present only while it is under way
    // (reading, or read and waiting to be turned into a bundle).
    std::shared_ptr<ph::FileRequest> uiWebFetch;
    std::shared_ptr<ph::FileRequest> windowsWebFetch;
    std::shared_ptr<ph::FileRequest> materialsWebFetch;

    // Set once the bundle of that name has loaded.
    bool isUIInited = false;
    bool isWindowsInited = false;
    bool isMaterialsInited = false;

    // Starts the loading routine, from the data folder of ph::Settings. Only
    // the first call does anything: the bundles load once per run.
    void Load();
    // True exactly when all three bundles have loaded.
    bool IsInited() const { return isUIInited && isWindowsInited && isMaterialsInited; }

    // The address a bundle is read from: the data folder joined with the
    // bundle's name, backslashes made slashes, "file:///" in front unless
    // the folder is an address already (holds "://"), and a resulting
    // "file:////" reduced to "file:///".
    static std::string BundleAddress(std::string_view dataFolder, std::string_view bundleName);

private:
    ph::Routine LoadBundles(std::string dataFolder);
    // Turns a finished read into a loaded bundle; null after logging when it
    // failed. `label` is the read's name in the error lines ("ui").
    static std::shared_ptr<ph::AssetBundle> Finish(std::shared_ptr<ph::FileRequest>& fetch,
                                                   const char* label);

    bool loadStarted_ = false;
};
