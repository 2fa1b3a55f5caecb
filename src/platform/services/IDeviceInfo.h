#pragma once

#include "platform/services/SystemLanguage.h"

#include <filesystem>
#include <string>

namespace Platform {

// What the game asks about the device it runs on. Sizes are in physical pixels.
class IDeviceInfo {
public:
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect&) const = default;
    };

    virtual ~IDeviceInfo() = default;

    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // 0 when the device does not tell.
    virtual float Dpi() const = 0;
    // The part of the screen not covered by notches, rounded corners or system bars.
    virtual Rect SafeArea() const = 0;

    virtual std::string PlatformName() const = 0;
    virtual bool IsDebugBuild() const = 0;
    virtual std::string AppVersion() const = 0;
    virtual std::string ProductName() const = 0;
    // The language the device's system is set to (the desktop's locale environment unless told).
    virtual Platform::SystemLanguage Language() const { return SystemLanguageOfEnvironment(); }
    // Where the game keeps its saved data, and where it may keep files the system is free to delete.
    virtual std::filesystem::path PersistentDataPath() const = 0;
    virtual std::filesystem::path CachePath() const = 0;

    // A phone or a tablet, by the screen's diagonal (IsTabletScreen) unless the device knows better.
    virtual bool IsTablet() const { return IsTabletScreen(ScreenWidth(), ScreenHeight(), Dpi()); }
    // A screen whose diagonal is more than 6 inches; never when the density is unknown (0).
    static bool IsTabletScreen(int widthPixels, int heightPixels, double dpi);
    // A screen whose width / height is more than TABLET_ASPECT (1536 x 2048 is, 9:16 and 3:5 are not):
    // the camera frames such a screen as a tablet.
    static bool IsTabletAspect(int widthPixels, int heightPixels);
    static constexpr float TABLET_ASPECT = 0.74f;
};

} // namespace Platform
