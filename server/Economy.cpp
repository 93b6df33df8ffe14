/*
 * Applies the account rules: strength that recovers over time, daily limits on videos and spins,
 * and level rewards. Nothing runs on a timer; methods work from `settings_`, the account and the
 * time they are given, and balances change through Credit, which also gets the caller's Change.
 * Recovery is added only when Refill is called, so call it before TakeStrength or LeftMilliseconds
 * to count what is due. `strengthAnchorMs` is the moment from which the next point is timed, and
 * code that changes strength must keep it right.
 */
#include "server/Economy.h"

#include <algorithm>
#include <limits>

namespace ph::server {

namespace {
// How far ahead `Next` looks for a cash level.
constexpr std::int32_t NextSearchLevels = 10000;
}  // namespace

std::int32_t Economy::ModeFor(std::int32_t userType) const {
    auto it = settings_.modeByUserType.find(userType);
    return it == settings_.modeByUserType.end() ? settings_.defaultMode : it->second;
}

void Economy::Refill(Account& account, Change& change, std::int64_t nowMs) const {
    const std::int64_t max = settings_.strength.max;
    const std::int64_t period = settings_.strength.recoverMilliseconds;
    if (account.strength >= max) return;
    if (nowMs <= account.strengthAnchorMs) return;
    // A maximum of 5, a period of 60000, strength 2, anchor 0 and now 150000 give 2 points. The
    // anchor then moves to 120000, not to now, so the 30000 already waited count towards the next
    // point.
    const std::int64_t periods = (nowMs - account.strengthAnchorMs) / period;
    if (periods <= 0) return;
    const std::int64_t added = std::min(periods, max - account.strength);
    Credit(account, change, Currency::Strength, added, "refill");
    account.strengthAnchorMs += added * period;
    if (account.strength >= max) account.strengthAnchorMs = nowMs;
}

std::int64_t Economy::LeftMilliseconds(const Account& account, std::int64_t nowMs) const {
    if (account.strength >= settings_.strength.max) return 0;
    const std::int64_t left =
        settings_.strength.recoverMilliseconds - (nowMs - account.strengthAnchorMs);
    return std::clamp<std::int64_t>(left, 0, settings_.strength.recoverMilliseconds);
}

bool Economy::TakeStrength(Account& account, Change& change, std::int32_t amount,
                           std::int64_t nowMs, const char* reason) const {
    if (account.strength < amount) return false;
    const bool wasFull = account.strength >= settings_.strength.max;
    Credit(account, change, Currency::Strength, -amount, reason);
    // The wait starts when strength drops below the maximum; if it was below already, the running
    // wait goes on.
    if (wasFull && account.strength < settings_.strength.max) account.strengthAnchorMs = nowMs;
    return true;
}

void Economy::GiveStrength(Account& account, Change& change, std::int64_t amount,
                           std::int64_t nowMs, const std::string& reason) const {
    Credit(account, change, Currency::Strength, amount, reason);
    if (account.strength >= settings_.strength.max) account.strengthAnchorMs = nowMs;
}

std::int32_t Economy::VideosLeft(const Account& account, std::int64_t nowMs) const {
    // The count belongs to the day stored with it; on another day it reads as 0, so no reset at
    // midnight is needed.
    const std::int32_t used = account.videoDay == nowMs / DayMs ? account.videosToday : 0;
    return std::max(0, settings_.strength.dailyVideoRefills - used);
}

std::int32_t Economy::SpinsLeft(const Account& account, std::int64_t nowMs) const {
    const std::int32_t used = account.spinDay == nowMs / DayMs ? account.spinsToday : 0;
    return std::max(0, settings_.dailySpins - used);
}

const RewardRule* Economy::RuleFor(std::int32_t level) const {
    // The first matching rule wins, so the order of the list matters. first = 5 with every = 10
    // hits 5, 15 and 25; every = 0 hits 5 alone.
    for (const RewardRule& rule : settings_.levelRewards) {
        if (level < rule.first) continue;
        if (level == rule.first || (rule.every > 0 && (level - rule.first) % rule.every == 0))
            return &rule;
    }
    return nullptr;
}

RewardRecord Economy::RewardFor(std::int32_t level) const {
    RewardRecord r;
    r.Id = level;
    r.This = level;
    if (const RewardRule* rule = RuleFor(level)) {
        r.Type = rule->type;
        r.Amount = rule->amount;
        r.Multiple = rule->multiple;
        r.Need = rule->type != 0 && rule->amount > 0;
    }
    const std::int64_t last = std::min<std::int64_t>(std::int64_t{level} + NextSearchLevels,
                                                     std::numeric_limits<std::int32_t>::max());
    // Starts at this level itself, so `Next` equals `level` when it pays cash. The bound is worked
    // out in 64 bits, as level + 10000 may pass the 32-bit range. Without a hit `Next` keeps its
    // default.
    for (std::int64_t l = std::max(level, 1); l < last; ++l) {
        const RewardRule* rule = RuleFor(static_cast<std::int32_t>(l));
        if (rule && rule->type == static_cast<std::int32_t>(RewardType::Cash) && rule->amount > 0) {
            r.Next = static_cast<std::int32_t>(l);
            break;
        }
    }
    return r;
}

void Economy::Pay(Account& account, Change& change, std::int32_t type, std::int64_t amount,
                  std::int64_t nowMs, const std::string& reason) const {
    if (amount <= 0) return;
    switch (static_cast<RewardType>(type)) {
        case RewardType::Coins:
            Credit(account, change, Currency::Coins, amount, reason);
            break;
        case RewardType::Cash:
            Credit(account, change, Currency::Usd, amount, reason);
            break;
        case RewardType::Strength:
            // Goes through GiveStrength so that the anchor is reset when this fills the account.
            GiveStrength(account, change, amount, nowMs, reason);
            break;
        default:
            break;  // other types pay nothing
    }
}

}  // namespace ph::server
