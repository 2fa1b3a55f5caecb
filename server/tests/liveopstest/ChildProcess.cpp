/*
 * Starts a program with posix_spawn and collects its standard output from a pipe in _pending, the
 * buffer that ReadLine and Wait share. Wait reads that output while it polls for the exit, and
 * Terminate is a SIGTERM followed by Wait. Once the child has been reaped, _exited is set and no
 * further signal goes to its pid, which the system may give to another process.
 */
#include "liveopstest/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace LiveOpsTest {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& stderrFile) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate made by dup2 survives exec while the pipe's own descriptors close there, so
    // end of output is seen once the last writer is gone.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const int failed = posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    _stdout = pipeFds[0];
    // The destructor does not run when a constructor throws, so the read end is closed here.
    if (failed != 0) {
        ::close(_stdout);
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

ChildProcess::~ChildProcess() {
    if (!_exited && _pid > 0) {
        if (Terminate(3000) == -1 && !_exited) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    if (_stdout >= 0) ::close(_stdout);
}

bool ChildProcess::ReadLine(std::string& line, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Look in the buffer before polling: one read may bring several lines, and a partial line
        // stays for the next call.
        if (const auto newline = _pending.find('\n'); newline != std::string::npos) {
            line = _pending.substr(0, newline);
            _pending.erase(0, newline + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) return false;
        pollfd waiting{_stdout, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left)) <= 0) return false;
        char buffer[1024];
        const ssize_t got = ::read(_stdout, buffer, sizeof buffer);
        if (got <= 0) return false;
        _pending.append(buffer, static_cast<std::size_t>(got));
    }
}

int ChildProcess::Terminate(int timeoutMs) {
    if (!_exited) ::kill(_pid, SIGTERM);
    std::string ignored;
    return Wait(ignored, timeoutMs);
}

int ChildProcess::Wait(std::string& output, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!_exited) {
        std::string line;
        // Reading between the exit checks keeps the child from blocking on a full pipe.
        while (ReadLine(line, 10))
            output += line + "\n";
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _exited = true;
            // Death by a signal is reported as shells do: SIGTERM (15) gives 143.
            _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() > until) return -1;
    }
    // Output written just before the exit may still be in the pipe; a last line without a newline
    // remains in _pending.
    std::string line;
    while (ReadLine(line, 10))
        output += line + "\n";
    output += _pending;
    _pending.clear();
    return _status;
}

} // namespace LiveOpsTest
