#pragma once

#include "app/Options.h"
#include "levels/Level.h"
#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/input/ScriptedPointer.h"
#include "startup/GameComposition.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Playfield {
class GameGrid;
}
namespace Ball {
class ClickBall;
}
namespace Platform {
class EventSystem;
class SceneObject;
class UiSystem;
} // namespace Platform

namespace App {

// One run of the game: the engine, the composition, and (with --stage) a stage on the table.
class GameSession {
public:
    explicit GameSession(const Options& options);
    // A game over the given levels in place of any catalogue file, with or without its screens.
    GameSession(const Options& options, std::vector<Levels::Level> catalogue, bool interface);
    ~GameSession();
    // Frames until the game scene is in (false if it never came).
    bool WaitForGameScene(int maxFrames = 600);
    // Frames until the interface scene is in as well.
    bool WaitForUi(int maxFrames = 900);
    // Loads the stage document; false after a message naming the file.
    bool LoadStage(const std::string& file);
    // Pushes the stage's first domino over, as a ball would.
    void TipFirstDomino();
    // Plays on a grid loaded elsewhere (tests build their own stages).
    void AdoptGrid(Playfield::GameGrid& grid) { _grid = &grid; }
    // A new ball at the start of the current stage's table, ready to be dragged; the old one hides.
    Ball::ClickBall* PlaceBall();
    // Plays the scripted pointer (if it has steps) through the event system, then runs the frame.
    void Frame();

    // The headless pointer: tests and autoplay script drags on it.
    Platform::ScriptedPointer& Script() { return _script; }
    Platform::Pointer& ScriptedInput() { return _pointer; }
    Ball::ClickBall* CurrentBall() const { return _ball; }
    // Whether an interface element takes the pointer at this point (the splash does until it fades).
    bool InterfaceCovers(Platform::Vector2 screenPoint) { return InterfaceAt(screenPoint) != nullptr; }
    // The interface element that would take a press there, or null.
    Platform::SceneObject* InterfaceAt(Platform::Vector2 screenPoint);
    // The window's interface in place of the session's own: the scripted pointer's taps and drags then go
    // through the window's event system, as the mouse's do. `dpi` 0: the display does not tell.
    void UseInterface(Platform::UiSystem& ui, float dpi);
    Platform::EventSystem& Events() { return *_events; }
    // Runs at the end of every Frame() (the window shows the frame there).
    void SetAfterFrame(std::function<void()> afterFrame) { _afterFrame = std::move(afterFrame); }

    Platform::Engine& Engine() { return _engine; }
    Startup::GameComposition& Composition() { return *_composition; }
    Playfield::GameGrid* Grid() const { return _grid; }
    float FrameDelta() const { return 1.0f / 60.0f; }

    // The back key (Escape in a window): the interface's answer to it (GameFlowController::Back). Not
    // while a press is held, so a drag of the ball in progress is never left hanging under the menu.
    void Back();

    // --screen: opens the named screens once the interface is in (FRAME does; a window's own loop calls it).
    void OpenRequestedScreens();

private:
    Platform::Engine _engine;
    std::unique_ptr<Startup::GameComposition> _composition;
    Playfield::GameGrid* _grid = nullptr;
    Ball::ClickBall* _ball = nullptr;
    Platform::Pointer _pointer;
    Platform::ScriptedPointer _script{_pointer};
    std::unique_ptr<Platform::UiSystem> _ui;
    Platform::UiSystem* _interface = nullptr; // the one the pointer goes through: _ui or the window's
    std::unique_ptr<Platform::EventSystem> _events;
    std::function<void()> _afterFrame;
    std::vector<std::string> _screensToOpen; // --screen, opened once the interface is in
};

} // namespace App
