/*
 * Sends the game's requests and stores what the answers bring in the shared UserInfo state.
 * Requests the player waits for go through Windowed, which shows the loading window, fills and
 * sends an enciphered task, and on status 200 passes the answer text to the request's own handler;
 * otherwise it opens the error window. Quiet sends signed requests and looks only at the status,
 * and GetServerTime delays the report of a failure by a growing pause. Handlers may throw
 * BadAnswer, which Windowed catches; whatever the handler stored before that point stays stored.
 */
#include "game/net/NetManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/Settings.h"
#include "engine/crypto/RandomBytes.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "game/host/AnalysisController.h"
#include "game/host/PlatformController.h"
#include "game/net/StrengthController.h"
#include "game/net/UserInfo.h"
#include "game/screens/NetErrorWindow.h"
#include "game/ui/UIManager.h"
#include "game/util/Dbg.h"

namespace {

constexpr const char* LoadingWindowName = "NetLoadingWindow";
constexpr const char* ErrorWindowName = "NetErrorWindow";
constexpr float FirstBackoffSeconds = 0.25F;
constexpr float MaxBackoffSeconds = 4.0F;

// A member the answer lacks or holds in the wrong form: the handling of the
// answer stops there.
struct BadAnswer : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads an answer's members by name, in the order the handling needs them.
class AnswerReader {
public:
    // Throws from the constructor, so a reader that exists holds a JSON object.
    explicit AnswerReader(const std::string& text)
        : json_(nlohmann::json::parse(text, nullptr, false)) {
        if (json_.is_discarded()) throw BadAnswer("the answer is not JSON");
        if (!json_.is_object()) throw BadAnswer("the answer is not a JSON object");
    }

    // The reference leads into `json_` and is good only while the reader lives.
    const nlohmann::json& Member(const char* name) const {
        auto it = json_.find(name);
        if (it == json_.end()) throw BadAnswer(std::string("the member '") + name + "' is missing");
        return *it;
    }

    // Stricter than the record reads of HttpInfo: a missing member, a null and 5.0 all raise
    // BadAnswer. An integer out of range falls through to the same throw at the end.
    std::int32_t Int(const char* name) const {
        const nlohmann::json& v = Member(name);
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return static_cast<std::int32_t>(u);
        } else if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if (i >= std::numeric_limits<std::int32_t>::min() &&
                i <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(i);
        }
        throw BadAnswer(std::string("the member '") + name + "' is not a 32-bit integer");
    }

private:
    nlohmann::json json_;
};

UIManager* Windows() {
    return UIManager::Instance();
}

}  // namespace

std::string NetManager::rootUrl() {
    return ph::Settings::Current().gameServerUrl;
}
std::string NetManager::timeUrl() {
    return ph::Settings::Current().timeServerUrl;
}

// The addresses are built on the first call and again when either server address in the settings
// has changed, so a change takes effect at the next request. The returned reference is to the one
// static set, which a later rebuild overwrites.
const NetManager::GameUrl& NetManager::Urls() {
    static GameUrl urls;
    static std::string builtFor;
    static std::string builtForTime;
    const std::string root = rootUrl();
    const std::string time = timeUrl();
    // An empty `regist` marks the first call; once built it holds at least its path.
    if (urls.regist.empty() || root != builtFor || time != builtForTime) {
        const std::string game = root + gameUrl;
        // Hangs directly off the root, without the `gameUrl` part the other game addresses carry.
        urls.loadNativeAdUnit = root + "/adbox/v1/load";
        urls.regist = game + "/register";
        urls.login = game + "/login";
        urls.costStrength = game + "/gonext";
        urls.wheel = game + "/spin";
        urls.queryStrength = game + "/strength";
        urls.watchVideoEarnStrength = game + "/strength/adv";
        urls.passMission = game + "/reward";
        urls.withdraw = game + "/goods/20";
        urls.interstitial = game + "/adi";
        urls.unixTime = time + "/ctime";
        builtFor = root;
        builtForTime = time;
    }
    return urls;
}

void NetManager::Init() {
    SingletonManager<NetManager>::Init();
    // Only the object that is `_instance` after the base Init becomes the runner, so a second copy
    // does not take over the tasks.
    if (_instance == this) HttpTask::SetRunner(this);
}

void NetManager::OnDestroy() {
    // The runner is kept as a plain pointer, so it must be cleared before this object goes. Both
    // comparisons keep a copy that is not in charge from clearing the entries of the one that is.
    if (HttpTask::Runner() == this) HttpTask::SetRunner(nullptr);
    if (_instance == this) _instance = nullptr;
}

