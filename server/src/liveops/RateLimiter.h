#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace LiveOps {

// Token buckets by key (a device id, a client address): `perSecond` requests sustained, bursts of
// `burst`. The table is bounded: when a shard fills up, buckets that have refilled completely (idle
// keys) are dropped. Thread-safe.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    struct Settings {
        double perSecond = 10;
        double burst = 40;
        std::size_t maxKeys = 200000;
    };
    struct Decision {
        bool allowed = true;
        int retryAfterSeconds = 0; // when refused: when a token will be there, rounded up, at least 1
    };

    explicit RateLimiter(Settings settings) : _settings(settings) {}

    // Takes one token from the key's bucket. A limit of zero or less per second turns the limiter off.
    Decision Take(std::string_view key, Clock::time_point now = Clock::now());
    const Settings& GetSettings() const { return _settings; }

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr std::size_t SHARD_COUNT = 32;

    void Sweep(Shard& shard, Clock::time_point now);

    Settings _settings;
    std::array<Shard, SHARD_COUNT> _shards;
};

} // namespace LiveOps
