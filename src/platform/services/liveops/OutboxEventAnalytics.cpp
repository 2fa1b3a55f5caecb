/*
 * Queues analytics events in a file-backed outbox and posts them to a collector in batches.
 * ReportEvent appends, Tick decides when to sync and when a batch may go, SendBatch builds the
 * request, and Answered settles it or hands a failure to Fault, which sets the wait that Tick
 * counts down. The flag _inFlight holds the next batch back until the last one is answered.
 * Activate has to come before SetStatisticsSending(true), because the first activation switches
 * sending off.
 */
#include "platform/services/liveops/OutboxEventAnalytics.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/services/Backoff.h"
#include "platform/services/IWallClock.h"
#include "platform/services/liveops/LiveOpsAnswers.h"

#include <algorithm>
#include <cmath>

namespace Platform::LiveOps {

namespace {

// Whole milliseconds since the Unix epoch; the division drops the remainder.
std::int64_t UnixMillis(const DateTime& t) {
    return (t.TicksValue() - DateTime::UNIX_EPOCH_TICKS) / DateTime::TICKS_PER_MILLISECOND;
}

// JSON has no NaN or infinity, so such a double goes out as a text like "inf". The last branch
// takes whatever is neither int nor double as a text; a further alternative in the variant would
// make std::get throw there.
std::string ParametersJson(const AnalyticsParameters& parameters) {
    OrderedJson object = OrderedJson::object();
    for (const auto& [key, value] : parameters) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            object[key] = *i;
        else if (const auto* d = std::get_if<double>(&value))
            object[key] = std::isfinite(*d) ? OrderedJson(*d) : OrderedJson(std::to_string(*d));
        else
            object[key] = std::get<std::string>(value);
    }
    return DumpCompact(object);
}

} // namespace

OutboxEventAnalytics::OutboxEventAnalytics(std::filesystem::path outboxFile, const IWallClock& clock,
                                           IHttpClient* http, std::optional<LiveOpsEndpoint> endpoint)
    : _outbox(std::move(outboxFile)), _clock(clock), _http(http), _endpoint(std::move(endpoint)),
      _self(std::make_shared<OutboxEventAnalytics*>(this)) {}

OutboxEventAnalytics::~OutboxEventAnalytics() {
    // The callback holds a weak pointer to _self, which ends with this object, so an answer that
    // still arrives finds nothing to call.
    if (_inFlight && _http) _http->Cancel(_request);
}

void OutboxEventAnalytics::Activate(std::string_view) {
    // The collector needs no key; activation starts the service with sending off.
    if (_activated) return;
    _activated = true;
    // A repeated call returns before this, so it cannot undo a consent given since.
    _sending = false;
}

void OutboxEventAnalytics::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    if (!_activated || !_sending) return;
    // The clock runs from the first unsynced event, not the latest, so a slow trickle is still
    // synced after 2 seconds and a burst at its 20th event.
    if (_outbox.UnsyncedCount() == 0) _sinceFirstUnsynced = 0.0;
    _outbox.Append(name, UnixMillis(_clock.NowUtc()), _session, ParametersJson(parameters));
    if (_outbox.UnsyncedCount() >= static_cast<std::size_t>(SYNC_EVENTS)) _outbox.Sync();
}

void OutboxEventAnalytics::Tick(float deltaSeconds) {
    if (_outbox.UnsyncedCount() > 0) {
        _sinceFirstUnsynced += deltaSeconds;
        if (_sinceFirstUnsynced >= SYNC_SECONDS) _outbox.Sync();
    }
    // Counts down in frame time even while sending is off or the connection is gone, so a back-off
    // can run out meanwhile.
    if (_wait > 0.0) _wait -= deltaSeconds;
    if (!_sending || !_http || !_endpoint || _inFlight || _wait > 0.0) return;
    if (_connected && !_connected()) return;
    if (std::chrono::steady_clock::now() - _lastBatch <
        std::chrono::duration<double>(MIN_BATCH_INTERVAL_SECONDS))
        return;
    SendBatch();
}

