/*
 * Plays rumble on the first controller that opens, and keeps that controller for later calls. Each
 * Rumble call first checks that the subsystem is still up, then that the controller is still
 * attached, and repairs what it can before playing.
 */
#include "platform/services/desktop/GamepadRumble.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <string>

namespace Platform {

struct GamepadRumble::State {
    SDL_GameController* controller = nullptr;
    // True only after Rumble itself started the subsystem; the destructor then gives that one
    // start back.
    bool ownsSubsystem = false;
    bool initFailed = false;
};

namespace {

// SDL_Quit from the window layer closes every controller behind our back; then the pointer is stale.
bool SubsystemAlive() {
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

SDL_GameController* OpenFirstController() {
    // A controller that fails to open is passed over for the next. SDL's negative count on error
    // ends the loop at once.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(i)) return controller;
    }
    return nullptr;
}

} // namespace

GamepadRumble::GamepadRumble() : _state(std::make_unique<State>()) {}

GamepadRumble::~GamepadRumble() {
    if (!SubsystemAlive()) return;
    if (_state->controller) SDL_GameControllerClose(_state->controller);
    if (_state->ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadRumble::Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) {
    State& s = *_state;
    if (!SubsystemAlive()) {
        // Forgotten without closing, since the handle died with the subsystem.
        s.controller = nullptr;
        s.ownsSubsystem = false;
        // SDL returns the flags that are up, so zero means neither video nor events is running.
        if (s.initFailed || SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return false;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            // Asked once per run: a machine without the subsystem stays without it.
            s.initFailed = true;
            Log::Dev(std::string("haptic: no game controller support: ") + SDL_GetError());
            return false;
        }
        s.ownsSubsystem = true;
    }
    // An unplugged controller is released here, so the same call can move on to another one.
    if (s.controller && !SDL_GameControllerGetAttached(s.controller)) {
        SDL_GameControllerClose(s.controller);
        s.controller = nullptr;
    }
    if (!s.controller) s.controller = OpenFirstController();
    return s.controller && SDL_GameControllerRumble(s.controller, low, high, milliseconds) == 0;
}

} // namespace Platform
