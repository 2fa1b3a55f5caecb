/*
 * Runs the live-ops HTTP API: the constructor loads the data folder, keys and store, sets up
 * httplib and registers the routes, after which Bind must come before Run. A request passes
 * Admitted first, then its handler, and the hooks set in Route give bodies to bare errors and a
 * default Cache-Control. Handlers run on several threads at once and take _data as a shared_ptr
 * under _dataMutex, so Reload can swap in new data while older answers are still being written.
 * Events go to the store through _ingest, and the admin pages accept the token or a session
 * cookie.
 */
#include "liveops/LiveOpsServer.h"

#include "liveops/Etag.h"
#include "liveops/PurchaseRequests.h"
#include "liveops/RequestRules.h"
#include "liveops/dashboard/DashboardPage.h"
#include "liveops/store/OpenStore.h"
#include "liveops/store/StoreError.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <random>
#include <set>

namespace LiveOps {
namespace {

using nlohmann::json;

constexpr const char* JsonType = "application/json; charset=utf-8";
constexpr const char* HtmlType = "text/html; charset=utf-8";
constexpr const char* SessionCookie = "krevolt_admin";
constexpr std::size_t FORM_BODY_LIMIT = 4096;

// Wall-clock milliseconds since the Unix epoch. The value can jump when the system clock is set,
// so StoreTrouble measures its interval with steady_clock instead.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives a refusal its JSON body. That body also matters to the error handler in Route, which
// leaves alone a response that already has one.
void Error(httplib::Response& response, int status, const std::string& code, const std::string& message) {
    response.status = status;
    json body;
    body["error"] = {{"code", code}, {"message", message}};
    // A message may quote the request's own bytes, which need not be UTF-8.
    response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), JsonType);
}

// Unlike in Error, dump() here is strict and throws on a text that is not UTF-8; the exception
// handler then answers 500.
void SendJson(httplib::Response& response, const json& body) {
    response.status = 200;
    response.set_content(body.dump(), JsonType);
}

// The methods each path answers, for 405 and its Allow header.
const std::map<std::string, std::string>& Methods() {
    // Consulted only for a 404 without a body, so it has to be kept in step with the handlers
    // registered in Route. HEAD is listed beside GET because httplib serves it through the Get
    // handlers. The video and session paths hold a variable part and are not in this exact-match
    // map; a wrong method there stays a 404.
    static const std::map<std::string, std::string> methods{
        {"/v1/ping", "GET, HEAD"},
        {"/v1/remote-settings", "GET, HEAD"},
        {"/v1/remote-config", "GET, HEAD"},
        {"/v1/geo", "GET, HEAD"},
        {"/v1/ad-fill", "GET, HEAD"},
        {"/v1/consent", "GET, HEAD"},
        {"/v1/crosspromo", "GET, HEAD"},
        {"/v1/events", "POST"},
        {"/v1/purchases", "POST"},
        {"/v1/receipts/verify", "POST"},
        {"/v1/admin/reload", "POST"},
        {"/v1/admin/stats", "GET, HEAD"},
        {"/v1/admin/dashboard", "GET, HEAD"},
        {"/v1/admin/login", "GET, HEAD, POST"},
        {"/v1/admin/dashboard-link", "POST"},
    };
    return methods;
}

bool HasBody(const httplib::Request& request) {
    return request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
}

// Splits the header at semicolons and returns the first match: for name "s", "a=1; s=xyz" yields
// "xyz". The "=" belongs to the comparison, so "s2=..." does not match. An absent cookie and an
// empty one both give an empty text.
std::string CookieValue(const httplib::Request& request, const std::string& name) {
    const std::string header = request.get_header_value("Cookie");
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = std::min(header.find(';', at), header.size());
        std::string_view pair(header.data() + at, end - at);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        if (pair.starts_with(name + "=")) return std::string(pair.substr(name.size() + 1));
        at = end + 1;
    }
    return {};
}

