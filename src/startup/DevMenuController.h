#pragma once

#include "levels/Level.h"
#include "platform/core/Event.h"
#include "screens/IDevMenu.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Startup {

class GameComposition;

// The developer tools' actions on the running game, and what the developer menu shows (open or not,
// the debug drawings). The window's menu (app/) draws it and calls these; headless, the same actions
// come from the command line (--dev) through Apply. An action whose part of the game is not in yet
// (no game scene, no interface) does nothing and says so in a developer log line.
class DevMenuController final : public Screens::IDevMenu {
public:
    // The developer's test level and whether it loads at start (assets/levels/test-data.json).
    struct TestData {
        Levels::Level testLevel;
        bool autoloadTestLevel = false;
        bool loaded = false; // the file had a level
    };

    explicit DevMenuController(GameComposition& composition);
    ~DevMenuController() override;
    DevMenuController(const DevMenuController&) = delete;
    DevMenuController& operator=(const DevMenuController&) = delete;

    // Debug builds, or CommonSettings.showDevMenuAnyway.
    bool Available() const override;
    void OpenFromMenu() override;
    // Opens the menu's face: the window's menu where one is drawn (SetWindowFace), else the game's
    // own developer panel.
    void Open();
    // Closes; opens the menu again when it was opened from there.
    void Close() override;
    void Toggle();
    bool IsOpen() const override { return _open; }
    // The window draws the menu itself (Dear ImGui): the developer panel stays closed then.
    void SetWindowFace(bool drawn) { _windowFace = drawn; }

    // The level list: catalogue level `index` (from 0), the stored progress untouched. False when
    // there is no such level.
    bool GoToLevel(int index) override;
    // The test level of TestData, with its guide paths. False when there is none.
    bool LoadSpecialLevel() override;
    int LevelsCount() const override;
    int CurrentLevelIndex() const override; // -1 on the test level
    std::string LevelName(int index) const;

    void SetGodMode(bool on) override;
    bool GodMode() const override { return _godMode; }
    // Every domino of the current stage spins only about its own axis (constraint mask 96).
    void SetConstraints(bool on) override;
    bool Constraints() const override { return _constraints; }
    void SetScreensHidden(bool hidden) override;
    bool ScreensHidden() const override;
    // Green screen: the camera clears to pure green and stops shaking; for the rest of the run.
    void ChromaKey() override;
    bool ChromaKeyOn() const override { return _chromaKey; }
    // World gravity (0, -value, 0), as the developer panel's slider sets it.
    void SetGravity(float value);
    float Gravity() const override;
    void AddCrystals(int count);
    void AddKeys(int count);
    int Crystals() const;
    int Keys() const;

    // The screens by their object names, and opening or closing one by name.
    std::vector<std::string> PanelNames() const;
    bool OpenPanel(std::string_view name);
    bool ClosePanel(std::string_view name);
    bool PanelOpen(std::string_view name) const;

    // Deletes every stored key, then every service writes its first-run state, and the game goes back
    // to the first level. The window's menu asks for a confirmation first.
    void FullReset() override;
    // Services built elsewhere add their own first-run state to the full reset.
    void AddResetStep(std::function<void()> step) { _resetSteps.push_back(std::move(step)); }

    // Switches and actions other services give the menu (the advertising and store fault switches, the
    // present timer reset), shown under their section and reachable as --dev switch=LABEL[:off] and
    // --dev action=LABEL.
    struct Switch {
        std::string section, label;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    struct Action {
        std::string section, label;
        std::function<void()> run;
    };
    void AddSwitch(Switch item) { _switches.push_back(std::move(item)); }
    void AddAction(Action item) { _actions.push_back(std::move(item)); }
    const std::vector<Switch>& Switches() const { return _switches; }
    const std::vector<Action>& Actions() const { return _actions; }

    // What the menu draws over the game (shown with the menu closed as well).
    struct Drawing {
        bool bodies = false;   // every collider, coloured by kind and sleeping state
        bool contacts = false; // contact points and normals
        bool frameGraph = false;
        bool console = false;
    };
    Drawing& Draw() { return _drawing; }
    const Drawing& Draw() const { return _drawing; }

    // One developer action by its command-line name ("god-mode", "gravity=4.9", ...); false, after a
    // warning, when the name or its value is not understood.
    bool Apply(std::string_view action);
    // Whether `action` reads as one (the command line checks before the game starts).
    static bool IsAction(std::string_view action);
    static const char* ActionsHelp();

    const TestData& Test() const { return _testData; }
    static TestData LoadTestData();

private:
    GameComposition& _composition;
    TestData _testData;
    std::vector<std::function<void()>> _resetSteps;
    std::vector<Switch> _switches;
    std::vector<Action> _actions;
    Drawing _drawing;
    Platform::Subscription _levelChange = 0;
    bool _open = false;
    bool _windowFace = false;
    bool _reopenMenu = false;
    bool _godMode = false;
    bool _constraints = false;
    bool _chromaKey = false;
};

} // namespace Startup
