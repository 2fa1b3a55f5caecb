/*
 * Checks an address, records it and, if launching is on, hands it to xdg-open through a
 * short-lived child process.
 */
#include "platform/services/desktop/DesktopBrowser.h"

#include "platform/core/Log.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform {

bool DesktopBrowser::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("browser: not opening \"" + std::string(url.substr(0, 200)) +
                     "\": only http and https addresses are opened");
        return false;
    }
    // A copy, because argv below needs a string that ends in a null character, which a string_view
    // does not promise.
    const std::string address(url);
    _opened.push_back(address);
    if (!_launch) {
        Log::Dev("browser: would open " + address + " (links open with --open-links)");
        return true;
    }
    Log::Dev("browser: opening " + address);
    // Detached: a grandchild does the work, so nothing is left to reap.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        pid_t opener = 0;
        char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};
        // The child leaves by _exit, so the parent's exit handlers and copied output buffers are
        // not run or flushed a second time.
        const int failed = ::posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ);
        ::_exit(failed == 0 ? 0 : 127);
    }
    if (child < 0) {
        Log::Warning("browser: cannot start xdg-open for " + address);
        return false;
    }
    // Waits only for the child, which exits once the spawn call returns, not for xdg-open.
    int status = 0;
    ::waitpid(child, &status, 0);
    return true;
}

} // namespace Platform
