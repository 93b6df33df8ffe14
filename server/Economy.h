// Economy: the server's rules for strength, level rewards and the wheel, as
// plain functions of an account, the settings and the server clock. The
// server is the only place these numbers live; the client only shows them.
#pragma once

#include <cstdint>

#include "server/ServerSettings.h"
#include "server/Store.h"

namespace ph::server {

inline constexpr std::int64_t DayMs = 24LL * 60 * 60 * 1000;
// What one withdrawal takes, in cents; also the balance it needs.
inline constexpr std::int64_t WithdrawalCents = 2000;

// The level reward as the client reads it ("LvRwd", "Rwd").
struct RewardRecord {
    std::int32_t Id = 0;
    std::int32_t This = 0;
    std::int32_t Type = 0;
    std::int32_t Amount = 0;
    std::int32_t Multiple = 1;
    bool Need = false;
    std::int32_t Next = 0;
};

class Economy {
public:
    explicit Economy(const ServerSettings& settings) : settings_(settings) {}

    // The account mode for a registration's user type.
    std::int32_t ModeFor(std::int32_t userType) const;

    // Adds the strength that refilled since the period began (up to the
    // maximum) with its ledger line, and moves the period on.
    void Refill(Account& account, Change& change, std::int64_t nowMs) const;
    // Milliseconds to the next refill point; 0 at or above the maximum.
    std::int64_t LeftMilliseconds(const Account& account, std::int64_t nowMs) const;
    // Takes `amount` strength (a game); the refill period starts when it
    // falls below the maximum. False, with nothing changed, when too little is left.
    bool TakeStrength(Account& account, Change& change, std::int32_t amount, std::int64_t nowMs,
                      const char* reason) const;
    // Adds strength from a video or a reward (may pass the maximum).
    void GiveStrength(Account& account, Change& change, std::int64_t amount, std::int64_t nowMs,
                      const std::string& reason) const;

    // Video refills left today (UTC days).
    std::int32_t VideosLeft(const Account& account, std::int64_t nowMs) const;
    // Spins left today.
    std::int32_t SpinsLeft(const Account& account, std::int64_t nowMs) const;

    // The reward paid at server level `level`; its id is the level itself.
    // `Next` is the first level from `level` on that pays cash (0 if none).
    RewardRecord RewardFor(std::int32_t level) const;
    // Pays a reward's type and amount into the account.
    void Pay(Account& account, Change& change, std::int32_t type, std::int64_t amount,
             std::int64_t nowMs, const std::string& reason) const;

    const ServerSettings& Settings() const { return settings_; }

private:
    const RewardRule* RuleFor(std::int32_t level) const;
    const ServerSettings& settings_;
};

}  // namespace ph::server
