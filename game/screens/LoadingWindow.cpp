#include "game/screens/LoadingWindow.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/MainWindow.h"
#include "game/ui/UIManager.h"
#include "game/util/CompositeFormat.h"
#include "game/util/resources/AssetBundleManager.h"

void LoadingWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    slider = FindPart<ph::Slider>("slider");
    progress = FindPart<ph::Text>("progress");
}

void LoadingWindow::Start() {
    // Stand-in for the sign-in on the game server, which is not there yet:
    // the player counts as signed in, so the bar and the bundles decide.
    logined = true;
    ph::Routines::Start(*this, Progress());
    ph::Routines::Start(*this, LoadBundles());
}

ph::Routine LoadingWindow::Progress() {
    // Real time, so that a paused game clock does not hold the bar.
    co_await ph::EndOfFrame();
    for (;;) {
        curTime += ph::Time::UnscaledDeltaTime();
        if (curTime >= loadingTime) {
            curTime = loadingTime;
            loaded = true;
        }
        const int percent = static_cast<int>(curTime * 100 / loadingTime);
        if (progress) progress->SetText(CompositeFormat::Format("{0}%", percent));
        if (slider) slider->SetValue(curTime / loadingTime);
        if (Ready()) {
            Completed();
            co_return;
        }
        if (curTime >= loadingTime) co_return;
        co_await ph::EndOfFrame();
    }
}

ph::Routine LoadingWindow::LoadBundles() {
    co_await ph::EndOfFrame();
    AssetBundleManager* bundles = AssetBundleManager::Instance();
    bundles->Load();
    while (!bundles->IsInited()) co_await ph::EndOfFrame();
    isLoadedAssetBundle = true;
    if (Ready()) Completed();
}

void LoadingWindow::Completed() {
    // The loading window shows once per run.
    if (completed_) return;
    completed_ = true;
    Hide();
    UIManager::Instance()->ShowWindow(MainWindow::Name);
}
