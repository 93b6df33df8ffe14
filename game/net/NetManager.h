// NetManager: the game's client of the game server and of the time server,
// one operation per server call. Each builds a request task, adds its fields
// in a fixed order, sends it, and on the answer updates UserInfo and calls
// the caller's callbacks. Windowed calls cover the screen with
// "NetLoadingWindow" while under way and open "NetErrorWindow" (whose retry
// runs the call's error callback) when they fail. A single-instance manager;
// every task's send routine runs on it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/net/NetTypes.h"
#include "game/net/HttpTask.h"
#include "game/util/SingletonManager.h"

class NetManager : public SingletonManager<NetManager> {
public:
    static constexpr const char* ClassName = "NetManager";
    using Callback = std::function<void()>;

    // The game server's and the time server's base addresses (settings) and
    // the constant path prefix of the game's calls.
    static std::string rootUrl();
    static std::string timeUrl();
    static constexpr const char* gameUrl = "/tova";

    // The endpoints.
    struct GameUrl {
        std::string loadNativeAdUnit;
        std::string regist;
        std::string login;
        std::string costStrength;
        std::string wheel;
        std::string queryStrength;
        std::string watchVideoEarnStrength;
        std::string passMission;
        std::string withdraw;
        std::string interstitial;
        std::string unixTime;
    };
    // Built from the settings in force the first time it is read after a
    // settings change.
    static const GameUrl& Urls();

    // Registers as the request tasks' runner, then the base set-up.
    void Init() override;

    // --- the calls ------------------------------------------------------------------
    // The time server: a POST with no body; `callback` gets the task.
    void GetUnixTime(HttpTask::Callback callback);
    void Regist(Callback successCallback, Callback errorCallback);
    void Login(Callback successCallback, Callback errorCallback);
    // Pays a game start. Each start is named ("StartId"); a start whose
    // answer did not arrive keeps its name, so the player's next press (the
    // error window's retry) sends the same start again and the server,
    // having charged it already, answers without charging twice.
    void CostStrength(Callback successCallback, Callback errorCallback);
    void QueryStrength();
    void WatchVideoAddStrength(Callback successCallback, Callback errorCallback);
    // Reports the passed level `mission`; the pending reward is credited
    // locally only when `mission` is the level it is paid at.
    void PassMission(Callback successCallback, Callback errorCallback, std::int32_t mission);
    // `accountCom` none leaves "AccountCom" out; an empty text sends "".
    void WithDraw(Callback callback, Callback errorCallback, const std::string& account,
                  const std::string& email, const std::string& name,
                  const std::optional<std::string>& accountCom);
    void InterstitialCompleted();
    void ClaimWheelReward(Callback successCallback, Callback errorCallback);
    void RequestNativeAdUnit(std::function<void(const std::string&)> successCallback,
                             Callback errorCallback, const std::string& adId,
                             const std::string& slotId);

    // The boot's server-time request: GetUnixTime, handing `answer` the
    // status and text. A failed try reaches `answer` only after a pause that
    // doubles from 0.25 s up to 4 s of real time (back to the start after a
    // success), so a caller that asks again at once on failure does not spin
    // without a network.
    void GetServerTime(std::function<void(int status, const std::string& text)> answer);
    // The pause before the next failed try is reported, in seconds.
    float ServerTimeBackoff() const { return timeBackoff_; }

    // The two-argument DoPost: an HTML form, not enciphered, no task.
    void DoPost(const std::string& url, const ph::HttpFormFields& fields,
                std::function<void(const ph::HttpResponse*)> callback);
    // The three-argument DoPost: a request task for `url`.
    HttpTask DoPost(const std::string& url, HttpTask::Callback callback, bool encrypt);

protected:
    void OnDestroy() override;

private:
    // The common frame of a windowed call: shows the loading window, sends
    // the task made by `fill`, hides the window on the answer; on status 200
    // runs `onAnswer`, else opens the error window with `errorCallback`.
    void Windowed(const std::string& url, const std::function<void(HttpTask&)>& fill,
                  std::function<void(const std::string&)> onAnswer, Callback errorCallback,
                  bool logFailure);
    void Quiet(const std::string& url);

    static void AddSigned(HttpTask& task);

    float timeBackoff_ = 0;
    std::string startId_;  // the start not yet answered, or empty
};
