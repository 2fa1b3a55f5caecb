/*
 * Accepts connections on one thread and gives each its own worker, which reads the request,
 * records its first line and replies in the way chosen by the fault passed at construction. The
 * counters and recorded lines are shared with the test's thread, through atomics and a mutex.
 * Waits for connections and request data, and the deliberate delays, are cut into short slices
 * that look at the stop flag, so the destructor can end them early and join the threads. The
 * listening socket is ready before the constructor returns, so a client can connect at once.
 */
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// A misbehaving web server on a loopback port, written on raw sockets so that it can answer as no
// proper server would: late, with an error, with garbage, cut off, mislabelled, or endless. Each
// connection is read up to the end of its request (headers and Content-Length body) and answered by
// the handler; one request per connection. HEAD requests are answered "204" whatever the handler.
class FaultServer {
public:
    enum class Fault { None, Slow, ServerError, Garbage, Truncated, WrongContentType, Huge, Hang };

    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };

    explicit FaultServer(Fault fault, std::string goodBody = "{}")
        : _fault(fault), _goodBody(std::move(goodBody)) {
        // Close-on-exec keeps the socket out of programs that a test starts while the server runs.
        _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads back which one it
        // was.
        address.sin_port = 0;
        ::bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listen, 64);
        socklen_t length = sizeof address;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, when the socket listens and the port is known.
        _thread = std::thread([this] { Run(); });
    }
    ~FaultServer() {
        _stop = true;
        // The accepting thread is joined first because it is the one that adds to _workers; after
        // that the list can be walked without a lock.
        _thread.join();
        for (std::thread& t : _workers)
            t.join();
        ::close(_listen);
    }
    // The threads hold a pointer to this object, so it can't be copied.
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // Requests whose request line starts with `prefix` ("POST /v1/events").
    int RequestsTo(const std::string& prefix) const {
        std::lock_guard lock(_mutex);
        int count = 0;
        for (const std::string& line : _lines)
            count += line.starts_with(prefix) ? 1 : 0;
        return count;
    }
    int Requests() const { return _requests.load(); }
    // Requests other than HEAD.
    int Answered() const { return _answered.load(); }

private:
    void Run() {
        while (!_stop) {
            pollfd fd{_listen, POLLIN, 0};
            // Wakes every 50 ms without a connection so that the loop can see _stop.
            if (::poll(&fd, 1, 50) <= 0) continue;
            const int client = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            _workers.emplace_back([this, client] { Serve(client); });
        }
    }

    bool SendAll(int client, std::string_view data) {
        while (!data.empty()) {
            // Without MSG_NOSIGNAL, writing to a client that has hung up would raise SIGPIPE and
            // end the test program. A send may also take just part of the data, so the loop goes
            // on with the rest.
            const ssize_t sent = ::send(client, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    void Serve(int client) {
        std::string text;
        std::size_t headerEnd = std::string::npos;
        std::size_t need = 0;
        char buffer[8192];
        while (!_stop) {
            pollfd fd{client, POLLIN, 0};
            if (::poll(&fd, 1, 50) <= 0) continue;
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
            // The whole text is searched, not just the latest piece, because the blank line may be
            // split between two reads.
            if (headerEnd == std::string::npos && (headerEnd = text.find("\r\n\r\n")) != std::string::npos) {
                // Header names may come in any case, so the search is made on a lower-case copy.
                // The 15 below is the length of "content-length:", and stoul skips the space after
                // it.
                std::string lower = text.substr(0, headerEnd);
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (const auto at = lower.find("content-length:"); at != std::string::npos)
                    need = std::stoul(lower.substr(at + 15));
            }
            // The 4 is the blank line's "\r\n\r\n". With headers ending at 120 and a body of 10
            // bytes, reading stops at 134 bytes; with no length given, need stays 0 and the
            // headers are enough.
            if (headerEnd != std::string::npos && text.size() >= headerEnd + 4 + need) break;
        }
        // Counted and recorded before the reply goes out, so a client that has received its answer
        // is already included in the figures.
        ++_requests;
        {
            std::lock_guard lock(_mutex);
            _lines.push_back(text.substr(0, text.find("\r\n")));
        }
        // A connection that ended before its headers were complete is closed without an answer.
        if (headerEnd != std::string::npos) {
            if (text.starts_with("HEAD "))
                SendAll(client, "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
            else
                Answer(client);
        }
        ::close(client);
    }

    // Sleeps in 20 ms steps and returns early on _stop, so that the destructor doesn't have to sit
    // out a long delay.
    void Sleep(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!_stop && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // The length is passed in rather than taken from a body, which lets a reply announce more than
    // it sends.
    std::string Head(int status, const std::string& type, std::size_t length) const {
        return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
               "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(length) +
               "\r\nConnection: close\r\n\r\n";
    }

    void Answer(int client) {
        ++_answered;
        const std::string json = "application/json; charset=utf-8";
        switch (_fault) {
        case Fault::None:
            SendAll(client, Head(200, json, _goodBody.size()) + _goodBody);
            break;
        case Fault::Slow:
            // The answer itself is correct and complete; it is just five seconds late.
            Sleep(5.0);
            SendAll(client, Head(200, json, _goodBody.size()) + _goodBody);
            break;
        case Fault::ServerError: {
            const std::string body = R"({"error":{"code":"internal","message":"injected"}})";
            SendAll(client, Head(500, json, body.size()) + body);
            break;
        }
        case Fault::Garbage: {
            // Status, type and length are all right here; the body alone fails to parse.
            const std::string body = "\x89PNG\r\n\x1a\n{{{{ not json at all ]]]";
            SendAll(client, Head(200, json, body.size()) + body);
            break;
        }
        case Fault::Truncated: {
            // Half the body goes out under a length 100 greater than the full one. For "{}" that
            // is 1 byte sent of 102 announced, and the connection then closes.
            const std::string body = _goodBody.substr(0, _goodBody.size() / 2);
            SendAll(client, Head(200, json, _goodBody.size() + 100) + body);
            break;
        }
        case Fault::WrongContentType:
            SendAll(client, Head(200, "text/html; charset=utf-8", _goodBody.size()) + _goodBody);
            break;
        case Fault::Huge: {
            // 100 MB announced by no length: the client has to count it as it comes.
            SendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
            // Pieces of 64 KiB, so 1600 of them make up the total. A client that gives up makes
            // SendAll fail, which ends the loop.
            const std::string chunk(1 << 16, ' ');
            for (std::size_t sent = 0; sent < (100u << 20) && !_stop; sent += chunk.size())
                if (!SendAll(client, chunk)) break;
            break;
        }
        case Fault::Hang:
            // Sends no byte at all; the connection is closed when the wait is over.
            Sleep(60.0);
            break;
        }
    }

    Fault _fault;
    std::string _goodBody;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::atomic<int> _answered{0};
    // Mutable so that the const RequestsTo can lock it.
    mutable std::mutex _mutex;
    std::vector<std::string> _lines; // request lines
    std::thread _thread;
    std::vector<std::thread> _workers;
};

} // namespace TestSupport
