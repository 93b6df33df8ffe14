/*
 * Keeps the account state in three places: persisted values in data objects, the token in a
 * credential store opened on demand, and run-time values in plain statics. A registration answer
 * is split into id and token and then joins the sign-in path in ParseUserInfo, which fills the
 * statics before it starts the strength clock and refill. The server clock is a stored time plus
 * the local time elapsed since. Storing a server time or an answer also ties the statics to the
 * engine's reset.
 */
#include "game/net/UserInfo.h"

#include <chrono>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Settings.h"
#include "engine/store/CredentialStore.h"
#include "game/data/BoolData.h"
#include "game/data/IntData.h"
#include "game/data/StringData.h"
#include "game/host/AdController.h"
#include "game/net/StrengthController.h"
#include "game/util/Dbg.h"

namespace {

// Like the four accessors below, builds its data object on the first call, so none depends on the
// order of static initialisation.
StringData& UserIdData() {
    static StringData data("UserId", "");
    return data;
}
StringData& EmailAccountData() {
    static StringData data("EmailAccount", "");
    return data;
}
IntData& CoinsData() {
    static IntData data("Coins", 2000);
    return data;
}
BoolData& IsGuideWithDrawData() {
    static BoolData data("IsGuideWithDraw", false);
    return data;
}
BoolData& IsRatedData() {
    static BoolData data("IsRated", false);
    return data;
}

constexpr std::string_view TokenKey = "UserToken";

// An unset folder means the settings' user folder. The failed flag stops further attempts to open
// the store until UseCredentialFolder clears it.
struct Credentials {
    std::optional<std::filesystem::path> folder;
    std::optional<ph::CredentialStore> store;
    bool failed = false;
};

Credentials& Creds() {
    static Credentials c;
    return c;
}

// The credential store, opened on first use; null (logged once) when it
// cannot be opened, so the account is simply not remembered.
ph::CredentialStore* Store() {
    Credentials& c = Creds();
    if (c.store) return &*c.store;
    if (c.failed) return nullptr;
    const std::filesystem::path folder =
        c.folder ? *c.folder : std::filesystem::path(ph::Settings::Current().userDir);
    auto opened = ph::CredentialStore::Open(folder);
    if (!opened) {
        c.failed = true;
        Dbg::LogError("UserInfo: the credential store cannot be opened: " + opened.Error());
        return nullptr;
    }
    // The returned pointer leads into this static optional and is good only until
    // UseCredentialFolder resets it, so callers fetch it for each use and do not keep it.
    c.store.emplace(std::move(opened).Value());
    return &*c.store;
}

// Clears the run-time values on Engine::Reset, so no test inherits another's.
class UserInfoReset final : public ph::FrameSystem {
public:
    void Step(ph::FramePhase) override {}
    void Reset() override { UserInfo::ResetRunTime(); }
};

void InstallReset() {
    static UserInfoReset resetter;
    static bool installed = false;
    if (installed) return;
    installed = true;
    ph::Engine::Install(resetter);
}

}  // namespace

std::string UserInfo::UserId() {
    return UserIdData().Value();
}
void UserInfo::SetUserId(std::string_view value) {
    UserIdData().SetValue(value);
}

std::string UserInfo::UserToken() {
    ph::CredentialStore* store = Store();
    if (!store) return "";
    // Two outcomes give an empty text: a read that fails, which is logged, and a read that
    // succeeds but finds no token, which is not.
    auto got = store->Get(TokenKey);
    if (!got) {
        Dbg::LogError("UserInfo: the stored sign-in token cannot be read");
        return "";
    }
    return got->value_or("");
}

void UserInfo::SetUserToken(std::string_view value) {
    ph::CredentialStore* store = Store();
    if (!store) return;
    if (auto set = store->Set(TokenKey, value); !set)
        Dbg::LogError("UserInfo: the sign-in token cannot be stored: " + set.Error());
}

std::string UserInfo::EmailAccount() {
    return EmailAccountData().Value();
}
void UserInfo::SetEmailAccount(std::string_view value) {
    EmailAccountData().SetValue(value);
}
std::int32_t UserInfo::Coins() {
    return CoinsData().Value();
}
void UserInfo::SetCoins(std::int32_t value) {
    CoinsData().SetValue(value);
}
bool UserInfo::IsGuideWithDraw() {
    return IsGuideWithDrawData().Value();
}
void UserInfo::SetIsGuideWithDraw(bool value) {
    IsGuideWithDrawData().SetValue(value);
}
bool UserInfo::IsRated() {
    return IsRatedData().Value();
}
void UserInfo::SetIsRated(bool value) {
    IsRatedData().SetValue(value);
}

std::int64_t UserInfo::Ts() {
    if (ts == 0) return 0;
    // With ts at 1000000 and 2.5 s passed on the local clock since SetTs, the result is 1002500.
    const auto advanced = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now() - tsDateTime);
    return ts + advanced.count();
}

