/*
 * Runs the live-ops program against a temporary folder and reads its address from the line it
 * prints once it listens. The constructor just writes the documents; Start launches the process
 * and Stop ends it. Documents, state and database stay in the folder between the two, so a test
 * can stop the server and start it again over the same data. Statistics and the admin token are
 * read from that folder's files, not asked of the running server.
 */
#pragma once

#include "support/TempDataFolder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// The real live-ops server (`krevolt-liveops serve`) as a child process on a loopback port, over a data
// folder and a SQLite store of its own. Tests that need it skip without it (see tests/CMakeLists.txt).
class LiveOpsServer {
public:
#ifdef KREVOLT_LIVEOPS_BINARY
    static constexpr const char* Binary = KREVOLT_LIVEOPS_BINARY;
#else
    static constexpr const char* Binary = nullptr;
#endif
    // The null check comes first because access needs a real path; a configured path must also
    // exist and be executable.
    static bool Available() {
        return Binary != nullptr && ::access(Binary, X_OK) == 0;
    }
    static constexpr const char* SkipMessage =
        "no krevolt-liveops program: the project builds none here (configure with "
        "-DKREVOLT_LIVEOPS_BINARY=PATH to run these tests against one)";

    // A data folder with the given documents (remote-settings.json, remote-config.json, ab-groups.json,
    // settings.json, geo.json); the ones not given get small defaults.
    explicit LiveOpsServer(std::map<std::string, std::string> documents = {}) {
        std::filesystem::create_directories(_folder.Path() / "data");
        std::filesystem::create_directories(_folder.Path() / "state");
        const std::map<std::string, std::string> defaults = {
            {"remote-settings.json", R"({"values": {}, "variants": {}})"},
            {"remote-config.json", R"({"fields": {}, "variants": {}})"},
            {"ab-groups.json", R"({"experiment": "test", "groups": [{"name": "control", "weight": 100}]})"},
            {"geo.json", R"({"ranges": []})"},
            {"settings.json", R"({"trusted_proxies": [],
              "rate_limit": {"device": {"per_second": 100, "burst": 400}, "address": {"per_second": 1000, "burst": 4000}},
              "limits": {"max_body_bytes": 524288, "max_events_per_batch": 200}})"},
        };
        // A given document replaces the default of the same name as a whole; the two are not
        // merged.
        for (const auto& [name, text] : defaults)
            _folder.Write(std::filesystem::path("data") / name,
                          documents.contains(name) ? documents.at(name) : text);
        // Names without a default are written too, so a test can add further files to the data
        // folder.
        for (const auto& [name, text] : documents)
            if (!defaults.contains(name)) _folder.Write(std::filesystem::path("data") / name, text);
    }
    ~LiveOpsServer() {
        Stop();
    }
    LiveOpsServer(const LiveOpsServer&) = delete;
    LiveOpsServer& operator=(const LiveOpsServer&) = delete;

    // Starts the server on `port` (0: a free one) and waits for its "listening" line; false when it
    // did not come within a few seconds.
    bool Start(int port = 0) {
        // Ends an earlier process first, so that a second Start is a restart and leaves no child
        // or pipe behind.
        Stop();
        int out[2];
        if (::pipe(out) != 0) return false;
        // The strings are made before the fork and outlive it, so the child has little to do but
        // redirect its output and run the program.
        const std::string data = (_folder.Path() / "data").string();
        const std::string state = (_folder.Path() / "state").string();
        const std::string db = "sqlite:" + DatabaseFile().string();
        const std::string portText = std::to_string(port);
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execl(Binary, Binary, "serve", "--data", data.c_str(), "--port", portText.c_str(), "--state",
                    state.c_str(), "--db", db.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // Standard output alone is piped; standard error still goes where the test's own goes.
        _out = out[0];
        const std::string prefix = "liveops: listening on ";
        std::string text;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end) {
            pollfd fd{_out, POLLIN, 0};
            if (::poll(&fd, 1, 100) <= 0) continue;
            char buffer[512];
            const ssize_t got = ::read(_out, buffer, sizeof buffer);
            // The end of the output here means that the server quit before it was listening. _pid
            // stays set after a failed start, so the next Stop or the destructor reaps the child.
            if (got <= 0) return false;
            text.append(buffer, static_cast<std::size_t>(got));
            // The line can arrive in pieces, so all the text so far is searched, and the address
            // is taken once its line break is there too.
            const auto at = text.find(prefix);
            const auto nl = at == std::string::npos ? std::string::npos : text.find('\n', at);
            if (nl != std::string::npos) {
                _url = text.substr(at + prefix.size(), nl - at - prefix.size());
                _port = std::stoi(_url.substr(_url.rfind(':') + 1));
                return true;
            }
        }
        return false;
    }
    // Stops it (SIGTERM, then SIGKILL after a few seconds).
    void Stop() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        // Up to 300 checks 10 ms apart, about three seconds. A non-zero result from waitpid, such
        // as the reaped child's number, ends the loop.
        for (int i = 0; i < 300 && ::waitpid(_pid, &status, WNOHANG) == 0; ++i)
            ::usleep(10000);
        // Zero means that the child is still running. If the loop has already reaped it, waitpid
        // returns -1 here and no signal is sent to a number that may be in use again.
        if (::waitpid(_pid, &status, WNOHANG) == 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
        }
        // Makes a repeated Stop return at once, as when the destructor follows an explicit call.
        _pid = -1;
        if (_out >= 0) ::close(_out);
        _out = -1;
    }
    bool Running() const {
        // Tells whether a child was started and not yet stopped through this object; the process
        // itself is not asked.
        return _pid > 0;
    }

    const std::string& Url() const {
        return _url;
    }
    int Port() const {
        return _port;
    }
    // Start and ReadStats both take the path from here, so they work on the same database.
    std::filesystem::path DatabaseFile() const {
        return _folder.Path() / "state" / "liveops.db";
    }
    // The admin token the server made at its first start (its state folder's "admin-token").
    std::string AdminToken() const {
        // If the file can't be opened, the token comes back empty.
        std::ifstream in(_folder.Path() / "state" / "admin-token");
        std::string token;
        std::getline(in, token);
        return token;
    }

    // `krevolt-liveops stats`: the events stored in all, and per name.
    struct Stats {
        // Stays -1 when no totals line was read, which sets that case apart from a store with zero
        // events.
        long events = -1;
        long devices = -1;
        std::map<std::string, long> byName;
    };
    Stats ReadStats() const {
        Stats stats;
        const std::string command =
            std::string(Binary) + " stats --db sqlite:" + DatabaseFile().string() + " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return stats;
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) {
            const std::string text(line);
            if (text.starts_with("events=")) {
                std::sscanf(line, "events=%ld devices=%ld", &stats.events, &stats.devices);
            } else if (text.starts_with("event=")) {
                const auto space = text.find(" count=");
                // For "event=open count=12" the name runs from 6 to the space, giving "open", and
                // the number starts 7 characters after the space, past " count=".
                if (space != std::string::npos)
                    stats.byName[text.substr(6, space - 6)] = std::stol(text.substr(space + 7));
            }
        }
        ::pclose(pipe);
        return stats;
    }

private:
    // Destroyed after the destructor's body has run, so the server is stopped before its folder
    // goes.
    TempDataFolder _folder;
    pid_t _pid = -1;
    int _out = -1;
    std::string _url;
    int _port = 0;
};

} // namespace TestSupport
