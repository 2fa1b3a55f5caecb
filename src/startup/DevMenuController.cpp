/*
 * Carries out developer commands on the running game, whether they come as calls or as text
 * actions such as "gravity=9.8". The screens, the game scene and the services are asked of the
 * composition at each use and may be null; a command then logs, does nothing or returns a neutral
 * value. Text goes through IsAction, which only validates, and then Apply, which relies on that
 * check and calls the same methods. God mode, constraints and the return to the main menu are
 * flags kept here, so the order of setting them and changing level matters.
 */
#include "startup/DevMenuController.h"

#include "economy/CrystalService.h"
#include "economy/KeysService.h"
#include "economy/RewardService.h"
#include "economy/SettingsService.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelCatalogue.h"
#include "levels/LevelService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/KeyValueStore.h"
#include "screens/DevPanel.h"
#include "screens/GameFlowController.h"
#include "screens/MainPanel.h"
#include "screens/Panel.h"
#include "screens/PanelsController.h"
#include "screens/UiScene.h"
#include "startup/GameComposition.h"
#include "startup/GameSceneContext.h"

#include <charconv>
#include <cmath>

namespace Startup {

namespace {
using Platform::Log;

constexpr const char* TEST_DATA_FILE = "levels/test-data.json";
// The slider's range: none to four times the Earth's.
constexpr float MAX_GRAVITY = 40.0f;
constexpr int MAX_GRANT = 1000000;

// Accepts a text only when the whole of it is a number: "12" passes, while "12x", " 12", "+12" and
// an empty text fail. "12x" still writes 12 before it is refused, so value counts only when the
// result is true.
template <class T>
bool ParseValue(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// "name" or "name=value".
std::pair<std::string_view, std::string_view> Split(std::string_view action) {
    // Cut at the first '=', so a value may hold more of them: "action=a=b" gives "action" and
    // "a=b". Both views point into the caller's text.
    const auto eq = action.find('=');
    if (eq == std::string_view::npos) return {action, {}};
    return {action.substr(0, eq), action.substr(eq + 1)};
}

// A bare name means on, so "menu" and "menu=" equal "menu=on". Any other word is refused and
// leaves on untouched.
bool ParseSwitch(std::string_view value, bool& on) {
    if (value.empty() || value == "on") return on = true;
    if (value == "off") {
        on = false;
        return true;
    }
    return false;
}

// Matches the name of the panel's object and returns the first hit. A non-null result also proves
// that the screens exist, so callers use Ui() again without a test.
Screens::Panel* FindPanel(Screens::UiScene* ui, std::string_view name) {
    if (!ui) return nullptr;
    for (Screens::Panel* panel : ui->AllPanels())
        if (panel->Object().Name() == name) return panel;
    return nullptr;
}
} // namespace

DevMenuController::DevMenuController(GameComposition& composition)
    : _composition(composition), _testData(LoadTestData()) {}

// A file that cannot be read or holds no level leaves loaded false, and LoadSpecialLevel then
// refuses. Of several levels only the first is used.
DevMenuController::TestData DevMenuController::LoadTestData() {
    TestData data;
    const auto file = Platform::AssetPaths::Resolve(TEST_DATA_FILE);
    auto text = Platform::AssetPaths::ReadText(file);
    if (!text) return data;
    std::vector<Levels::Level> levels = Levels::LevelCatalogue::Parse(*text, file);
    if (levels.empty()) {
        Log::Warning(file.filename().string() + ": no test level; the developer menu has none to load");
        return data;
    }
    data.testLevel = std::move(levels.front());
    // Set before the second parse, so a fault in the optional autoload flag costs only that flag
    // and the level stays usable.
    data.loaded = true;
    try {
        Platform::OrderedJson doc = Platform::ParseJson(*text, file.filename().string());
        Platform::JsonReader root(doc, file.filename().string());
        if (root.Has("autoloadTestLevel")) data.autoloadTestLevel = root.ReadBool("autoloadTestLevel");
    } catch (const Platform::JsonError& e) {
        Log::Warning(e.what());
    }
    return data;
}

bool DevMenuController::Available() const {
#ifdef NDEBUG
    return _composition.Settings().commonSettings.showDevMenuAnyway;
#else
    return true;
#endif
}

void DevMenuController::OpenFromMenu() {
    // The flag is set after Open, which clears it; the other way round, Close would not go back to
    // the main menu.
    Open();
    _reopenMenu = true;
}

// The menu counts as open even when no panel is shown: with _windowFace set, or without screens,
// only the flags change.
void DevMenuController::Open() {
    if (_open) return;
    _open = true;
    _reopenMenu = false;
    Log::Dev("developer menu opened");
    if (!_windowFace)
        if (Screens::UiScene* ui = _composition.Ui(); ui && ui->Panels().Contains<Screens::DevPanel>())
            ui->Panels().Open<Screens::DevPanel>();
}

void DevMenuController::Close() {
    if (!_open) return;
    _open = false;
    Log::Dev("developer menu closed");
    if (Screens::UiScene* ui = _composition.Ui(); ui && ui->Panels().Contains<Screens::DevPanel>())
        if (ui->Panels().IsOpen<Screens::DevPanel>()) ui->Panels().Close<Screens::DevPanel>();
    // Opened from the menu, it goes back there.
    if (_reopenMenu)
        if (Screens::UiScene* ui = _composition.Ui(); ui && ui->Panels().Contains<Screens::MainPanel>())
            ui->Panels().Open<Screens::MainPanel>();
    _reopenMenu = false;
}

void DevMenuController::Toggle() {
    if (_open)
        Close();
    else
        Open();
}

int DevMenuController::LevelsCount() const {
    GameSceneContext* scene = _composition.GameScene();
    return scene ? scene->LevelService().LevelsCount() : 0;
}

int DevMenuController::CurrentLevelIndex() const {
    GameSceneContext* scene = _composition.GameScene();
    return scene ? scene->LevelService().CurrentLevelIndex() : -1;
}

// Indices count from 0 and the displayed number from 1: index 4 reads "level 5" followed by the
// name. A bad index or no scene gives an empty string.
std::string DevMenuController::LevelName(int index) const {
    GameSceneContext* scene = _composition.GameScene();
    if (!scene || index < 0 || index >= LevelsCount()) return {};
    const Levels::Level& level = scene->LevelService().Levels()[static_cast<size_t>(index)];
    std::string name = "level " + std::to_string(index + 1) + "  " + level.Name();
    if (level.IsBonusLevel()) name += "  (bonus)";
    return name;
}

bool DevMenuController::GoToLevel(int index) {
    GameSceneContext* scene = _composition.GameScene();
    if (!scene || index < 0 || index >= scene->LevelService().LevelsCount()) {
        Log::Dev("developer menu: no level " + std::to_string(index + 1));
        return false;
    }
    // As the developer level list does: the counter follows (not stored), the stored progress stays.
    scene->FlowService().SetLevelsPassed(index);
    scene->FlowService().GoToLevel(index);
    // Applied after the level change, so that god mode chosen in the menu carries over to the new
    // level; constraints are instead marked off.
    if (_godMode) scene->LevelService().GodMode(true);
    _constraints = false;
    // A level taken from the list is played: closing the menu goes back to it, not to the menu.
    _reopenMenu = false;
    Log::Dev("developer menu: level " + std::to_string(index + 1));
    return true;
}

bool DevMenuController::LoadSpecialLevel() {
    GameSceneContext* scene = _composition.GameScene();
    if (!scene || !_testData.loaded) {
        Log::Dev("developer menu: no test level to load");
        return false;
    }
    // Handed over at each load, and first, since LoadSpecialLevel takes no level as an argument.
    scene->LevelService().SetTestLevel(_testData.testLevel);
    scene->LevelService().LoadSpecialLevel();
    if (_godMode) scene->LevelService().GodMode(true);
    _constraints = false;
    _reopenMenu = false;
    Log::Dev("developer menu: test level");
    return true;
}

// Without a game scene the choice is only remembered; the next GoToLevel or LoadSpecialLevel
// applies it if it is on.
void DevMenuController::SetGodMode(bool on) {
    _godMode = on;
    if (GameSceneContext* scene = _composition.GameScene()) scene->LevelService().GodMode(on);
    Log::Dev(std::string("developer menu: god mode ") + (on ? "on" : "off"));
}

void DevMenuController::SetConstraints(bool on) {
    _constraints = on;
    if (GameSceneContext* scene = _composition.GameScene()) scene->LevelService().ConstraintToggle(on);
    Log::Dev(std::string("developer menu: constraints ") + (on ? "on" : "off"));
}

// The level callback captures this, so it is removed here while the scene with the event exists;
// with no scene there is nothing to unsubscribe from.
DevMenuController::~DevMenuController() {
    if (_levelChange)
        if (GameSceneContext* scene = _composition.GameScene())
            scene->FlowService().OnLevelChange.Unsubscribe(_levelChange);
}

void DevMenuController::SetScreensHidden(bool hidden) {
    Screens::UiScene* ui = _composition.Ui();
    if (!ui) return Log::Dev("developer menu: no screens to hide");
    ui->FlowController().SetScreensHidden(hidden);
    // The canvas carries every screen: hiding it takes them off at once; the flow switches stages itself.
    ui->Root().SetActive(!hidden);
    // The subscription is made once, on the first call that finds a game scene; _levelChange keeps
    // later calls from adding a second callback.
    GameSceneContext* scene = _composition.GameScene();
    if (!_levelChange && scene)
        // A won level shows the screens again in the flow; a level taken from the list does the same here.
        _levelChange = scene->FlowService().OnLevelChange.Subscribe([this](const Levels::LevelEventArgs&) {
            if (Screens::UiScene* u = _composition.Ui()) {
                u->FlowController().SetScreensHidden(false);
                u->Root().SetActive(true);
            }
        });
}

bool DevMenuController::ScreensHidden() const {
    Screens::UiScene* ui = _composition.Ui();
    return ui && ui->FlowController().ScreensHidden();
}

void DevMenuController::ChromaKey() {
    GameSceneContext* scene = _composition.GameScene();
    if (!scene) return Log::Dev("developer menu: no camera for the green screen");
    scene->CameraService().ChromaKey();
    _chromaKey = true;
}

void DevMenuController::SetGravity(float value) {
    // NaN would pass both comparisons of the clamp below, so it is turned away here together with
    // the infinities.
    if (!std::isfinite(value)) return;
    value = value < 0.0f ? 0.0f : (value > MAX_GRAVITY ? MAX_GRAVITY : value);
    // The menu speaks of a strength, the world of a vector whose downward pull is negative: 9.8
    // becomes y = -9.8, and Gravity() turns the sign back. An entered 55 is held to 40.
    _composition.Engine().Physics().World().SetGravity({0.0f, -value, 0.0f});
}

float DevMenuController::Gravity() const {
    return -_composition.Engine().Physics().World().Gravity().y;
}

void DevMenuController::AddCrystals(int count) {
    Economy::CrystalService* crystals = _composition.Crystals();
    if (!crystals || count <= 0) return;
    crystals->PresentCrystals(count > MAX_GRANT ? MAX_GRANT : count, true);
}

void DevMenuController::AddKeys(int count) {
    GameSceneContext* scene = _composition.GameScene();
    if (!scene) return;
    // Keys are collected one call at a time, so the loop stops at 100 however large the count;
    // zero or less collects none.
    for (int i = 0; i < count && i < 100; ++i)
        scene->Keys().CollectKey();
}

int DevMenuController::Crystals() const {
    Economy::CrystalService* crystals = _composition.Crystals();
    return crystals ? crystals->CollectedCount() : 0;
}

int DevMenuController::Keys() const {
    GameSceneContext* scene = _composition.GameScene();
    return scene ? scene->Keys().KeysCollected() : 0;
}

std::vector<std::string> DevMenuController::PanelNames() const {
    std::vector<std::string> names;
    if (Screens::UiScene* ui = _composition.Ui())
        for (Screens::Panel* panel : ui->AllPanels())
            names.push_back(panel->Object().Name());
    return names;
}

bool DevMenuController::OpenPanel(std::string_view name) {
    Screens::UiScene* ui = _composition.Ui();
    if (!ui || !ui->Panels().OpenByName(name)) {
        Log::Dev("developer menu: no screen named " + std::string(name));
        return false;
    }
    return true;
}

bool DevMenuController::ClosePanel(std::string_view name) {
    Screens::Panel* panel = FindPanel(_composition.Ui(), name);
    if (!panel) return false;
    _composition.Ui()->Panels().Close(panel);
    return true;
}

bool DevMenuController::PanelOpen(std::string_view name) const {
    Screens::Panel* panel = FindPanel(_composition.Ui(), name);
    // typeid of the dereferenced panel gives its actual class rather than Screens::Panel, and
    // IsOpen is asked by that class. The null test must come first.
    return panel && _composition.Ui()->Panels().IsOpen(typeid(*panel));
}

// The store is emptied first, so that whatever reloads from it finds nothing. Then the services
// reset their own state, the registered steps run, and the store is flushed after them so that
// what they wrote is included. The scene and services that do not exist are passed over.
void DevMenuController::FullReset() {
    Log::Dev("developer menu: full reset");
    Platform::KeyValueStore& store = _composition.Project().Store();
    store.DeleteAll();
    GameSceneContext* scene = _composition.GameScene();
    if (scene) {
        scene->LevelService().ResetData();
        scene->FlowService().ResetData();
        scene->Keys().ResetPrefs();
        scene->Rewards().ResetPrefs();
    }
    if (Economy::CrystalService* crystals = _composition.Crystals()) crystals->ResetData();
    if (Economy::SettingsService* settings = _composition.PlayerSettings()) {
        // Nothing stored any more: the switches read their first-run values.
        settings->LoadPrefs();
        settings->SavePrefs();
        settings->ApplyPrefs();
    }
    for (const auto& step : _resetSteps)
        step();
    store.Flush();
    if (scene) {
        // Back to the first level, as a first run starts.
        scene->FlowService().SetLevelsPassed(0);
        // The flow is called directly and not through this class's GoToLevel, which would carry
        // god mode over while _godMode is still set.
        scene->FlowService().GoToLevel(0);
    }
    _godMode = _constraints = false;
}

// Checks the form only and changes nothing; whether a level, panel or label exists is found out
// when Apply runs the action.
bool DevMenuController::IsAction(std::string_view action) {
    const auto [name, value] = Split(action);
    bool on = false;
    float f = 0.0f;
    int n = 0;
    if (name == "menu" || name == "god-mode" || name == "constraints" || name == "hide-screens" ||
        name == "physics-debug" || name == "frame-graph" || name == "console")
        return ParseSwitch(value, on);
    if (name == "chroma-key" || name == "test-level" || name == "reset") return value.empty();
    // from_chars also reads "inf" and "nan", hence the finiteness test. A value above MAX_GRAVITY
    // is accepted here and held to the limit in SetGravity.
    if (name == "gravity") return ParseValue(value, f) && std::isfinite(f) && f >= 0.0f;
    if (name == "crystals" || name == "keys" || name == "level") return ParseValue(value, n) && n >= 1;
    if (name == "panel" || name == "switch" || name == "action") return !value.empty();
    return false;
}

// The names here, in IsAction and in Apply have to agree, so a new action needs a change in all
// three.
const char* DevMenuController::ActionsHelp() {
    return "menu, god-mode, constraints, hide-screens, physics-debug, frame-graph, console (each =on/off), "
           "chroma-key, test-level, reset, gravity=G, crystals=N, keys=N, level=N, panel=NAME, "
           "switch=LABEL[:off], action=LABEL";
}

// True means that the action was recognised and passed on, not that it had an effect: "crystals=5"
// without a crystal service still returns true. The test-level, level, panel, switch and action
// forms do report failure.
bool DevMenuController::Apply(std::string_view action) {
    if (!IsAction(action)) {
        Log::Warning("--dev: \"" + std::string(action) + "\" is not a developer action (" + ActionsHelp() +
                     ")");
        return false;
    }
    const auto [name, value] = Split(action);
    bool on = true;
    ParseSwitch(value, on);
    if (name == "menu") {
        if (on)
            Open();
        else
            Close();
    } else if (name == "god-mode") {
        SetGodMode(on);
    } else if (name == "constraints") {
        SetConstraints(on);
    } else if (name == "hide-screens") {
        SetScreensHidden(on);
    } else if (name == "physics-debug") {
        _drawing.bodies = _drawing.contacts = on;
    } else if (name == "frame-graph") {
        _drawing.frameGraph = on;
    } else if (name == "console") {
        _drawing.console = on;
    } else if (name == "chroma-key") {
        ChromaKey();
    } else if (name == "test-level") {
        return LoadSpecialLevel();
    } else if (name == "reset") {
        FullReset();
    } else if (name == "gravity") {
        float g = 0.0f;
        // The result can be ignored, as IsAction has already parsed the same text.
        ParseValue(value, g);
        SetGravity(g);
    } else if (name == "switch") {
        // Only a final ":off" is cut from the label: "Sound: fx:off" turns "Sound: fx" off, while
        // "Sound: fx" alone is taken whole and turned on.
        const auto colon = value.rfind(':');
        const bool off = colon != std::string_view::npos && value.substr(colon + 1) == "off";
        const std::string_view label = off ? value.substr(0, colon) : value;
        for (const Switch& item : _switches)
            if (item.label == label) {
                item.set(!off);
                return true;
            }
        Log::Warning("--dev: no developer switch \"" + std::string(label) + "\"");
        return false;
    } else if (name == "action") {
        for (const Action& item : _actions)
            if (item.label == value) {
                item.run();
                return true;
            }
        Log::Warning("--dev: no developer action \"" + std::string(value) + "\"");
        return false;
    } else {
        int n = 0;
        ParseValue(value, n);
        if (name == "crystals") AddCrystals(n);
        if (name == "keys") AddKeys(n);
        // The text counts levels from 1 and GoToLevel from 0: "level=3" goes to index 2.
        if (name == "level") return GoToLevel(n - 1);
        if (name == "panel") return OpenPanel(value);
    }
    return true;
}

} // namespace Startup
