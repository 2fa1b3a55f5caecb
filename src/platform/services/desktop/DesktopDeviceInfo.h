#pragma once

#include "platform/services/IDeviceInfo.h"

#include <optional>
#include <utility>

namespace Platform {

// The desktop window stands in for the screen: the window layer reports its size and density on every
// resize. The safe area is the whole window unless one is set.
class DesktopDeviceInfo final : public IDeviceInfo {
public:
    // Folders default to $XDG_DATA_HOME/krevolt and $XDG_CACHE_HOME/krevolt (or their ~/.local/share
    // and ~/.cache equivalents).
    DesktopDeviceInfo();

    int ScreenWidth() const override { return _width; }
    int ScreenHeight() const override { return _height; }
    float Dpi() const override { return _dpi; }
    Rect SafeArea() const override;
    // The window stands in for a phone or a tablet, and the monitor's density says nothing about which
    // (a 540 x 960 window on a 96 dpi monitor would be an 11-inch screen): its shape decides, by the
    // rule the camera frames tablets with (IsTabletAspect), so 1536 x 2048 is a tablet and 540 x 960 a phone.
    bool IsTablet() const override { return IsTabletAspect(_width, _height); }

    std::string PlatformName() const override;
    bool IsDebugBuild() const override;
    std::string AppVersion() const override { return _version; }
    std::string ProductName() const override { return "Krevolt"; }
    std::filesystem::path PersistentDataPath() const override { return _dataPath; }
    std::filesystem::path CachePath() const override { return _cachePath; }

    // Negative sizes are taken as 0.
    void SetScreenSize(int width, int height);
    // Negative or non-finite densities are taken as unknown (0).
    void SetDpi(float dpi);
    void SetSafeArea(Rect area) { _safeArea = area; }
    void ClearSafeArea() { _safeArea.reset(); }
    void SetAppVersion(std::string version) { _version = std::move(version); }
    void SetPersistentDataPath(std::filesystem::path path) { _dataPath = std::move(path); }
    void SetCachePath(std::filesystem::path path) { _cachePath = std::move(path); }

private:
    int _width = 540;
    int _height = 960;
    float _dpi = 0.0f;
    std::optional<Rect> _safeArea;
    std::string _version;
    std::filesystem::path _dataPath;
    std::filesystem::path _cachePath;
};

} // namespace Platform
