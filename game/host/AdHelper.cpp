/*
 * Forwards each moment to AdController with its placement and no closing action, so the game never
 * waits on the advert.
 */
#include "game/host/AdHelper.h"

#include "game/data/PlayerData.h"
#include "game/host/AdController.h"

void AdHelper::OnStartGame() {
    if (PlayerData::CurLevel().Value() > 2) AdController::ShowInterstitialAd("game_start");
}

void AdHelper::OnRestartGame() {
    AdController::ShowInterstitialAd("game_restart");
}

void AdHelper::OnCloseSettingWindow() {
    AdController::ShowInterstitialAd("close_setting");
}

void AdHelper::OnApplicationResume() {
    // Coming back from a displayed advert is also a resume; the mark stops it from offering
    // another at once.
    if (AdController::caseAdPauseApp) {
        AdController::caseAdPauseApp = false;
        return;
    }
    AdController::ShowInterstitialAd("app_resume");
}

void AdHelper::OnRemove60Group() {
    AdController::ShowInterstitialAd("remove_60");
}
