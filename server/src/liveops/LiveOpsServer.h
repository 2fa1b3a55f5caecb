#pragma once

#include "liveops/AdminSessions.h"
#include "liveops/AdminToken.h"
#include "liveops/CrossPromoContent.h"
#include "liveops/DataFolder.h"
#include "liveops/IngestQueue.h"
#include "liveops/RateLimiter.h"
#include "liveops/ReceiptSigner.h"
#include "liveops/store/IEventStore.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace LiveOps {

// The live-ops HTTP service of docs/liveops-protocol.md: remote settings and configuration by A/B
// group, reachability, IP geolocation, the consent check, the analytics collector and the admin side.
class LiveOpsServer {
public:
    struct Options {
        std::filesystem::path dataDir;
        std::string bind = "127.0.0.1";
        int port = 8470; // 0: any free port
        std::string dbUrl;
        std::filesystem::path tokenFile;
        // The receipts' signing key; empty: "receipt-key" beside the token file.
        std::filesystem::path receiptKeyFile;
    };

    // Loads the data folder, opens the store and the admin token. Throws std::exception with a message
    // for the operator when one of them fails.
    explicit LiveOpsServer(Options options);
    ~LiveOpsServer();
    LiveOpsServer(const LiveOpsServer&) = delete;
    LiveOpsServer& operator=(const LiveOpsServer&) = delete;

    // Binds the listening socket; from then on connections are accepted (and wait until Run serves
    // them). Returns the port. Throws std::runtime_error when the address cannot be bound.
    int Bind();
    // Serves until Stop. Call after Bind.
    void Run();
    // From any thread. A Stop before Run has begun serving is lost: wait for IsRunning first.
    void Stop();
    bool IsRunning() const;

    // "http://HOST:PORT", after Bind.
    std::string Url() const;
    const AdminToken& Token() const { return _token; }
    const ReceiptSigner& Receipts() const { return _receipts; }
    Store::IEventStore& EventStore() { return *_store; }
    const CrossPromoCounters& CrossPromoStats() const { return _crossPromoCounters; }

private:
    void Route();
    std::shared_ptr<const DataFolder> Data() const;
    std::shared_ptr<const CrossPromoContent> CrossPromo() const;
    bool Admitted(const httplib::Request& request, httplib::Response& response);
    bool IsAdmin(const httplib::Request& request, bool allowSession);
    std::string ClientAddress(const httplib::Request& request) const;

    void Ping(const httplib::Request& request, httplib::Response& response);
    void ServeDocument(const httplib::Request& request, httplib::Response& response, bool config);
    void Geo(const httplib::Request& request, httplib::Response& response);
    void AdFill(const httplib::Request& request, httplib::Response& response);
    void Consent(const httplib::Request& request, httplib::Response& response);
    void CrossPromoConfiguration(const httplib::Request& request, httplib::Response& response);
    void CrossPromoVideo(const httplib::Request& request, httplib::Response& response);
    void Events(const httplib::Request& request, httplib::Response& response);
    void Purchase(const httplib::Request& request, httplib::Response& response);
    void VerifyReceipts(const httplib::Request& request, httplib::Response& response);
    void Reload(const httplib::Request& request, httplib::Response& response);
    void Stats(const httplib::Request& request, httplib::Response& response);
    void DashboardPage(const httplib::Request& request, httplib::Response& response);
    void Login(const httplib::Request& request, httplib::Response& response);
    void DashboardLink(const httplib::Request& request, httplib::Response& response);
    void Session(const httplib::Request& request, httplib::Response& response);
    void StoreTrouble(const std::string& problem);

    Options _options;
    std::filesystem::path _dataDir;
    mutable std::mutex _dataMutex;
    std::shared_ptr<const DataFolder> _data;
    std::shared_ptr<const CrossPromoContent> _crossPromo; // under _dataMutex, as _data
    CrossPromoCounters _crossPromoCounters;
    AdminToken _token;
    ReceiptSigner _receipts;
    std::unique_ptr<Store::IEventStore> _store;
    std::unique_ptr<IngestQueue> _ingest;
    std::unique_ptr<RateLimiter> _deviceLimit;
    std::unique_ptr<RateLimiter> _addressLimit;
    AdminSessions _sessions;
    std::unique_ptr<httplib::Server> _http;
    int _port = 0;
    std::mutex _troubleMutex;
    std::chrono::steady_clock::time_point _lastTrouble{};
    std::size_t _quietTroubles = 0;
};

// One line to standard error, "liveops: " first; serialised between threads.
void LogLine(const std::string& line);

} // namespace LiveOps
