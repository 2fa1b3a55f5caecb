#include "XvfbDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        const std::string candidate = p.substr(start, end - start) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Stops the server when the test program ends.
class XvfbEnvironment : public ::testing::Environment {
public:
    void TearDown() override { XvfbDisplay::Stop(); }
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);
} // namespace

bool XvfbDisplay::Ensure(std::string& why) {
    if (_tried) {
        why = _why;
        return _ok;
    }
    _tried = true;
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
        _ok = true;
        return true;
    }
    if (!FindXvfb()) {
        _why = why = "no DISPLAY and no Xvfb binary: render tests skipped";
        return false;
    }
    // -displayfd lets the server pick a free display number and tell us which.
    int fds[2];
    if (pipe(fds) != 0) {
        _why = why = "pipe failed";
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The server dies with the test program, however that ends, and holds none of its output:
        // a test runner waiting for the output to close would otherwise wait for it forever.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (const int null = open("/dev/null", O_RDWR); null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            if (null > STDERR_FILENO) close(null);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x2048x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        _why = why = "fork failed";
        return false;
    }
    _pid = pid;
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    // The server writes "N\n" once it accepts connections.
    while (number.find('\n') == std::string::npos && poll(&pfd, 1, 20000) > 0) {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (number.empty()) {
        Stop();
        _why = why = "Xvfb did not start";
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    _ok = true;
    return true;
}

void XvfbDisplay::Stop() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
    }
}
