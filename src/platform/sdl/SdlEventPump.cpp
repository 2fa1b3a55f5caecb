/*
 * Drains the SDL queue once per Poll into a WindowEvents that the caller keeps between calls.
 * Mouse and finger input both end in Pointer, which records the position in two vertical
 * orientations and updates the held state. _mouseDown and _finger decide which device owns the
 * pointer, and a press from one is ignored while the other holds it. An optional hook sees each
 * event first and can withhold input from the switch below. The ownership and background flags
 * outlive a Poll, so a drag or a minimised window may span many frames.
 */
#include "platform/sdl/SdlEventPump.h"

#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

namespace Platform {

SdlEventPump::SdlEventPump(SdlWindow* window) : _window(window) {
    // Stops SDL from also reporting mouse clicks as touches, so a mouse press arrives only through
    // the mouse cases.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlEventPump::Pointer(WindowEvents& out, PointerEvent::Kind kind, float x, float y, bool touch) {
    // x, y arrive in drawable pixels from the top-left.
    const int dh = out.drawableHeight > 0 ? out.drawableHeight : 1;
    PointerEvent e;
    e.kind = kind;
    e.positionTopLeft = {x, y};
    // Flips y against the drawable height: with a height of 960, a y of 100 from the top becomes
    // 860 from the bottom.
    e.position = {x, static_cast<float>(dh) - y};
    e.fromTouch = touch;
    out.pointer.push_back(e);
    // Moves and releases update this too, and ClearFrame leaves it alone, so it still holds the
    // last position in a frame without pointer events.
    out.pointerPosition = e.position;
    if (kind == PointerEvent::Kind::Down) out.pointerHeld = true;
    if (kind == PointerEvent::Kind::Up) out.pointerHeld = false;
}

void SdlEventPump::Poll(WindowEvents& out) {
    out.ClearFrame();
    int ww = 1, wh = 1;
    if (_window) {
        _window->DrawableSize(out.drawableWidth, out.drawableHeight);
        _window->WindowSize(ww, wh);
    }
    // The window size is a divisor below, so zero or negative values become 1.
    if (ww <= 0) ww = 1;
    if (wh <= 0) wh = 1;
    // SDL gives mouse positions in window coordinates. A 1080 pixel drawable on a 540 wide window
    // gives a scale of 2, so a mouse x of 100 becomes 200 pixels.
    const float sx = _window ? static_cast<float>(out.drawableWidth) / static_cast<float>(ww) : 1.0f;
    const float sy = _window ? static_cast<float>(out.drawableHeight) / static_cast<float>(wh) : 1.0f;
    const float fw = static_cast<float>(out.drawableWidth), fh = static_cast<float>(out.drawableHeight);

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // The developer key is the menu's, whoever has the keyboard.
        if (ev.type == SDL_KEYDOWN && !ev.key.repeat && ev.key.keysym.sym == SDLK_F1) ++out.devMenuPresses;
        // A taken event is dropped only if it is one of the input kinds listed below; quit, window
        // and app events go on to the switch whatever the hook answers. Both tests read the
        // ownership flags before the switch changes them, so a release still counts as the game's
        // own when it arrives.
        if (_hook && _hook(&ev)) {
            const bool releaseOfOurs =
                (ev.type == SDL_MOUSEBUTTONUP && _mouseDown) || (ev.type == SDL_FINGERUP && _finger >= 0);
            const bool input = ev.type == SDL_KEYDOWN || ev.type == SDL_MOUSEBUTTONDOWN ||
                               ev.type == SDL_MOUSEMOTION || ev.type == SDL_FINGERDOWN ||
                               ev.type == SDL_FINGERMOTION || ev.type == SDL_MOUSEBUTTONUP ||
                               ev.type == SDL_FINGERUP;
            // A move of the game's own drag still reaches it.
            const bool dragOfOurs =
                (ev.type == SDL_MOUSEMOTION && _mouseDown) || (ev.type == SDL_FINGERMOTION && _finger >= 0);
            if (input && !releaseOfOurs && !dragOfOurs) continue;
        }
        switch (ev.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // The flag makes each transition report once: a window that is minimised and then
            // hidden sets enteredBackground for the first event only.
            if (!_background) out.enteredBackground = _background = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (_background) {
                out.enteredForeground = true;
                _background = false;
            }
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out.resized = true;
                // Pointer flips y with this height, so it is refreshed before later events in the
                // same queue are handled.
                if (_window) _window->DrawableSize(out.drawableWidth, out.drawableHeight);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.focusGained = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.focusLost = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                if (!_background) out.enteredBackground = _background = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                if (_background) {
                    out.enteredForeground = true;
                    _background = false;
                }
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            // A held key repeats: one press is one back.
            if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK))
                ++out.backPresses;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL_TOUCH_MOUSEID marks mouse events made from touches. The finger cases already
            // report those, so letting them through would double each press.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || _finger >= 0)
                break;
            _mouseDown = true;
            Pointer(out, PointerEvent::Kind::Down, static_cast<float>(ev.button.x) * sx,
                    static_cast<float>(ev.button.y) * sy, false);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press accepted above, so a press the hook took yields
            // no stray Up.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !_mouseDown)
                break;
            _mouseDown = false;
            Pointer(out, PointerEvent::Kind::Up, static_cast<float>(ev.button.x) * sx,
                    static_cast<float>(ev.button.y) * sy, false);
            break;
        case SDL_MOUSEMOTION:
            // Moves are reported with no button held as well, so hovering reaches the game.
            if (ev.motion.which == SDL_TOUCH_MOUSEID || _finger >= 0) break;
            Pointer(out, PointerEvent::Kind::Move, static_cast<float>(ev.motion.x) * sx,
                    static_cast<float>(ev.motion.y) * sy, false);
            break;
        case SDL_FINGERDOWN:
            if (_finger >= 0 || _mouseDown) break;
            _finger = static_cast<std::int64_t>(ev.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // drawable size: 0.5 of 1080 is pixel 540.
            Pointer(out, PointerEvent::Kind::Down, ev.tfinger.x * fw, ev.tfinger.y * fh, true);
            break;
        case SDL_FINGERMOTION:
            if (static_cast<std::int64_t>(ev.tfinger.fingerId) != _finger) break;
            Pointer(out, PointerEvent::Kind::Move, ev.tfinger.x * fw, ev.tfinger.y * fh, true);
            break;
        case SDL_FINGERUP:
            // Other fingers lifting change nothing; only the owner's release resets _finger to -1
            // and lets a new press in.
            if (static_cast<std::int64_t>(ev.tfinger.fingerId) != _finger) break;
            _finger = -1;
            Pointer(out, PointerEvent::Kind::Up, ev.tfinger.x * fw, ev.tfinger.y * fh, true);
            break;
        default:
            break;
        }
    }
}

} // namespace Platform