void OutboxEventAnalytics::SendBatch() {
    if (const std::uint64_t dropped = _outbox.DroppedCount(); dropped > 0) {
        // The count becomes an ordinary event, delivered and retried like the rest.
        _outbox.ClearDropped();
        _outbox.Append(DroppedEvent, UnixMillis(_clock.NowUtc()), _session,
                       "{\"count\":" + std::to_string(dropped) + "}");
    }
    // Only synced events leave: their sequence numbers are safe from reuse after a crash.
    _outbox.Sync();
    const auto batch = _outbox.Oldest(_batchEvents, BATCH_BYTES);
    if (batch.empty()) return;
    std::string body = "{\"stream\":\"" + _outbox.Stream() + "\",\"events\":[";
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (i > 0) body += ',';
        // Each line is already JSON text and is joined in unchanged.
        body += batch[i]->line;
    }
    body += "]}";
    HttpRequest request = _endpoint->Request(HttpRequest::Method::Post, "/v1/events");
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = std::move(body);
    request.timeoutSeconds = 15.0;
    request.maxResponseBytes = 256 * 1024;
    // Removal goes by sequence number: events reported while the batch is under way come after
    // this one and stay in the outbox.
    const std::uint64_t lastSeq = batch.back()->seq;
    const std::size_t count = batch.size();
    std::weak_ptr<OutboxEventAnalytics*> alive = _self;
    // Set before Send, so that an answer given inside that call would still leave the flag
    // cleared.
    _inFlight = true;
    _lastBatch = std::chrono::steady_clock::now();
    _request = _http->Send(std::move(request), [alive, lastSeq, count](const HttpResponse& response) {
        if (const auto self = alive.lock()) (*self)->Answered(response, lastSeq, count);
    });
}

void OutboxEventAnalytics::Answered(const HttpResponse& response, std::uint64_t lastSeq, std::size_t count) {
    _inFlight = false;
    const std::string where = _endpoint->BaseUrl() + "/v1/events";
    if (!response.Answered()) return Fault(response.Describe());
    if (response.status == 200) {
        // A 200 alone is no acknowledgement: a page from something in between could carry one, and
        // removing the events on its word would lose them.
        if (!IsJsonContentType(response.Header("content-type").value_or("")))
            return Fault("answer is not JSON (Content-Type \"" +
                         response.Header("content-type").value_or("").substr(0, 80) + "\")");
        const EventsAnswer answer = ParseEventsAnswer(response.body);
        if (!answer.ok) return Fault("answer does not read: " + answer.problem);
        _outbox.RemoveThrough(lastSeq);
        _delivered += count;
        if (answer.rejected > 0)
            Log::Warning("analytics: the collector " + where + " refused " + std::to_string(answer.rejected) +
                         " event(s)" + (answer.firstRejection.empty() ? "" : ": " + answer.firstRejection));
        if (_faults > 0) Log::Dev("analytics: " + where + " takes events again");
        _faults = 0;
        _lastFault.clear();
        _wait = 0.0;
        _batchEvents = std::min(BATCH_EVENTS, _batchEvents * 2); // back up after a 413
        return;
    }
    if (response.status == 413 && _batchEvents > 1) {
        // Halves what was really sent, since BATCH_BYTES may have cut the batch short: with a
        // limit of 200 but 60 events sent, the next limit is 30, where halving the limit would
        // send the same 60 again. At a limit of 1 a further 413 falls through and the event is
        // given up.
        _batchEvents = std::max<std::size_t>(1, count / 2);
        return;
    }
    const auto error = ParseErrorAnswer(response.body);
    const bool badBatch =
        response.status == 413 || (response.status == 400 && error &&
                                   (error->starts_with("bad_json") || error->starts_with("bad_request")));
    if (badBatch) {
        // Sending the same bytes again never succeeds: the batch is given up, loudly.
        Log::Error("analytics: the collector " + where + " refused a batch of " + std::to_string(count) +
                   " event(s) for good (HTTP " + std::to_string(response.status) +
                   (error ? ", " + *error : std::string()) + "); they are dropped");
        _outbox.RemoveThrough(lastSeq);
        return;
    }
    Fault("HTTP " + std::to_string(response.status) + (error ? " (" + *error + ")" : std::string()),
          response.RetryAfterSeconds());
}

void OutboxEventAnalytics::Fault(const std::string& what, std::optional<double> retryAfter) {
    ++_faults;
    const double unit = std::uniform_real_distribution<double>(0.0, 1.0)(_random);
    _wait = BackoffDelay(_faults, FIRST_BACKOFF_SECONDS, MAX_BACKOFF_SECONDS, unit);
    // Retry-After can lengthen the wait but not beyond the maximum: 30 over a back-off of 4 gives
    // 30, and 300 gives 120.
    if (retryAfter) _wait = std::max(_wait, std::min(*retryAfter, MAX_BACKOFF_SECONDS));
    // One line per kind of fault while it lasts, not one per retry.
    if (what == _lastFault) return;
    // A successful delivery clears this text, so the same fault is logged again if it returns
    // later.
    _lastFault = what;
    Log::Warning("analytics: cannot deliver events to " + _endpoint->BaseUrl() + "/v1/events: " + what +
                 "; " + std::to_string(_outbox.Size()) + " kept in the outbox, trying again later");
}

} // namespace Platform::LiveOps
