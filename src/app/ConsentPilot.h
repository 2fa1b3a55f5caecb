#pragma once

#include "app/Options.h"
#include "platform/core/Event.h"

#include <optional>

namespace Platform {
class Selectable;
}

namespace App {

class GameSession;

// The autoplay's answer to the consent dialog, given through the dialog itself as a finger would: it
// sets the two data switches as asked, ticks the privacy policy and confirms. Once the game has its
// answers it prints them, one line: "consent: dialog=<shown|not-needed> ads=<yes|no>
// analytics=<yes|no>".
class ConsentPilot {
public:
    static constexpr float READ_WAIT = 0.6f; // game seconds the dialog is read before the first tap
    static constexpr float TAP_WAIT = 0.3f;  // between taps

    ConsentPilot(GameSession& session, Options::ConsentAnswer answer);
    ~ConsentPilot();
    ConsentPilot(const ConsentPilot&) = delete;
    ConsentPilot& operator=(const ConsentPilot&) = delete;

    void Frame();
    // The dialog is up: play waits for it.
    bool BlocksPlay() const;

private:
    bool Tap(const Platform::Selectable& target);
    void Report();
    float Now() const;

    GameSession& _session;
    bool _wantAds;
    bool _wantAnalytics;
    bool _dialogSeen = false;
    float _dialogSince = -1.0f;
    float _lastTap = -1.0e9f;
    std::optional<bool> _ads;
    std::optional<bool> _analytics;
    bool _reported = false;
    Platform::Subscription _adsAnswer = 0;
    Platform::Subscription _analyticsAnswer = 0;
};

} // namespace App
