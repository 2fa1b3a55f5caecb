#include "platform/services/desktop/DesktopBrowser.h"

#include "platform/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace Platform {

bool DesktopBrowser::IsWebPage(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

void DesktopBrowser::OpenUrl(std::string_view url) {
    if (!IsWebPage(url)) {
        Log::Warning("browser: \"" + std::string(url.substr(0, 200)) + "\" is no http(s) page; not opened");
        return;
    }
    _opened.emplace_back(url);
    Log::Dev("browser: open " + std::string(url));
    if (!_launch) return;
    std::string page(url);
    char program[] = "xdg-open";
    char* argv[] = {program, page.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("browser: xdg-open could not be started for " + page);
        return;
    }
    // xdg-open hands the page to the browser and ends; it is reaped off the main thread.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
}

} // namespace Platform