// The policy permits no scripts at all, only inline styles, images from this server or data: URLs,
// and forms posted back to it. A dashboard page that starts to use anything else has to have it
// added here.
void SecurityHeaders(httplib::Response& response) {
    response.set_header(
        "Content-Security-Policy",
        "default-src 'none'; style-src 'unsafe-inline'; img-src 'self' data:; form-action 'self'; "
        "frame-ancestors 'none'; base-uri 'none'");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("X-Frame-Options", "DENY");
    response.set_header("Referrer-Policy", "no-referrer");
}

// 303 makes the browser follow with a GET, also after the login form's POST. The cookie goes only
// to paths under /v1/admin, and its Max-Age is taken from AdminSessions so that the two cannot
// drift apart.
void SessionRedirect(httplib::Response& response, const std::string& session) {
    response.status = 303;
    response.set_header("Location", "/v1/admin/dashboard");
    response.set_header("Set-Cookie", std::string(SessionCookie) + "=" + session +
                                          "; Path=/v1/admin; HttpOnly; SameSite=Strict; Max-Age=" +
                                          std::to_string(AdminSessions::SESSION_LIFE.count()));
}

} // namespace

// The function-local mutex keeps lines from different request threads whole, and std::endl flushes
// each one.
void LogLine(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::cerr << "liveops: " << line << std::endl;
}

// A mistake in the data folder throws from here, so no server exists with half its data. Without a
// receiptKeyFile option the key lies beside the token file, as "receipt-key".
LiveOpsServer::LiveOpsServer(Options options)
    : _options(std::move(options)), _dataDir(_options.dataDir), _data(DataFolder::Load(_dataDir)),
      _crossPromo(CrossPromoContent::Load(_dataDir)), _token(AdminToken::LoadOrCreate(_options.tokenFile)),
      _receipts(ReceiptSigner::LoadOrCreate(_options.receiptKeyFile.empty()
                                                ? _options.tokenFile.parent_path() / "receipt-key"
                                                : _options.receiptKeyFile)),
      _store(Store::OpenStore(_options.dbUrl)) {
    // These values are handed to the queue, the limiters and httplib once; Reload replaces _data
    // but does not come back here, so changing them takes a restart.
    const ServerSettings& settings = _data->Settings();
    _ingest = std::make_unique<IngestQueue>(
        *_store, IngestQueue::Settings{settings.ingestMaxGroup, settings.ingestMaxWaiting});
    _deviceLimit = std::make_unique<RateLimiter>(settings.deviceRate);
    _addressLimit = std::make_unique<RateLimiter>(settings.addressRate);
    _http = std::make_unique<httplib::Server>();
    const std::size_t threads = settings.httpThreads;
    // httplib owns the pool this returns. A kept-alive connection holds its thread until it
    // closes, so the thread count limits how many connections are served at a time.
    _http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    _http->set_keep_alive_timeout(settings.keepAliveSeconds);
    _http->set_keep_alive_max_count(settings.keepAliveMaxRequests);
    _http->set_read_timeout(5, 0);
    _http->set_write_timeout(5, 0);
    _http->set_payload_max_length(settings.maxBodyBytes);
    _http->set_tcp_nodelay(true);
    Route();
}

// Requests are stopped first, then the queue, whose writer uses the store by reference and needs
// it alive while it drains. A thread that is inside Run has to be joined by the owner before
// destruction.
LiveOpsServer::~LiveOpsServer() {
    Stop();
    _ingest.reset(); // drains what is queued before the store closes
}

// Port 0 lets the system choose, and _port then holds the number it chose; a fixed port is bound
// inside the condition below. bind_to_any_port reports failure as -1, hence the test for a
// negative value.
int LiveOpsServer::Bind() {
    _port = _options.port == 0 ? _http->bind_to_any_port(_options.bind) : _options.port;
    if (_port < 0 || (_options.port != 0 && !_http->bind_to_port(_options.bind, _options.port)))
        throw std::runtime_error("cannot listen on " + _options.bind + " port " +
                                 std::to_string(_options.port) +
                                 " (in use, or not an address of this machine)");
    return _port;
}

