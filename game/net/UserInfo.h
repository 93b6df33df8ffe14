// UserInfo: the account as the game server reports it. Its persisted values
// (identity, sign-in token, coins and two flags) live in the persisted
// key-value store, the token in the protected credential store; its run-time
// values (balance, strength, rewards, mode) start empty at each launch and
// are filled by the sign-in. It also keeps the client's estimate of the
// server clock (`Ts`). A static holder; main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "game/net/HttpInfo.h"
#include "game/util/DateTime.h"

class UserInfo {
public:
    using PassRewardInfo = ::PassRewardInfo;
    using WheelRewardInfo = ::WheelRewardInfo;

    // --- persisted values -------------------------------------------------------
    // The account id: the registration token's text before its first ".".
    static std::string UserId();
    static void SetUserId(std::string_view value);
    // The sign-in token, kept in the credential store (sealed at rest). A
    // stored value that cannot be opened reads as "" (the game registers again).
    static std::string UserToken();
    static void SetUserToken(std::string_view value);
    static std::string EmailAccount();
    static void SetEmailAccount(std::string_view value);
    // Coins credited by level rewards of type 1 (default 2000).
    static std::int32_t Coins();
    static void SetCoins(std::int32_t value);
    static bool IsGuideWithDraw();
    static void SetIsGuideWithDraw(bool value);
    static bool IsRated();
    static void SetIsRated(bool value);

    // --- run-time values ------------------------------------------------------------
    // The server time in Unix milliseconds when it was stored; 0 = none yet.
    static inline std::int64_t ts = 0;
    // The local clock when `ts` was stored.
    static inline std::chrono::system_clock::time_point tsDateTime{};
    static inline std::int32_t CurLevel = 0;
    // Account mode: 0 cash mode, anything else plain mode.
    static inline std::int32_t N1 = 0;
    static inline std::int32_t Usd = 0;
    static inline std::int32_t Strength = 0;
    static inline std::int32_t MaxStrength = 0;
    static inline double LeftRecoverStrengthMilliseconds = 0;
    static inline std::int64_t RecoverStrengthMilliseconds = 0;
    static inline std::int32_t DailyADStrength = 0;
    static inline std::int32_t AdvStrength = 0;
    static inline std::int32_t LoginDay = 0;
    static inline std::int32_t TotalDay = 0;
    static inline std::int32_t GCount = 0;
    static inline PassRewardInfo passRewardInfo{};
    static inline WheelRewardInfo wheelRewardInfo{};
    // The server's date and time at sign-in, advanced by the strength
    // controller; the local clock until sign-in.
    static inline DateTime CurTime = DateTime::Now();

    // The estimate of the server's clock now, in Unix milliseconds: 0 while
    // `ts` is 0, else `ts` plus the local clock's advance since `tsDateTime`.
    static std::int64_t Ts();
    // Stores a server time (Unix milliseconds) read at this moment.
    static void SetTs(std::int64_t value);

    // The registration answer: stores the id and token (split at the first
    // ".") and the account values. A malformed answer stores nothing and is
    // a failure naming the fault.
    static ph::Result<void> RegistSuccess(std::string_view jsonData);
    // The sign-in answer: the account values.
    static ph::Result<void> LoginSuccess(std::string_view jsonData);
    // Stores every member of `info`, "NowTime" last; then turns on the
    // strength controller's clock, checks the refill and hands UserId to the
    // advertising host. A "NowTime" the date parser cannot read is a failure
    // after the other members are stored.
    static ph::Result<void> ParseUserInfo(const HttpInfo::LoginInfo& info);

    // True when this run plays without a game server: started plain, or the
    // settings name no game server or no server key. The loading window then signs nobody in
    // and the account is in plain mode.
    static bool PlainMode();
    static void SetPlainMode(bool plain) { plainMode_ = plain; }

    // The folder of the credential store; the settings' user folder unless
    // set (tests). Setting it closes the store in use.
    static void UseCredentialFolder(const std::filesystem::path& folder);
    // The run-time values back to a fresh launch (tests, Engine::Reset).
    static void ResetRunTime();

private:
    static inline bool plainMode_ = false;
};
