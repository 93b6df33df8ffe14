// AdHelper: the moments at which the game offers an interstitial, each with
// its placement. Whether one shows is the host's answer (AdController).
#pragma once

class AdHelper {
public:
    // "game_start": right before a level starts from the home window, from
    // the local level 3 on.
    static void OnStartGame();
    // "game_restart": the failure window's restart.
    static void OnRestartGame();
    // "close_setting": the settings window closes.
    static void OnCloseSettingWindow();
    // "app_resume": the application is back in the foreground, unless an
    // advert was displayed since the last return (that return only clears
    // the mark).
    static void OnApplicationResume();
    // "remove_60": the item manager removed a multiple of 60 pairs (it checks
    // readiness itself).
    static void OnRemove60Group();
};