// Blocks the calling thread until Stop. Bind has to have succeeded before.
void LiveOpsServer::Run() {
    _http->listen_after_bind();
}

bool LiveOpsServer::IsRunning() const {
    return _http && _http->is_running();
}

void LiveOpsServer::Stop() {
    if (_http) _http->stop();
}

// An IPv6 address contains colons itself, so it is bracketed to keep the port apart. The port is
// right only after Bind.
std::string LiveOpsServer::Url() const {
    const bool v6 = _options.bind.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + _options.bind + "]" : _options.bind) + ":" + std::to_string(_port);
}

// The lock covers only the copy of the pointer. The copy keeps its folder alive through a reload,
// so a handler that calls this once and holds the result works with one consistent load.
std::shared_ptr<const DataFolder> LiveOpsServer::Data() const {
    std::lock_guard lock(_dataMutex);
    return _data;
}

std::shared_ptr<const CrossPromoContent> LiveOpsServer::CrossPromo() const {
    std::lock_guard lock(_dataMutex);
    return _crossPromo;
}

std::string LiveOpsServer::ClientAddress(const httplib::Request& request) const {
    return Data()->Settings().trustedProxies.ClientAddress(request.remote_addr,
                                                           request.get_header_value("X-Forwarded-For"));
}

// Checks that come before the body is read: the rate limits, the device id, the body's framing and
// type. A refusal closes the connection, since the body it leaves unread would be taken for the next
// request.
bool LiveOpsServer::Admitted(const httplib::Request& request, httplib::Response& response) {
    const auto refuse = [&](int status, const std::string& code, const std::string& message) {
        Error(response, status, code, message);
        if (HasBody(request)) response.set_header("Connection", "close");
        return false;
    };
    const auto limited = [&](const RateLimiter::Decision& decision, const std::string& who) {
        response.set_header("Retry-After", std::to_string(decision.retryAfterSeconds));
        return refuse(429, "rate_limited", "too many requests from this " + who + "; retry later");
    };
    // The address is charged before the other checks, so requests refused further down also use up
    // its allowance.
    if (const auto decision = _addressLimit->Take(ClientAddress(request)); !decision.allowed)
        return limited(decision, "address");

    const std::string& path = request.path;
    const bool post = request.method == "POST";
    if (post && request.has_header("Transfer-Encoding"))
        return refuse(411, "length_required", "send the body with a Content-Length, not chunked");
    if (post && !request.has_header("Content-Length") && path != "/v1/admin/reload" &&
        path != "/v1/admin/dashboard-link")
        return refuse(411, "length_required", "a request with a body needs a Content-Length");
    // A login without a Content-Length was refused just above, so the number read here is one the
    // client declared.
    if (path == "/v1/admin/login" && post &&
        request.get_header_value<std::uint64_t>("Content-Length") > FORM_BODY_LIMIT)
        return refuse(413, "too_large", "the form is larger than 4 KiB");

    // ServeDocument, Events, Purchase and VerifyReceipts read X-Device-Id without testing it,
    // because this step has done so for their paths. A new handler that uses the header needs its
    // path added here.
    const bool needsDevice =
        path == "/v1/remote-settings" || path == "/v1/remote-config" || path == "/v1/events" ||
        path == "/v1/ad-fill" || path == "/v1/purchases" || path == "/v1/receipts/verify";
    if (needsDevice) {
        const std::string device = request.get_header_value("X-Device-Id");
        if (!IsDeviceId(device))
            return refuse(400, "bad_device", "X-Device-Id must be 4 to 64 of A-Z a-z 0-9 . _ -");
        if (const auto decision = _deviceLimit->Take(device); !decision.allowed)
            return limited(decision, "device");
    }
    if ((path == "/v1/events" || path == "/v1/purchases" || path == "/v1/receipts/verify") && post) {
        // For "application/json; Charset=UTF-8" media is "application/json" and lowered becomes
        // "charset=utf-8", which passes. Without a semicolon, find gives npos, media is the whole
        // value and the parameters are empty.
        const std::string type = request.get_header_value("Content-Type");
        const std::string media = type.substr(0, type.find(';'));
        const std::string parameters =
            type.find(';') == std::string::npos ? "" : type.substr(type.find(';') + 1);
        std::string lowered;
        for (char c : parameters)
            if (c != ' ') lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (media != "application/json" || (!lowered.empty() && lowered != "charset=utf-8"))
            return refuse(415, "unsupported_media_type", "the body must be application/json in UTF-8");
    }
    return true;
}