// Only builds the task. Nothing is sent until the caller has added the fields and called Send.
HttpTask NetManager::DoPost(const std::string& url, HttpTask::Callback callback, bool encrypt) {
    return HttpTask(url, std::move(callback), encrypt);
}

// The callback gets null when no answer arrived. Otherwise the pointer leads to the client's own
// response object, so a callback that needs the data later must copy it.
void NetManager::DoPost(const std::string& url, const ph::HttpFormFields& fields,
                        std::function<void(const ph::HttpResponse*)> callback) {
    ph::HttpClient::PostForm(url, fields, [callback](const ph::HttpResponse& response) {
        if (!callback) return;
        callback(response.Answered() ? &response : nullptr);
    });
}

// A task refuses a field name added twice, so a fill that calls this must not add Token or Ts
// itself.
void NetManager::AddSigned(HttpTask& task) {
    task.AddField("Token", UserInfo::UserToken());
    task.AddField("Ts", UserInfo::Ts());
}

// `fill` runs before this returns and may refer to the caller's locals. `onAnswer` and
// `errorCallback` run or are kept after that and must own what they use.
void NetManager::Windowed(const std::string& url, const std::function<void(HttpTask&)>& fill,
                          std::function<void(const std::string&)> onAnswer, Callback errorCallback,
                          bool logFailure) {
    Windows()->ShowWindow(LoadingWindowName);
    HttpTask task = DoPost(
        url,
        [url, onAnswer = std::move(onAnswer), errorCallback = std::move(errorCallback),
         logFailure](HttpTask& done) {
            // Hidden before the status is looked at, so the loading window goes on success, on
            // failure and when the handler throws.
            Windows()->HideWindow(LoadingWindowName);
            if (done.StatusCode() == 200) {
                try {
                    onAnswer(done.DataAsText());
                } catch (const BadAnswer& bad) {
                    // A malformed answer with status 200 is only logged; the error window and
                    // `errorCallback` belong to the other statuses.
                    Dbg::LogError("NetManager: the answer of " + url +
                                  " is malformed: " + bad.what());
                }
                return;
            }
            Windows()->ShowWindow(ErrorWindowName);
            // The error callback is not called here but stored as the window's confirm action, in
            // place of the one an earlier failure left.
            NetErrorWindow::OnConfirm = errorCallback;
            if (logFailure) Dbg::LogError("Network error!");
        },
        true);
    // The fields must be in before Send, which makes the body at once and moves the task away. The
    // overload with `*this` runs the routine on this component, whichever runner is set.
    fill(task);
    task.Send(*this);
}

void NetManager::Quiet(const std::string& url) {
    HttpTask task = DoPost(
        url,
        [](HttpTask& done) {
            if (done.StatusCode() != 200) Dbg::LogError("Network error!");
        },
        true);
    AddSigned(task);
    task.Send(*this);
}

// With no fields the body is empty, so there is nothing to encipher.
void NetManager::GetUnixTime(HttpTask::Callback callback) {
    HttpTask task = DoPost(Urls().unixTime, std::move(callback), false);
    task.Send(*this);
}

// Makes one request and does not repeat it. The pause before a failure is passed on slows down a
// caller that asks again from within `answer`.
void NetManager::GetServerTime(std::function<void(int, const std::string&)> answer) {
    GetUnixTime([this, answer = std::move(answer)](HttpTask& done) {
        const int status = static_cast<int>(done.StatusCode());
        const std::string text = done.DataAsText();
        if (status == 200) {
            timeBackoff_ = 0;
            if (answer) answer(status, text);
            return;
        }
        // Failures in a row wait 0.25, 0.5, 1, 2 and then 4 seconds, where the pause stays; one
        // answer with status 200 sets it back to 0.
        timeBackoff_ =
            timeBackoff_ <= 0 ? FirstBackoffSeconds : std::min(timeBackoff_ * 2, MaxBackoffSeconds);
        const float pause = timeBackoff_;
        // The values go in as parameters because the routine's frame keeps those across the wait.
        // Captures would live in the temporary lambda object, which is gone once this statement
        // ends. `text` is a copy for a like reason: the task does not outlast its callback.
        ph::Routines::Start(*this,
                            [](float seconds, int s, std::string t,
                               std::function<void(int, const std::string&)> a) -> ph::Routine {
                                co_await ph::WaitRealSeconds(seconds);
                                if (a) a(s, t);
                            }(pause, status, text, answer));
    });
}

