/*
 * Runs a program with fork and exec and collects its two output streams through pipes. Read moves
 * arrived bytes into one buffer per stream, and NextLine cuts whole lines out of those buffers, so
 * new lines turn up only after a Read. Once the child has been reaped its wait status is kept in
 * _status, and from then on the pid is neither signalled nor waited for, as the system may give it
 * to another process.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace Endurance {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment) {
    int out[2], err[2];
    // Close-on-exec keeps these ends out of other children; a write end held there would hold off
    // end of file here. The dup2 copies below lose the flag.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    _pid = ::fork();
    if (_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        std::vector<std::string> copy = args;
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (const std::string& e : environment)
            ::putenv(const_cast<char*>(e.c_str()));
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    _fd[0] = out[0];
    _fd[1] = err[0];
}

ChildProcess::~ChildProcess() {
    if (_pid > 0 && !_status) {
        ::kill(_pid, SIGKILL);
        int status = 0;
        ::waitpid(_pid, &status, 0);
    }
    for (const int fd : _fd)
        if (fd >= 0) ::close(fd);
}

void ChildProcess::Signal(int number) const {
    if (_pid > 0 && !_status) ::kill(_pid, number);
}

bool ChildProcess::Read(std::chrono::milliseconds timeout) {
    pollfd fds[2];
    int n = 0;
    for (const int fd : _fd)
        if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
    if (n == 0) return false;
    if (::poll(fds, static_cast<nfds_t>(n), static_cast<int>(timeout.count())) <= 0) return true;
    for (int k = 0; k < n; ++k) {
        if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        // Closed streams are left out of fds, so fds[0] may be standard error.
        const int i = fds[k].fd == _fd[0] ? 0 : 1;
        char buffer[8192];
        const ssize_t got = ::read(_fd[i], buffer, sizeof buffer);
        if (got > 0) {
            _text[i].append(buffer, static_cast<std::size_t>(got));
        } else {
            ::close(_fd[i]);
            _fd[i] = -1;
        }
    }
    return true;
}

std::optional<std::string> ChildProcess::NextLine(int stream) {
    const std::size_t nl = _text[stream].find('\n', _taken[stream]);
    if (nl == std::string::npos) return std::nullopt;
    // With "a\nbc" buffered, the first call gives "a" and sets _taken to 2; "bc" waits for its
    // newline.
    std::string line = _text[stream].substr(_taken[stream], nl - _taken[stream]);
    _taken[stream] = nl + 1;
    return line;
}

bool ChildProcess::Ended() {
    if (_status) return true;
    int status = 0;
    if (_pid > 0 && ::waitpid(_pid, &status, WNOHANG) == _pid) _status = status;
    return _status.has_value();
}

int ChildProcess::Wait() {
    // Drain first: a child blocked on a full pipe would never exit.
    while (Read(std::chrono::milliseconds(100))) {
    }
    if (!_status && _pid > 0) {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _status = status;
    }
    return _status.value_or(-1);
}

long ChildProcess::ResidentKb() const {
    std::ifstream in("/proc/" + std::to_string(_pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

} // namespace Endurance