void LiveOpsServer::Route() {
    _http->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return Admitted(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                           : httplib::Server::HandlerResponse::Handled;
    });
    _http->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& request, httplib::Response& response) {
            // Keeps the answers that handlers and Admitted have worded themselves, for example the
            // 404 of CrossPromoConfiguration: its path is in Methods(), and without this line it
            // would turn into a 405.
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            if (response.status == 404) {
                const auto found = Methods().find(request.path);
                if (found != Methods().end()) {
                    response.set_header("Allow", found->second);
                    Error(response, 405, "method_not_allowed",
                          request.method + " is not served here; use " + found->second);
                } else {
                    Error(response, 404, "not_found", "no such endpoint");
                }
            } else if (response.status == 413) {
                Error(response, 413, "too_large", "the body is larger than this endpoint takes");
                response.set_header("Connection", "close");
            } else if (response.status == 400) {
                Error(response, 400, "bad_request", "the request is not well-formed HTTP");
            } else if (response.status >= 500) {
                Error(response, response.status, "internal", "the server failed");
            } else {
                Error(response, response.status, "bad_request", "the request was refused");
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    _http->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
            std::string what = "unknown";
            try {
                if (error) std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            LogLine("a request failed: " + what);
            Error(response, 500, "internal", "the server failed");
        });
    // Answers are not to be stored by caches unless the handler chose otherwise, as ServeDocument
    // does with no-cache.
    _http->set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.has_header("Cache-Control")) response.set_header("Cache-Control", "no-store");
    });

    _http->Get("/v1/ping", [this](const auto& q, auto& r) { Ping(q, r); });
    _http->Get("/v1/remote-settings", [this](const auto& q, auto& r) { ServeDocument(q, r, false); });
    _http->Get("/v1/remote-config", [this](const auto& q, auto& r) { ServeDocument(q, r, true); });
    _http->Get("/v1/geo", [this](const auto& q, auto& r) { Geo(q, r); });
    _http->Get("/v1/ad-fill", [this](const auto& q, auto& r) { AdFill(q, r); });
    _http->Get("/v1/consent", [this](const auto& q, auto& r) { Consent(q, r); });
    _http->Get("/v1/crosspromo", [this](const auto& q, auto& r) { CrossPromoConfiguration(q, r); });
    // The capture becomes request.matches[1] in the handler; [^/] keeps the name to one path
    // segment.
    _http->Get(R"(/v1/crosspromo/videos/([^/]{1,128}))",
               [this](const auto& q, auto& r) { CrossPromoVideo(q, r); });
    _http->Post("/v1/events", [this](const auto& q, auto& r) { Events(q, r); });
    _http->Post("/v1/purchases", [this](const auto& q, auto& r) { Purchase(q, r); });
    _http->Post("/v1/receipts/verify", [this](const auto& q, auto& r) { VerifyReceipts(q, r); });
    _http->Post("/v1/admin/reload", [this](const auto& q, auto& r) { Reload(q, r); });
    _http->Get("/v1/admin/stats", [this](const auto& q, auto& r) { Stats(q, r); });
    _http->Get("/v1/admin/dashboard", [this](const auto& q, auto& r) { DashboardPage(q, r); });
    _http->Get("/v1/admin/login", [this](const auto& q, auto& r) { Login(q, r); });
    _http->Post("/v1/admin/login", [this](const auto& q, auto& r) { Login(q, r); });
    _http->Post("/v1/admin/dashboard-link", [this](const auto& q, auto& r) { DashboardLink(q, r); });
    _http->Get(R"(/v1/admin/session/([0-9a-f]{1,64}))", [this](const auto& q, auto& r) { Session(q, r); });
}

