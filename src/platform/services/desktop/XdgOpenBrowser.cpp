#include "platform/services/desktop/XdgOpenBrowser.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Platform {

bool XdgOpenBrowser::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("browser: refused to open an address that is not a web page");
        return false;
    }
    std::string address(url);
    // The address is the one argument; a web address never starts with "-", so it is never read as an
    // option.
    char* argv[] = {_program.data(), address.data(), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser's own chatter stays out of the game's output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int error = posix_spawnp(&pid, _program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning("browser: cannot start " + _program + ": " + std::strerror(error));
        return false;
    }
    // Reaped off the main thread, so it leaves no zombie and the game does not wait for it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace Platform