// Sends no Token, unlike the signed requests, since the registration answer is what brings one.
void NetManager::Regist(Callback successCallback, Callback errorCallback) {
    Windowed(
        Urls().regist,
        [](HttpTask& t) {
            t.AddField("N1", AnalysisController::UserType);
            t.AddField("Ts", UserInfo::Ts());
            t.AddField("Cc", PlatformController::Country());
        },
        [successCallback](const std::string& text) {
            // A failed store is turned into BadAnswer, so Windowed logs the reason and the success
            // callback is skipped.
            if (auto stored = UserInfo::RegistSuccess(text); !stored)
                throw BadAnswer(stored.Error());
            if (successCallback) successCallback();
        },
        std::move(errorCallback), false);
}

void NetManager::Login(Callback successCallback, Callback errorCallback) {
    Windowed(
        Urls().login, [](HttpTask& t) { AddSigned(t); },
        [successCallback](const std::string& text) {
            if (auto stored = UserInfo::LoginSuccess(text); !stored)
                throw BadAnswer(stored.Error());
            if (successCallback) successCallback();
        },
        std::move(errorCallback), false);
}

// `startId_` names one start and outlives a failed request, so trying again sends the same name
// instead of a new one. It is cleared only after an answer whose two members could be read.
void NetManager::CostStrength(Callback successCallback, Callback errorCallback) {
    if (startId_.empty()) {
        // 128 random bits in hex; without them the start goes unnamed and
        // is charged as every unnamed start is.
        if (ph::Result<ph::Bytes> bits = ph::RandomBytes(16)) {
            static constexpr char Digits[] = "0123456789abcdef";
            for (const std::uint8_t b : *bits) {
                // The high four bits come first, so 0x3f gives "3f" and the 16 bytes give 32
                // digits.
                startId_ += Digits[b >> 4];
                startId_ += Digits[b & 15];
            }
        }
    }
    // Both lambdas hold their own copy of the name, so the answer can later be matched to the
    // request it belongs to.
    Windowed(
        Urls().costStrength,
        [startId = startId_](HttpTask& t) {
            AddSigned(t);
            t.AddField("RewardId", UserInfo::passRewardInfo.Id);
            if (!startId.empty()) t.AddField("StartId", startId);
        },
        [this, successCallback, startId = startId_](const std::string& text) {
            const AnswerReader read(text);
            UserInfo::Strength = read.Int("Strength");
            UserInfo::LeftRecoverStrengthMilliseconds = read.Int("Milliseconds");
            // The comparison keeps a late answer to an earlier request from clearing the name of a
            // newer start.
            if (startId_ == startId) startId_.clear();  // answered: the next start is new
            StrengthController::Instance()->CheckAddStrength();
            if (successCallback) successCallback();
        },
        std::move(errorCallback), false);
}

void NetManager::QueryStrength() {
    Quiet(Urls().queryStrength);
}

void NetManager::InterstitialCompleted() {
    Quiet(Urls().interstitial);
}

// "Avth" carries the count held before this request, and the answer's DailyADStrength then
// replaces it. The members are stored one by one, so if that last one is missing the other two
// stay stored and the success callback is skipped.
void NetManager::WatchVideoAddStrength(Callback successCallback, Callback errorCallback) {
    Windowed(
        Urls().watchVideoEarnStrength,
        [](HttpTask& t) {
            AddSigned(t);
            t.AddField("Avth", UserInfo::DailyADStrength);
        },
        [successCallback](const std::string& text) {
            const AnswerReader read(text);
            UserInfo::Strength = read.Int("Strength");
            UserInfo::LeftRecoverStrengthMilliseconds = read.Int("Milliseconds");
            UserInfo::DailyADStrength = read.Int("DailyADStrength");
            StrengthController::Instance()->CheckAddStrength();
            if (successCallback) successCallback();
        },
        std::move(errorCallback), true);
}