void UserInfo::SetTs(std::int64_t value) {
    InstallReset();
    tsDateTime = std::chrono::system_clock::now();
    ts = value;
}

ph::Result<void> UserInfo::RegistSuccess(std::string_view jsonData) {
    auto info = HttpInfo::ReadRegisterInfo(jsonData);
    if (!info) return ph::Fail(info.Error());
    const std::string& token = info->Token;
    // Only the first dot splits: "ab.cd.ef" gives the id "ab" and the token "cd.ef". Without a dot
    // the function returns before either setter runs.
    const std::size_t dot = token.find('.');
    if (dot == std::string::npos) return ph::Fail("the registration token holds no '.'");
    SetUserId(std::string_view(token).substr(0, dot));
    SetUserToken(std::string_view(token).substr(dot + 1));
    return ParseUserInfo(*info);
}

ph::Result<void> UserInfo::LoginSuccess(std::string_view jsonData) {
    auto info = HttpInfo::ReadLoginInfo(jsonData);
    if (!info) return ph::Fail(info.Error());
    return ParseUserInfo(*info);
}

ph::Result<void> UserInfo::ParseUserInfo(const HttpInfo::LoginInfo& info) {
    InstallReset();
    CurLevel = info.Level;
    Usd = info.Usd;
    // Members with a trailing underscore carry the full amount: Strength_ is the maximum and
    // Milliseconds_ the whole refill period, while Milliseconds is what remains of the current
    // one.
    Strength = info.Strength;
    MaxStrength = info.Strength_;
    LeftRecoverStrengthMilliseconds = info.Milliseconds;
    RecoverStrengthMilliseconds = info.Milliseconds_;
    DailyADStrength = info.DailyADStrength;
    AdvStrength = info.AdvStrength;
    GCount = info.GCount;
    LoginDay = info.Dayth;
    TotalDay = info.Days;
    passRewardInfo = info.LvRwd;
    N1 = info.N1;
    wheelRewardInfo.Id = info.SId;
    wheelRewardInfo.Count = info.SThis;
    wheelRewardInfo.Amount = info.SAmount;
    wheelRewardInfo.Type = info.SType;
    wheelRewardInfo.Multiple = info.SMultiple;
    wheelRewardInfo.Index = info.SIndex;
    // A failure from here on returns before CurTime, the strength controller and the advertising
    // id are touched.
    const std::optional<DateTime> now = DateTime::Parse(info.NowTime);
    if (!now) return ph::Fail("the sign-in answer's NowTime is not a date");
    // The strength clock advances CurTime through the system clock, which
    // counts nanoseconds and so spans only the years 1677 to 2262.
    using Clock = std::chrono::system_clock;
    const auto span = [](Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    };
    // The day kept free at each end leaves the clock room to advance. With nanoseconds in 64 bits
    // the last millisecond is 9223372036854, so the highest accepted value is 9223285636854.
    // Comparing in milliseconds avoids converting an out-of-range date to nanoseconds first.
    constexpr std::int64_t DayMs = 24LL * 60 * 60 * 1000;
    const std::int64_t ms = now->MillisecondsSince1970();
    if (ms < span(Clock::time_point::min()) + DayMs || ms > span(Clock::time_point::max()) - DayMs)
        return ph::Fail("the sign-in answer's NowTime is outside the clock's years");
    CurTime = *now;

    // This must follow the assignments above: the controller's Update adds to CurTime, and
    // CheckAddStrength runs the refill up to its first wait inside the call. With strength 3 of 5,
    // nothing left to wait and a period of 60000, strength is already 4 when it returns.
    StrengthController* strength = StrengthController::Instance();
    strength->updateCurTime = true;
    strength->CheckAddStrength();
    // RegistSuccess stores the new id before it calls this function, so a fresh registration hands
    // on its own id here.
    AdController::SetUserIdentifier(UserId());
    return {};
}

bool UserInfo::PlainMode() {
    // Without a server key no request can be sealed, so no server is reached.
    const ph::Settings& settings = ph::Settings::Current();
    return plainMode_ || settings.gameServerUrl.empty() || settings.serverKey.empty();
}

void UserInfo::UseCredentialFolder(const std::filesystem::path& folder) {
    Credentials& c = Creds();
    // Dropping the store makes the next Store call open one in the new folder, and clearing the
    // flag lets it try again after an earlier failure.
    c.store.reset();
    c.failed = false;
    c.folder = folder;
}

// Leaves the persisted values, the credential store and the plain mode flag as they are.
void UserInfo::ResetRunTime() {
    ts = 0;
    tsDateTime = {};
    CurLevel = 0;
    N1 = 0;
    Usd = 0;
    Strength = 0;
    MaxStrength = 0;
    LeftRecoverStrengthMilliseconds = 0;
    RecoverStrengthMilliseconds = 0;
    DailyADStrength = 0;
    AdvStrength = 0;
    LoginDay = 0;
    TotalDay = 0;
    GCount = 0;
    passRewardInfo = {};
    wheelRewardInfo = {};
    CurTime = DateTime::Now();
}