void LiveOpsServer::Ping(const httplib::Request& request, httplib::Response& response) {
    if (request.method == "HEAD") {
        response.status = 204;
        return;
    }
    SendJson(response, {{"ok", true}, {"time", NowMs()}});
}

void LiveOpsServer::ServeDocument(const httplib::Request& request, httplib::Response& response, bool config) {
    // Held to the end of the function, since document is a reference into this folder.
    const auto data = Data();
    const std::string& group = data->Groups().GroupOf(request.get_header_value("X-Device-Id"));
    const Document& document = config ? data->RemoteConfigFor(group) : data->RemoteSettingsFor(group);
    // Set before the comparison, so a 304 carries the same ETag and Cache-Control as a 200. The
    // body names its group, so a device moved to another group gets a different tag and the full
    // document.
    response.set_header("ETag", document.etag);
    response.set_header("Cache-Control", "no-cache");
    if (request.has_header("If-None-Match") &&
        EtagMatches(request.get_header_value("If-None-Match"), document.etag)) {
        response.status = 304;
        return;
    }
    response.status = 200;
    response.set_content(document.body, JsonType);
}

void LiveOpsServer::Geo(const httplib::Request& request, httplib::Response& response) {
    const auto data = Data();
    const auto address = IpAddress::Parse(ClientAddress(request));
    const auto place = address ? data->Geo().Lookup(*address) : std::nullopt;
    if (!place) return Error(response, 404, "unknown_location", "this address is in no range of the table");
    SendJson(response, {{"country", place->country}, {"countryCode", place->countryCode}});
}

void LiveOpsServer::AdFill(const httplib::Request& request, httplib::Response& response) {
    const auto data = Data();
    const std::string name = request.get_param_value("format");
    const AdFillTable::Format* format = data->AdFills().For(name);
    if (!format) return Error(response, 400, "bad_request", "format must be interstitial, rewarded or banner");
    // Whether a request fills is chance, not a secret: a fast generator of each serving thread.
    thread_local std::mt19937_64 random{std::random_device{}()};
    SendJson(response, AdFillTable::Answer(*format, std::uniform_real_distribution<double>(0.0, 1.0)(random)));
}

// The consent check asks for no device id: it runs before the player has allowed anything.
void LiveOpsServer::Consent(const httplib::Request& request, httplib::Response& response) {
    const auto data = Data();
    const auto address = IpAddress::Parse(ClientAddress(request));
    // No place is a valid input: an unknown address still gets an answer here, not an error as in
    // Geo.
    SendJson(response, data->Consent().Answer(address ? data->Geo().Lookup(*address) : std::nullopt));
}

// The events that parse are stored even when others of the batch are rejected; the answer counts
// the stored and duplicate ones and lists the rejected. Only an error of the batch as a whole
// gives a 400.
void LiveOpsServer::Events(const httplib::Request& request, httplib::Response& response) {
    const auto data = Data();
    ParsedBatch parsed = ParseEventBatch(request.body, BatchLimits{data->Settings().maxEventsPerBatch});
    if (!parsed.error.empty())
        return Error(response, 400, parsed.badJson ? "bad_json" : "bad_request", parsed.error);

    Store::BatchOutcome outcome;
    // With no event left to store, the queue is skipped and outcome keeps its default values.
    if (!parsed.events.empty()) {
        Store::EventBatch batch;
        batch.device = request.get_header_value("X-Device-Id");
        batch.stream = std::move(parsed.stream);
        // Must come after batch.device is set. The group is worked out here from the device id,
        // not taken from the client.
        batch.group = data->Groups().GroupOf(batch.device);
        batch.receivedMs = NowMs();
        batch.events = std::move(parsed.events);
        const auto result =
            _ingest->Submit(std::move(batch), std::chrono::milliseconds(data->Settings().ingestTimeoutMs));
        if (!result.ok) {
            StoreTrouble(result.problem);
            response.set_header("Retry-After", "2");
            return Error(response, 503, "unavailable", "the events could not be stored now; retry later");
        }
        outcome = result.outcome;
    }
    json rejected = json::array();
    for (const auto& entry : parsed.rejected)
        rejected.push_back({{"seq", entry.seq ? json(*entry.seq) : json(nullptr)},
                            {"code", "bad_request"},
                            {"message", entry.message}});
    SendJson(
        response,
        {{"stored", outcome.stored}, {"duplicates", outcome.duplicates}, {"rejected", std::move(rejected)}});
}

