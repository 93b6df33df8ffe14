// Settings: what differs between builds and machines, read from one JSON
// settings file with environment overrides. Nothing here is compiled in.
//
// The file is found through PAIRHEAP_SETTINGS (a path), else
// "config/settings.json" under the working folder. Each field can be
// overridden by an environment variable:
//
//   field             variable                  meaning
//   dataDir           PAIRHEAP_DATA_DIR         the data folder the game loads
//   userDir           PAIRHEAP_USER_DIR         the user folder (persisted store)
//   gameServerUrl     PAIRHEAP_GAME_SERVER_URL  game server base address
//   timeServerUrl     PAIRHEAP_TIME_SERVER_URL  time server base address
//   serverKey         PAIRHEAP_SERVER_KEY       body-envelope key, 64 hex digits
//   tableKey          PAIRHEAP_TABLE_KEY        table cipher key, 16 ASCII characters
//   packageId         PAIRHEAP_PACKAGE_ID       the application's package identifier
//   caFile            PAIRHEAP_CA_FILE          CA bundle for HTTPS ("" = system)
//
// The optional object "desktopHost" sets the desktop host (DesktopHostSettings
// below); each of its members has a default and an override of its own.
//
// Relative folders and files are taken relative to the settings file's folder.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace ph {

// How the desktop host activity behaves, so players get working adverts and
// tests can drive every path. Members of "desktopHost", all optional:
//
//   member              variable                              default
//   ads                 PAIRHEAP_DESKTOP_ADS                  "ready"
//   adLoadSeconds       PAIRHEAP_DESKTOP_AD_LOAD_SECONDS      1
//   adLateSeconds       PAIRHEAP_DESKTOP_AD_LATE_SECONDS      30
//   adSeconds           PAIRHEAP_DESKTOP_AD_SECONDS           5
//   userType            PAIRHEAP_DESKTOP_USER_TYPE            1
//   attributionSeconds  PAIRHEAP_DESKTOP_ATTRIBUTION_SECONDS  1
//   locale              PAIRHEAP_DESKTOP_LOCALE               "" (from LANG)
//
// ads: "ready" (adverts load after adLoadSeconds and pay out), "unavailable"
// (none ever loads), "late" (each load takes adLateSeconds), "failToShow"
// (adverts load but fail when shown), "skipped" (a rewarded video is shown
// and closed before its end, without reward). Times are seconds of real time.
struct DesktopHostSettings {
    std::string ads = "ready";
    double adLoadSeconds = 1;
    double adLateSeconds = 30;
    double adSeconds = 5;
    int userType = 1;
    double attributionSeconds = 1;
    std::string locale;
};

struct Settings {
    std::string dataDir;
    std::string userDir;
    std::string gameServerUrl;
    std::string timeServerUrl;
    std::string serverKey;
    std::string tableKey;
    std::string packageId;
    std::string caFile;
    DesktopHostSettings desktopHost;

    // Reads and checks the settings file at `path`, then applies the
    // environment overrides. Errors name the file and the field.
    static Result<Settings> Load(const std::string& path);
    // Parses settings text; `fileName` and `baseDir` are for messages and
    // relative paths.
    static Result<Settings> Parse(std::string_view jsonText, const std::string& fileName,
                                  const std::string& baseDir);
    // The settings file to use: PAIRHEAP_SETTINGS, else config/settings.json.
    static std::string DefaultPath();

    // The settings of this run, loaded on first use from DefaultPath(). A
    // failure is fatal for the game and raises ph::Error with the message.
    static const Settings& Current();
    // Replaces the settings of this run (tools and tests).
    static void SetCurrent(Settings settings);
};

}  // namespace ph
