#pragma once

namespace Screens {

// The developer menu as the screens see it: the menu's developer button shows it where it is
// available (debug builds, or CommonSettings.showDevMenuAnyway) and opens it.
class IDevMenu {
public:
    virtual ~IDevMenu() = default;
    virtual bool Available() const = 0;
    // Opened from the menu: closing it opens the menu again.
    virtual void OpenFromMenu() = 0;
};

} // namespace Screens
