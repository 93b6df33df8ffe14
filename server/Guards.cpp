/*
 * Refuses repeated nonces and over-rate keys from state held under one mutex per object; both
 * calls take the time from the caller and drop stale entries as they run, so no timer is needed.
 */
#include "server/Guards.h"

#include <algorithm>

namespace ph::server {

ReplayGuard::Verdict ReplayGuard::Check(const std::string& nonce, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    while (!order_.empty() && order_.front().first + keepMs_ < nowMs) {
        seen_.erase(order_.front().second);
        order_.pop_front();
    }
    // Looked up before the capacity test, so a known nonce is still reported as Replayed when the
    // guard is full.
    if (seen_.contains(nonce)) return Verdict::Replayed;
    if (seen_.size() >= capacity_) return Verdict::Full;
    seen_.insert(nonce);
    order_.emplace_back(nowMs, nonce);
    return Verdict::Fresh;
}

bool RateLimiter::Allow(const std::string& key, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    const double perMs = limit_.perMinute / 60000.0;
    // Buckets that have refilled completely hold nothing worth keeping.
    if (nowMs - lastSweepMs_ > 60000) {
        lastSweepMs_ = nowMs;
        // A bucket back at the burst equals a new one, so erasing it changes no later answer.
        std::erase_if(buckets_, [&](const auto& entry) {
            return entry.second.tokens + (nowMs - entry.second.lastMs) * perMs >= limit_.burst;
        });
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{limit_.burst, nowMs});
    Bucket& b = it->second;
    if (!fresh) {
        b.tokens =
            std::min(limit_.burst, b.tokens + std::max<std::int64_t>(0, nowMs - b.lastMs) * perMs);
        b.lastMs = nowMs;
    }
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

}  // namespace ph::server
