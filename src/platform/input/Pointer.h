#pragma once

#include "platform/core/Vector2.h"

namespace Platform {

// The one pointer the game reads: the mouse on the desktop, the first finger on a phone.
// Positions are in screen pixels with the origin at the top-left. The platform calls BeginFrame()
// once per frame before feeding that frame's events, so the "this frame" flags last exactly one frame.
class Pointer {
public:
    void BeginFrame();
    void OnDown(float x, float y);
    void OnMove(float x, float y);
    void OnUp(float x, float y);

    Vector2 Position() const { return _position; }
    // Movement since BeginFrame.
    Vector2 Delta() const { return _position - _frameStart; }
    Vector2 PressPosition() const { return _pressPosition; }
    Vector2 ReleasePosition() const { return _releasePosition; }
    bool Held() const { return _held; }
    bool PressedThisFrame() const { return _pressedThisFrame; }
    bool ReleasedThisFrame() const { return _releasedThisFrame; }
    // When both flags are set, tells their order: true when the release came first (a new press
    // follows a release in the same frame), false for a tap shorter than one frame.
    bool ReleasedBeforePress() const { return _releasedBeforePress; }

private:
    Vector2 _position;
    Vector2 _frameStart;
    Vector2 _pressPosition;
    Vector2 _releasePosition;
    bool _held = false;
    bool _pressedThisFrame = false;
    bool _releasedThisFrame = false;
    bool _releasedBeforePress = false;
};

} // namespace Platform