// The desktop store's payment: a receipt signed for this device, product and transaction. The same
// request again gets the same receipt, so a game that lost the answer asks again without paying twice.
void LiveOpsServer::Purchase(const httplib::Request& request, httplib::Response& response) {
    const PurchaseRequest parsed = ParsePurchaseRequest(request.body);
    if (!parsed.error.empty()) return Error(response, 400, "bad_request", parsed.error);
    const ReceiptSigner::Claims claims{parsed.productId, parsed.transactionId,
                                       request.get_header_value("X-Device-Id")};
    SendJson(response, {{"productId", claims.productId},
                        {"transactionId", claims.transactionId},
                        {"receipt", _receipts.Issue(claims)}});
}

// Each receipt holds when this server signed it for the device that asks.
void LiveOpsServer::VerifyReceipts(const httplib::Request& request, httplib::Response& response) {
    const VerifyRequest parsed = ParseVerifyRequest(request.body);
    if (!parsed.error.empty()) return Error(response, 400, "bad_request", parsed.error);
    const std::string device = request.get_header_value("X-Device-Id");
    json results = json::array();
    for (const std::string& receipt : parsed.receipts) {
        const auto claims = _receipts.Verify(receipt);
        // A receipt signed for another device gets the same bare {"valid": false} as one that does
        // not verify. Results follow the order of parsed.receipts, so they can be matched by
        // position.
        if (claims && claims->deviceId == device)
            results.push_back(
                {{"valid", true}, {"productId", claims->productId}, {"transactionId", claims->transactionId}});
        else
            results.push_back({{"valid", false}});
    }
    SendJson(response, {{"results", std::move(results)}});
}

// Store failures come in floods when the database is down: one line, then a count at most every 10 s.
void LiveOpsServer::StoreTrouble(const std::string& problem) {
    std::lock_guard lock(_troubleMutex);
    const auto now = std::chrono::steady_clock::now();
    // After a line at 0 s, failures at 3 s and 7 s are only counted, and one at 12 s logs itself
    // with "(and 2 more failures)". The count waits for the next failure; no timer prints it.
    if (now - _lastTrouble < std::chrono::seconds(10)) {
        ++_quietTroubles;
        return;
    }
    LogLine("store: " + problem +
            (_quietTroubles ? " (and " + std::to_string(_quietTroubles) + " more failures)" : ""));
    _quietTroubles = 0;
    _lastTrouble = now;
}

// Stats and DashboardPage pass true for allowSession, so the cookie opens what is read; Reload and
// DashboardLink insist on the bearer token, so a session can neither change data nor create
// further links.
bool LiveOpsServer::IsAdmin(const httplib::Request& request, bool allowSession) {
    const std::string authorization = request.get_header_value("Authorization");
    if (authorization.starts_with("Bearer ") && _token.Matches(authorization.substr(7))) return true;
    if (allowSession) {
        const std::string session = CookieValue(request, SessionCookie);
        if (!session.empty() && _sessions.IsSession(session)) return true;
    }
    return false;
}

