#pragma once

#include "platform/services/IEventAnalytics.h"
#include "platform/services/IHttpClient.h"
#include "platform/services/desktop/EventOutbox.h"
#include "platform/services/liveops/LiveOpsEndpoint.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace Platform {
class IWallClock;
}

namespace Platform::LiveOps {

// The event-analytics service of the game: every report goes into the outbox (EventOutbox), and from
// there, while statistics sending is on and there is a connection, to the live-ops collector in
// batches ("POST /v1/events"), one batch at a time. Events leave the outbox only when the collector has
// acknowledged them (a 200 with its counts): a fault (no answer, a 429 or 5xx, an answer that does not
// read) keeps them and waits, longer after each fault in a row (exponential back-off with jitter, up to
// MAX_BACKOFF_SECONDS); the collector drops repeats, so a batch sent again is stored once. A 413 halves
// the batch. With no collector (no --liveops) the events stay in the outbox for a later run.
//
// Nothing is reported or sent while statistics sending is off, the state after activation until the
// consent gate allows analytics. Drops to keep the outbox's bound are reported to the collector as the
// event "Analytics_Dropped" with their "count".
class OutboxEventAnalytics final : public IEventAnalytics {
public:
    static constexpr int SYNC_EVENTS = 20;      // appended events that are synced together
    static constexpr double SYNC_SECONDS = 2.0; // ... or after this long
    static constexpr std::size_t BATCH_EVENTS = 200;
    static constexpr std::size_t BATCH_BYTES = 256 * 1024;
    static constexpr double FIRST_BACKOFF_SECONDS = 1.0;
    static constexpr double MAX_BACKOFF_SECONDS = 120.0;
    static constexpr const char* DroppedEvent = "Analytics_Dropped";
    // Batches start at most this often in real time, within the collector's rate per device however
    // fast the frames run (a headless run's are faster than real time).
    static constexpr double MIN_BATCH_INTERVAL_SECONDS = 0.15;

    // `http` and `endpoint` absent: the events are only kept.
    OutboxEventAnalytics(std::filesystem::path outboxFile, const IWallClock& clock, IHttpClient* http,
                         std::optional<LiveOpsEndpoint> endpoint);
    ~OutboxEventAnalytics() override;
    OutboxEventAnalytics(const OutboxEventAnalytics&) = delete;
    OutboxEventAnalytics& operator=(const OutboxEventAnalytics&) = delete;

    void Activate(std::string_view apiKey) override;
    void SetStatisticsSending(bool enabled) override { _sending = enabled; }
    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override;

    // The session number events carry (the session tracker's).
    void SetSession(std::int32_t session) { _session = session; }
    // Whether there is a connection (the connectivity service); none given: always try.
    void SetConnected(std::function<bool()> connected) { _connected = std::move(connected); }

    // Every frame, with the frame's time: syncs the outbox when due and sends the next batch.
    void Tick(float deltaSeconds);
    // Writes what is buffered (at pause and quit).
    void Sync() { _outbox.Sync(); }

    bool IsActivated() const { return _activated; }
    bool IsSending() const { return _sending; }
    EventOutbox& Outbox() { return _outbox; }
    const EventOutbox& Outbox() const { return _outbox; }
    bool BatchInFlight() const { return _inFlight; }
    // Events the collector has acknowledged in this run.
    std::uint64_t Delivered() const { return _delivered; }

private:
    void SendBatch();
    void Answered(const HttpResponse& response, std::uint64_t lastSeq, std::size_t count);
    void Fault(const std::string& what, std::optional<double> retryAfter = std::nullopt);

    EventOutbox _outbox;
    const IWallClock& _clock;
    IHttpClient* _http;
    std::optional<LiveOpsEndpoint> _endpoint;
    std::function<bool()> _connected;
    bool _activated = false;
    bool _sending = false;
    std::int32_t _session = 0;
    double _sinceFirstUnsynced = 0.0;
    bool _inFlight = false;
    HttpRequestId _request = 0;
    double _wait = 0.0; // until the next batch may go
    int _faults = 0;    // in a row
    std::string _lastFault;
    std::size_t _batchEvents = BATCH_EVENTS;
    std::uint64_t _delivered = 0;
    std::chrono::steady_clock::time_point _lastBatch{};
    std::mt19937 _random{std::random_device{}()};
    std::shared_ptr<OutboxEventAnalytics*> _self;
};

} // namespace Platform::LiveOps
