/*
 * Limits requests per key with token buckets that start at burst, refill with time and pay one
 * token per request. Keys are spread by hash over shards with a mutex each. A shard at its share
 * of maxKeys is swept before a new key goes in.
 */
#include "liveops/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace LiveOps {

RateLimiter::Decision RateLimiter::Take(std::string_view key, Clock::time_point now) {
    // Zero or less turns the limit off, and must return before the division by the rate below.
    if (_settings.perSecond <= 0) return {};
    Shard& shard = _shards[std::hash<std::string_view>{}(key) % SHARD_COUNT];
    std::lock_guard lock(shard.mutex);
    auto found = shard.buckets.find(std::string(key));
    if (found == shard.buckets.end()) {
        if (shard.buckets.size() >= _settings.maxKeys / SHARD_COUNT + 1) Sweep(shard, now);
        found = shard.buckets.emplace(std::string(key), Bucket{_settings.burst, now}).first;
    }
    Bucket& bucket = found->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    // A caller with an older now may get the lock later; it must not drain the bucket.
    if (elapsed > 0) {
        bucket.tokens = std::min(_settings.burst, bucket.tokens + elapsed * _settings.perSecond);
        bucket.updated = now;
    }
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return {};
    }
    // With 0.25 tokens at 0.5 per second the wait is 1.5 s, given as 2.
    const double wait = (1 - bucket.tokens) / _settings.perSecond;
    return {false, std::max(1, static_cast<int>(std::ceil(wait)))};
}

// Call with the shard's mutex held. A bucket refilled to burst acts like a new one, so forgetting
// it changes no decision.
void RateLimiter::Sweep(Shard& shard, Clock::time_point now) {
    std::erase_if(shard.buckets, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.updated).count();
        return entry.second.tokens + elapsed * _settings.perSecond >= _settings.burst;
    });
    // Still full: a flood of new keys. Forget them all rather than grow without bound; the limit by
    // address still holds the flood back.
    if (shard.buckets.size() >= _settings.maxKeys / SHARD_COUNT + 1) shard.buckets.clear();
}

} // namespace LiveOps
