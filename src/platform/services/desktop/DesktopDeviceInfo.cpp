/*
 * Answers questions about the device from values the window layer sets and from folders worked out
 * once, at construction, from the environment.
 */
#include "platform/services/desktop/DesktopDeviceInfo.h"

#include <cmath>
#include <cstdlib>

namespace Platform {
namespace {

// The version CMake knows, when the build passes it on.
#ifdef KREVOLT_VERSION
constexpr const char* BuildVersion = KREVOLT_VERSION;
#else
constexpr const char* BuildVersion = "0.1";
#endif

// With the variable at /data the result is /data/krevolt. Unset, empty or relative, it gives way
// to HOME: /home/me becomes /home/me/.local/share/krevolt for the data folder.
std::filesystem::path XdgFolder(const char* variable, const char* underHome, const char* homeless) {
    // The XDG rules ignore relative paths.
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return std::filesystem::path(value) / "krevolt";
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return std::filesystem::path(home) / underHome / "krevolt";
    return std::filesystem::path(homeless); // no home at all (a bare container): the working folder
}

} // namespace

DesktopDeviceInfo::DesktopDeviceInfo()
    : _version(BuildVersion), _dataPath(XdgFolder("XDG_DATA_HOME", ".local/share", "krevolt-data")),
      _cachePath(XdgFolder("XDG_CACHE_HOME", ".cache", "krevolt-cache")) {}

IDeviceInfo::Rect DesktopDeviceInfo::SafeArea() const {
    // Worked out at each call, so without a set area it follows every resize; a set one stays as
    // it is until cleared.
    return _safeArea.value_or(Rect{0, 0, _width, _height});
}

std::string DesktopDeviceInfo::PlatformName() const {
#if defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Desktop";
#endif
}

bool DesktopDeviceInfo::IsDebugBuild() const {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void DesktopDeviceInfo::SetScreenSize(int width, int height) {
    _width = width < 0 ? 0 : width;
    _height = height < 0 ? 0 : height;
}

void DesktopDeviceInfo::SetDpi(float dpi) {
    // The finite test also turns away NaN and infinity, leaving 0 for unknown.
    _dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f;
}

} // namespace Platform
