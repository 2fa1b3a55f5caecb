#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Sequence.h"

namespace Platform {
class CanvasGroup;
}

namespace Screens {

// A screen of the "UI" scene. Its object carries a canvas group whose opacity fades the whole screen
// in and out; game code opens and closes screens through PanelsController, which records who asked.
// Subclasses override the hooks they need; every hook is empty here except the two animations.
class Panel : public Platform::Component {
public:
    void Awake() override;

    // Runs OnInit (PanelsController calls it once, when it starts).
    void Setup();
    // Opening or already open: remembers the delay and returns. immediately: OnOpen at once, opacity as is.
    void Open(float delayBefore = 0.0f, bool immediately = false);
    void Close(float delayBefore = 0.0f);
    // Opacity 0 and the object off, with no hooks.
    void Hide();
    // If open: closing hooks without the fade; OnClose does not run.
    void CloseInstantly();

    bool IsOpen() const { return _isOpen; }
    float OpenDelay() const { return _openDelay; }
    Platform::CanvasGroup& Group() const { return *_canvasGroup; }
    // Uses this group instead of the one on the panel's object.
    void SetCanvasGroup(Platform::CanvasGroup& group) { _canvasGroup = &group; }

    static constexpr float FADE_SECONDS = 0.5f;

protected:
    virtual void OnCreated() {}
    virtual void OnInit() {}
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void OnOpening() {}
    virtual void OnClosing() {}
    virtual void AnimationOpen(float delayBefore);
    virtual void BeforeOpen() {}
    virtual void AnimationClose(float delayBefore);

    // Stops the running show or hide animation and starts an empty sequence in its place.
    Platform::Sequence& RestartSequence();
    void FindCanvasGroup();

    Platform::CanvasGroup* _canvasGroup = nullptr;
    // The show and hide animations play on the frames' own time, also while the game stands still
    // (the menu that pauses it).
    bool _ignoreTimeScale = false;
    bool _isOpen = false;
    float _openDelay = 0.0f;
    Platform::Sequence _lastSequence;
};

} // namespace Screens
