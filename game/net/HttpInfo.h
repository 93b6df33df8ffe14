// HttpInfo: the records the game server answers with, read from its plain
// JSON answers. Member names equal the JSON member names.
//
// Reading rules: syntax that is not JSON, a member of the wrong kind (a text
// where an integer is read, a fraction, a number outside 32 bits) fails the
// whole read and nothing of the record is handed out; members that are
// missing keep their defaults (0, "", an empty reward record); members not
// listed are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

// The pending level reward (the account record names it as its own,
// `UserInfo.PassRewardInfo`).
struct PassRewardInfo {
    std::int32_t Id = 0;        // sent back as "RewardId"
    std::int32_t This = 0;      // the server level at which it is paid
    std::int32_t Type = 0;      // 1 coins, 2 cash in cents, 4 strength
    std::int32_t Amount = 0;    // how much is paid
    std::int32_t Multiple = 0;  // sent back as "Mutiple"
    bool Need = false;          // carried, not read
    std::int32_t Next = 0;      // the server level of the next cash reward

    bool operator==(const PassRewardInfo&) const = default;
};

// The pending wheel reward (`UserInfo.WheelRewardInfo`).
struct WheelRewardInfo {
    std::int32_t Id = 0;
    std::int32_t Count = 0;
    std::int32_t Type = 0;
    std::int32_t Amount = 0;
    std::int32_t Multiple = 0;
    std::int32_t Index = 0;

    // A member-wise copy.
    WheelRewardInfo Clone() const { return *this; }
    bool operator==(const WheelRewardInfo&) const = default;
};

class HttpInfo {
public:
    // The answer of sign-in, in the server's member order.
    struct LoginInfo {
        std::int32_t Level = 0;
        std::int32_t Usd = 0;
        std::int32_t Strength = 0;
        std::int32_t Strength_ = 0;
        std::int32_t Milliseconds = 0;
        std::int32_t Milliseconds_ = 0;
        std::int32_t DailyADStrength = 0;
        std::int32_t AdvStrength = 0;
        std::int32_t GCount = 0;
        std::int32_t Dayth = 0;
        std::int32_t Days = 0;
        PassRewardInfo LvRwd;
        std::int32_t N1 = 0;
        std::string NowTime;
        std::int32_t SId = 0;
        std::int32_t SThis = 0;
        std::int32_t SAmount = 0;
        std::int32_t SType = 0;
        std::int32_t SMultiple = 0;
        std::int32_t SIndex = 0;

        bool operator==(const LoginInfo&) const = default;
    };

    // The answer of registration: sign-in's members plus the token
    // "userId.secret".
    struct RegisterInfo : LoginInfo {
        std::string Token;
    };

    // The strength answers.
    struct CostStrengthInfo {
        std::int32_t Strength = 0;
        std::int32_t Seconds = 0;
    };
    struct StrengthInfo {
        std::int32_t Strength = 0;
        std::int32_t Seconds = 0;
        std::int32_t DailyADStrength = 0;
    };

    static ph::Result<LoginInfo> ReadLoginInfo(std::string_view json);
    static ph::Result<RegisterInfo> ReadRegisterInfo(std::string_view json);
    static ph::Result<PassRewardInfo> ReadPassRewardInfo(std::string_view json);
    static ph::Result<CostStrengthInfo> ReadCostStrengthInfo(std::string_view json);
    static ph::Result<StrengthInfo> ReadStrengthInfo(std::string_view json);
};
