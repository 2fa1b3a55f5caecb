#pragma once

#include "liveops/LiveOpsServer.h"
#include "liveopstest/TempFolder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace LiveOpsTest {

// A copy of the shipped data folder in a temporary folder, so that a test may change it.
class DataCopy {
public:
    DataCopy();
    const std::filesystem::path& Path() const { return _folder.Path(); }
    nlohmann::json Read(const std::string& file) const;
    void Write(const std::string& file, const nlohmann::json& document) const;
    // Changes settings.json: `edit` receives the document.
    void EditSettings(const std::function<void(nlohmann::json&)>& edit) const;

private:
    TempFolder _folder{"krevolt-liveops-data"};
};

// The real server, in this process, on a free loopback port, with its own data copy, state folder and
// store (a SQLite file unless a database address is given).
class TestServer {
public:
    struct Config {
        std::string dbUrl;                                 // empty: a fresh SQLite file
        std::function<void(nlohmann::json&)> editSettings; // applied to settings.json before start
    };
    TestServer() : TestServer(Config{}) {}
    explicit TestServer(Config config);
    ~TestServer();

    const std::string& Url() const { return _url; }
    int Port() const { return _port; }
    const std::string& Token() const { return _server->Token().Secret(); }
    const DataCopy& Data() const { return _data; }
    const std::filesystem::path& State() const { return _state.Path(); }
    const std::string& DbUrl() const { return _dbUrl; }
    LiveOps::LiveOpsServer& Server() { return *_server; }

    // A client of the server, with short timeouts.
    std::unique_ptr<httplib::Client> Client() const;

private:
    DataCopy _data;
    TempFolder _state{"krevolt-liveops-state"};
    std::string _dbUrl;
    std::unique_ptr<LiveOps::LiveOpsServer> _server;
    std::thread _thread;
    std::string _url;
    int _port = 0;
};

// A batch body of POST /v1/events: events seq first..first+count-1 of the stream, named `name`.
nlohmann::json MakeBatch(const std::string& stream, std::int64_t first, int count,
                         const std::string& name = "Level_Start", int level = 1);

} // namespace LiveOpsTest

namespace LiveOpsTest {

// Sends `bytes` as they are on a fresh connection to the port and returns all that comes back until the
// server closes it or `timeoutMs` passes. For requests that an HTTP client would not send.
std::string RawExchange(int port, const std::string& bytes, int timeoutMs = 3000);

} // namespace LiveOpsTest
