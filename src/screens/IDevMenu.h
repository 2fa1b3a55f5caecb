#pragma once

namespace Screens {

// The developer menu as the screens see it: the menu's developer button shows it where it is
// available (debug builds, or CommonSettings.showDevMenuAnyway) and opens it; the developer panel
// (DevPanel) is its face in the game's own interface and calls these.
class IDevMenu {
public:
    virtual ~IDevMenu() = default;
    virtual bool Available() const = 0;
    // Opened from the menu: closing it opens the menu again.
    virtual void OpenFromMenu() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Catalogue level `index` (from 0), the stored progress untouched; false when there is none.
    virtual bool GoToLevel(int index) = 0;
    virtual int LevelsCount() const = 0;
    virtual int CurrentLevelIndex() const = 0; // -1 on the test level
    virtual bool LoadSpecialLevel() = 0;
    virtual void SetGodMode(bool on) = 0;
    virtual bool GodMode() const = 0;
    virtual void SetConstraints(bool on) = 0;
    virtual bool Constraints() const = 0;
    virtual void SetScreensHidden(bool hidden) = 0;
    virtual bool ScreensHidden() const = 0;
    virtual void ChromaKey() = 0;
    virtual bool ChromaKeyOn() const = 0;
    virtual float Gravity() const = 0;
    virtual void FullReset() = 0;
};

} // namespace Screens