void LiveOpsServer::Reload(const httplib::Request& request, httplib::Response& response) {
    if (!IsAdmin(request, false)) return Error(response, 401, "unauthorized", "needs the admin token");
    try {
        // Both loads finish before anything is replaced: an error in either leaves the old pair in
        // use and gives a 422.
        auto fresh = DataFolder::Load(_dataDir);
        auto freshCrossPromo = CrossPromoContent::Load(_dataDir);
        json groups = json::array();
        for (const auto& group : fresh->Groups().Groups())
            groups.push_back(group.name);
        {
            // Both pointers change under one lock; requests that already hold the old data finish
            // with it.
            std::lock_guard lock(_dataMutex);
            _data = std::move(fresh);
            _crossPromo = std::move(freshCrossPromo);
        }
        LogLine("reloaded the data folder " + _dataDir.string());
        SendJson(response, {{"reloaded", true}, {"groups", std::move(groups)}});
    } catch (const std::exception& error) {
        LogLine(std::string("reload refused, the previous data stays: ") + error.what());
        Error(response, 422, "bad_data", error.what());
    }
}

void LiveOpsServer::Stats(const httplib::Request& request, httplib::Response& response) {
    if (!IsAdmin(request, true)) return Error(response, 401, "unauthorized", "needs the admin token");
    try {
        const auto counts = _store->ReadCounts();
        json byName = json::object();
        for (const auto& [name, count] : counts.byName)
            byName[name] = count;
        SendJson(response,
                 {{"events", counts.events}, {"devices", counts.devices}, {"by_name", std::move(byName)}});
    } catch (const Store::StoreError& error) {
        StoreTrouble(error.what());
        response.set_header("Retry-After", "5");
        Error(response, 503, "unavailable", "the store cannot be read now");
    }
}

void LiveOpsServer::DashboardPage(const httplib::Request& request, httplib::Response& response) {
    // Set first, so the redirect and the failure page carry these headers too.
    SecurityHeaders(response);
    if (!IsAdmin(request, true)) {
        // A browser opens this page, so a missing login leads to the form, where Stats answers
        // 401.
        response.status = 303;
        response.set_header("Location", "/v1/admin/login");
        return;
    }
    try {
        const auto data = _store->ReadDashboard();
        response.status = 200;
        response.set_content(Dashboard::RenderDashboard(data, _store->Kind(), Data()->Groups().Experiment()),
                             HtmlType);
    } catch (const Store::StoreError& error) {
        StoreTrouble(error.what());
        response.set_header("Retry-After", "5");
        response.status = 503;
        response.set_content("<!DOCTYPE html><p>The store cannot be read now; try again in a moment.</p>",
                             HtmlType);
    }
}

// Serves the form for GET and HEAD and takes it back on POST, where httplib turns the form's
// fields into params. A right token opens a session, and the cookie carries that session's id, not
// the token.
void LiveOpsServer::Login(const httplib::Request& request, httplib::Response& response) {
    SecurityHeaders(response);
    if (request.method != "POST") {
        response.status = 200;
        response.set_content(Dashboard::RenderLogin(false), HtmlType);
        return;
    }
    if (request.has_param("token") && _token.Matches(request.get_param_value("token")))
        return SessionRedirect(response, _sessions.OpenSession());
    response.status = 401;
    response.set_content(Dashboard::RenderLogin(true), HtmlType);
}

// Lets the holder of the token open the dashboard in a browser without typing it: the path
// returned leads to Session, which trades the code for a cookie.
void LiveOpsServer::DashboardLink(const httplib::Request& request, httplib::Response& response) {
    if (!IsAdmin(request, false)) return Error(response, 401, "unauthorized", "needs the admin token");
    SendJson(response, {{"path", "/v1/admin/session/" + _sessions.MakeLink()},
                        {"expires_in", AdminSessions::LINK_LIFE.count()}});
}

void LiveOpsServer::Session(const httplib::Request& request, httplib::Response& response) {
    SecurityHeaders(response);
    // An empty result means the link was not accepted and shows the login form with 401; otherwise
    // the redeemed session takes the same redirect as a login.
    const std::string session = _sessions.RedeemLink(request.matches[1]);
    if (session.empty()) {
        response.status = 401;
        response.set_content(Dashboard::RenderLogin(false), HtmlType);
        return;
    }
    SessionRedirect(response, session);
}

} // namespace LiveOps
