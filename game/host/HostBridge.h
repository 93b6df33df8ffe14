// HostBridge: the host bridge, ads and analytics in one include, and the
// boot's entry: InstallHostBridge makes the scene object
// "CrossAndroidObject" with its bridge (looking the host activity up) and
// tells the host the game is ready.
#pragma once

#include "game/host/AdController.h"
#include "game/host/AdHelper.h"
#include "game/host/AnalysisController.h"
#include "game/host/CrossAndroid.h"
#include "game/host/NativeAdDisplayConfig.h"
#include "game/host/PlatformController.h"
#include "game/host/VideoReason.h"

// The boot's host step: PlatformController::Init (which makes the bridge).
inline void InstallHostBridge() {
    PlatformController::Init();
}