void NetManager::PassMission(Callback successCallback, Callback errorCallback,
                             std::int32_t mission) {
    // Decided at sending and captured, so a change of the pending reward in the meantime does not
    // alter it. With `This` at 12, mission 12 pays, while mission 11 only raises the level.
    const bool paysNow = mission == UserInfo::passRewardInfo.This;
    Windowed(
        Urls().passMission,
        [](HttpTask& t) {
            AddSigned(t);
            t.AddField("RewardId", UserInfo::passRewardInfo.Id);
            t.AddField("Mutiple", UserInfo::passRewardInfo.Multiple);
        },
        [successCallback, paysNow](const std::string& text) {
            if (paysNow) {
                // Refers to the live record, so the payment must come before the next reward is
                // stored over it below.
                const PassRewardInfo& reward = UserInfo::passRewardInfo;
                // Type 2 with an Amount of 250 adds 250 to Usd, which is 2.50 in cash. A type not
                // listed pays nothing, yet the level still goes up.
                switch (reward.Type) {
                    case 4:
                        UserInfo::Strength += reward.Amount;
                        break;
                    case 2:
                        UserInfo::Usd += reward.Amount;
                        break;
                    case 1:
                        UserInfo::SetCoins(UserInfo::Coins() + reward.Amount);
                        break;
                    default:
                        break;
                }
            }
            // The level and the callback come before the answer is parsed: status 200 alone counts
            // as passed. The callback therefore still finds the reward just paid in
            // `passRewardInfo`, and an answer without a proper "Rwd" leaves that record as it was.
            UserInfo::CurLevel += 1;
            if (successCallback) successCallback();
            const AnswerReader read(text);
            const nlohmann::json& rwd = read.Member("Rwd");
            if (!rwd.is_object()) throw BadAnswer("the member 'Rwd' is not an object");
            // ReadPassRewardInfo takes text, so the nested object is written out again first.
            // Members it lacks become 0 or false rather than keeping the old reward's values.
            auto next = HttpInfo::ReadPassRewardInfo(rwd.dump());
            if (!next) throw BadAnswer(next.Error());
            UserInfo::passRewardInfo = *next;
        },
        std::move(errorCallback), true);
}

void NetManager::WithDraw(Callback callback, Callback errorCallback, const std::string& account,
                          const std::string& email, const std::string& name,
                          const std::optional<std::string>& accountCom) {
    // The fill may capture the parameters by reference because Windowed runs it before returning;
    // the answer handler copies its callback instead.
    Windowed(
        Urls().withdraw,
        [&](HttpTask& t) {
            AddSigned(t);
            t.AddField("GCount", UserInfo::GCount);
            t.AddField("Account", account);
            t.AddField("AccountName", name);
            t.AddField("Email", email);
            // Without a value the field is left out of the body altogether, while an empty text is
            // still sent.
            if (accountCom) t.AddField("AccountCom", *accountCom);
        },
        [callback](const std::string& text) {
            // Runs before the answer is read, so the callback still sees the old Usd and GCount.
            if (callback) callback();
            const AnswerReader read(text);
            UserInfo::Usd = read.Int("Usd");
            UserInfo::GCount = read.Int("GCount");
        },
        std::move(errorCallback), true);
}

void NetManager::ClaimWheelReward(Callback successCallback, Callback errorCallback) {
    Windowed(
        Urls().wheel,
        [](HttpTask& t) {
            AddSigned(t);
            t.AddField("RewardId", UserInfo::wheelRewardInfo.Id);
        },
        [successCallback](const std::string& text) {
            // Called first, while `wheelRewardInfo` still describes the reward being claimed; the
            // lines after it replace that with the next one.
            if (successCallback) successCallback();
            const AnswerReader read(text);
            WheelRewardInfo& wheel = UserInfo::wheelRewardInfo;
            wheel.Id = read.Int("Id");
            // The server calls this member "This", and the wheel record keeps it as Count.
            wheel.Count = read.Int("This");
            wheel.Type = read.Int("Type");
            wheel.Amount = read.Int("Amount");
            wheel.Multiple = read.Int("Multiple");
            wheel.Index = read.Int("Index");
            UserInfo::Strength = read.Int("Strength");
            UserInfo::LeftRecoverStrengthMilliseconds = read.Int("Milliseconds");
            // Comes after both strength values are stored, so the controller works from the new
            // ones.
            StrengthController::Instance()->CheckAddStrength();
        },
        std::move(errorCallback), true);
}

// A plain form post outside the task path: no loading window, no Token and no enciphering.
void NetManager::RequestNativeAdUnit(std::function<void(const std::string&)> successCallback,
                                     Callback errorCallback, const std::string& adId,
                                     const std::string& slotId) {
    const ph::HttpFormFields fields{
        {"AdId", adId}, {"SlotId", slotId}, {"App", ph::Settings::Current().packageId}};
    ph::HttpClient::PostForm(Urls().loadNativeAdUnit, fields,
                             [successCallback, errorCallback](const ph::HttpResponse& response) {
                                 if (response.Answered() && response.status == 200) {
                                     if (successCallback) successCallback(response.body);
                                     return;
                                 }
                                 // Called at once both for no answer and for a status other than
                                 // 200. Only the log line below tells the two apart.
                                 if (errorCallback) errorCallback();
                                 if (response.Answered())
                                     Dbg::LogError("Network error! message is : HTTP " +
                                                   std::to_string(response.status));
                                 else
                                     Dbg::LogError("Network error!");
                             });
}
