/*
 * Starts a program with two pipes in place of its standard output and error, and collects what it
 * writes in one text buffer per stream. No thread reads in the background: output moves from the
 * pipes to the buffers while WaitForLine or Wait runs, both through ReadSome. WaitForLine searches
 * the buffers by whole lines, and Wait drains them before it collects the exit status. The
 * destructor kills and reaps a child whose status was not collected.
 */
#pragma once

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// The game's own program (`krevolt`), run as a child process with its standard output and error read
// back line by line: for what only a whole process shows (exit status, signals, a kill -9).
class ChildGame {
public:
    enum class Stream { Out, Err };

    explicit ChildGame(const std::vector<std::string>& args) {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            ::close(out[0]);
            ::close(err[0]);
            std::vector<char*> argv;
            // execv takes pointers to writable characters, so the name and the arguments are
            // copied. The copies are not resized after their pointers are taken, which keeps argv
            // valid up to the call.
            std::string program = KREVOLT_GAME_BINARY;
            argv.push_back(program.data());
            std::vector<std::string> copy = args;
            for (std::string& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        // The parent keeps just the read ends. With its own write ends closed above, a read can
        // report the end of the stream once the child's side is closed.
        _fd[0] = out[0];
        _fd[1] = err[0];
    }
    ~ChildGame() {
        // A recorded status means the process was already reaped and its number may belong to
        // another process, so it must not be signalled again.
        if (_pid > 0 && !_status) {
            ::kill(_pid, SIGKILL);
            int status = 0;
            ::waitpid(_pid, &status, 0);
        }
        for (int fd : _fd)
            if (fd >= 0) ::close(fd);
    }
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    bool Started() const { return _pid > 0; }
    void Signal(int number) const {
        if (_pid > 0) ::kill(_pid, number);
    }

    // Reads on until a whole line of `stream` satisfies `wanted` (returned), the stream ends or
    // `seconds` pass (nothing).
    std::optional<std::string>
    WaitForLine(Stream stream, const std::function<bool(const std::string&)>& wanted, double seconds) {
        const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(seconds));
        // A reference, so the position outlasts the call: lines that were returned or refused are
        // not offered again. With "a\nb\nc" read and "b" wanted, next ends at 4, and "c" waits for
        // its line break.
        std::size_t& next = _scanned[Index(stream)];
        for (;;) {
            const std::string& text = _text[Index(stream)];
            for (std::size_t nl; (nl = text.find('\n', next)) != std::string::npos; next = nl + 1) {
                std::string line = text.substr(next, nl - next);
                if (wanted(line)) {
                    next = nl + 1;
                    return line;
                }
            }
            // Lines already in the buffer are tried before the clock is looked at, so text read
            // earlier is searched even when no time is left.
            if (Clock::now() >= end || !ReadSome(end)) return std::nullopt;
        }
    }

    // Waits for the process to end, reading all it writes; its wait status, or nothing after `seconds`.
    std::optional<int> Wait(double seconds) {
        const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(seconds));
        // The pipes are emptied first: a child blocked on a full pipe could not reach its exit.
        while (ReadSome(end)) {
        }
        // The streams can close a little before the process can be reaped, so its status is asked
        // for every 10 ms until the deadline.
        while (!_status && Clock::now() < end) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid)
                _status = status;
            else
                ::usleep(10000);
        }
        return _status;
    }

    const std::string& Out() const { return _text[0]; }
    const std::string& Err() const { return _text[1]; }

private:
    using Clock = std::chrono::steady_clock;
    static int Index(Stream s) { return s == Stream::Out ? 0 : 1; }

    // Reads whatever either pipe has before `end`; false once both are closed or time is up.
    bool ReadSome(Clock::time_point end) {
        pollfd fds[2];
        int n = 0;
        // Closed streams are left out and the rest packed together, so an index in fds is not a
        // stream index; the descriptor is matched again below.
        for (int i = 0; i < 2; ++i)
            if (_fd[i] >= 0) fds[n++] = {_fd[i], POLLIN, 0};
        if (n == 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        if (::poll(fds, static_cast<nfds_t>(n), static_cast<int>(left)) <= 0) return false;
        for (int k = 0; k < n; ++k) {
            // A hang-up or error is also followed by a read, which delivers any bytes still in the
            // pipe before it reports the end.
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const int i = fds[k].fd == _fd[0] ? 0 : 1;
            char buffer[4096];
            const ssize_t got = ::read(_fd[i], buffer, sizeof buffer);
            if (got > 0) {
                _text[i].append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(_fd[i]);
                // Marks the stream as finished, so that it is neither polled nor closed again.
                _fd[i] = -1;
            }
        }
        return true;
    }

    pid_t _pid = -1;
    int _fd[2] = {-1, -1};
    std::string _text[2];
    std::size_t _scanned[2] = {0, 0};
    // Empty until Wait has reaped the child.
    std::optional<int> _status;
};

} // namespace TestSupport
