/*
 * Runs three jobs side by side, the timed bar, the bundle load and the sign-in, and swaps to the
 * home window when the slowest of them is done. Each job sets its own flag and then checks all
 * three, so no order among them is needed. Start launches everything; sign-in may loop through
 * RegistOrLogin many times, since a failure or a finished wait leads back there.
 */
#include "game/screens/LoadingWindow.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/host/AnalysisController.h"
#include "game/net/NetManager.h"
#include "game/net/UserInfo.h"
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
    if (UserInfo::PlainMode()) {
        // No game server in this run: the account plays in plain mode.
        UserInfo::N1 = 1;
        // No completion check is needed here: the two routines started below still have to set
        // their own flags.
        logined = true;
    } else {
        RegistOrLogin();
    }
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
        // The cast drops the fraction: 2.49 s of 5 s gives 49.8 and shows 49%. The clamp above
        // makes the last step exactly 100% and a slider value of 1.
        const int percent = static_cast<int>(curTime * 100 / loadingTime);
        if (progress) progress->SetText(CompositeFormat::Format("{0}%", percent));
        if (slider) slider->SetValue(curTime / loadingTime);
        if (Ready()) {
            Completed();
            co_return;
        }
        // The bar is full but another job is still running; that job calls Completed when it
        // finishes.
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

void LoadingWindow::RegistOrLogin() {
    const bool timeKnown = UserInfo::Ts() != 0;
    if (timeKnown && !UserInfo::UserToken().empty()) {
        NetManager::Instance()->Login([this] { LoginSuccess(); }, [this] { RegistOrLogin(); });
        return;
    }
    if (timeKnown && AnalysisController::Received) {
        Regist();
        return;
    }
    ph::Routines::Start(*this, WaitForSignInNeeds());
}

void LoadingWindow::Regist() {
    // A failure goes back through RegistOrLogin, so the token is looked at again before choosing
    // between login and registration.
    NetManager::Instance()->Regist([this] { LoginSuccess(); }, [this] { RegistOrLogin(); });
}

ph::Routine LoadingWindow::WaitForSignInNeeds() {
    UIManager::Instance()->ShowWindow("NetLoadingWindow");
    while (!(AnalysisController::Received && UserInfo::Ts() != 0)) co_await ph::EndOfFrame();
    UIManager::Instance()->HideWindow("NetLoadingWindow");
    RegistOrLogin();
}

void LoadingWindow::LoginSuccess() {
    logined = true;
    if (loaded && isLoadedAssetBundle) Completed();
}

void LoadingWindow::Completed() {
    // The loading window shows once per run.
    if (completed_) return;
    // Set before the windows change, so a second call returns at once.
    completed_ = true;
    Hide();
    UIManager::Instance()->ShowWindow(MainWindow::Name);
}
