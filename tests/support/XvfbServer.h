#pragma once
// A display for the programs that draw with OpenGL (render tests, benchmarks): the existing DISPLAY when
// set, otherwise a private Xvfb on a free display number, stopped when the object goes. Header only, so
// the benchmarks use it without the test support library.

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

class XvfbServer {
public:
    XvfbServer() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            _ok = true;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            _why = "pipe failed";
            return;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The server dies with its program, however that ends, and holds none of its output: a
            // test runner waiting for the output to close would otherwise wait for it forever.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (const int null = open("/dev/null", O_RDWR); null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
                if (null > STDERR_FILENO) close(null);
            }
            const std::string fd = std::to_string(fds[1]);
            // -displayfd: the server picks a free number and writes it once it accepts connections.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x2048x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            _why = "fork failed";
            return;
        }
        _pid = pid;
        std::string number;
        pollfd pfd{fds[0], POLLIN, 0};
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
            _why = "Xvfb did not start (is it installed?)";
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        _ok = true;
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // A display is there to draw on; otherwise Why() says why not.
    bool Ok() const { return _ok; }
    const std::string& Why() const { return _why; }

    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            int status = 0;
            waitpid(_pid, &status, 0);
            _pid = -1;
        }
    }

private:
    pid_t _pid = -1;
    bool _ok = false;
    std::string _why;
};

} // namespace TestSupport
