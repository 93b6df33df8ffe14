// Guards: the request checks that keep state of their own, in memory: the
// envelope nonces seen recently by this server (a fast first refusal of a
// replayed envelope; the store's note of each nonce covers the other
// servers on the database and restarts) and token buckets per address and
// per account. Both are safe to use from every request thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "server/ServerSettings.h"

namespace ph::server {

// Remembers each nonce for `keepMs`; a nonce seen again within that time is
// a replay. Holds at most `capacity` nonces: when full of live ones it
// refuses new envelopes instead of forgetting early.
class ReplayGuard {
public:
    enum class Verdict { Fresh, Replayed, Full };

    ReplayGuard(std::int64_t keepMs, std::size_t capacity) : keepMs_(keepMs), capacity_(capacity) {}

    // Records `nonce` as seen at `nowMs` when it is fresh.
    Verdict Check(const std::string& nonce, std::int64_t nowMs);

private:
    std::mutex mutex_;
    std::int64_t keepMs_;
    std::size_t capacity_;
    std::unordered_set<std::string> seen_;
    std::deque<std::pair<std::int64_t, std::string>> order_;
};

// Token buckets by key (an address, an account id).
class RateLimiter {
public:
    explicit RateLimiter(RateLimit limit) : limit_(limit) {}
    // Takes one token for `key` at `nowMs`; false when none is left.
    bool Allow(const std::string& key, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t lastMs = 0;
    };
    std::mutex mutex_;
    RateLimit limit_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::int64_t lastSweepMs_ = 0;
};

}  // namespace ph::server
