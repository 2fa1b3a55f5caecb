#pragma once

#include "integration/AdReason.h"
#include "integration/AdType.h"
#include "platform/core/Event.h"

#include <set>
#include <string>
#include <vector>

namespace Screens {
class Panel;
}

namespace App {

class GameSession;

// What the autoplay does with advertisements, as a player would: it takes the offers of the victory
// and loss screens (the crystal multiplier, the skip), of the special present and of the gift ball when
// its policy is to watch, closes a full-screen advertisement once it may be closed (a rewarded video at
// its end when watching, at once when declining), and writes one line per advertisement:
//   ad=<Interstitial|Rewarded|Banner> reason=<AdReason name or Banner>
//   result=<watched|cancelled|failed|unavailable> paid=<crystals:N|keys:N|ball:NAME|skip|none>
// The reward screens add their own lines here (AddLine), in the order things happened.
class AdPilot {
public:
    // Real seconds of the frames' clock an offer is looked at before it is taken.
    static constexpr float OFFER_WAIT = 0.3f;
    // Real seconds after an offer was taken within which an advertisement must start.
    static constexpr float START_WAIT = 1.0f;
    // Real seconds after a full-screen advertisement may be closed before the pilot closes it.
    static constexpr float CLOSE_WAIT = 0.5f;

    AdPilot(GameSession& session, bool watch);
    ~AdPilot();
    AdPilot(const AdPilot&) = delete;
    AdPilot& operator=(const AdPilot&) = delete;

    // Every frame, before the screen pilot; true while the pilot is busy with an advertisement (the
    // screens wait meanwhile).
    bool Frame();
    bool Showing() const;
    // The lines since the last call.
    std::vector<std::string> TakeLines();
    const std::vector<std::string>& AllLines() const { return _all; }
    // A line of another reward, among the advertisements' lines; `crystals` it paid.
    void AddLine(std::string line, int crystals);
    // Crystals the lines have paid so far (advertisements and rewards), kept out of the stage lines.
    int PaidCrystals() const { return _paidCrystals; }
    bool Watches() const { return _watch; }

private:
    struct Pending {
        bool active = false;
        Integration::AdType type = Integration::AdType::Off;
        Integration::AdReason reason = Integration::AdReason::CrystalsReward;
        int balance = 0;
        int keys = 0;
        std::set<std::string, std::less<>> owned; // the balls owned when it started
        std::string result;
        bool ended = false;
    };
    void Started(Integration::AdType type);
    void Ended(const char* result);
    void Write(const Pending& ad);
    bool TakeOffer(const Screens::Panel& panel, const void* button, Integration::AdReason reason);
    int Balance() const;
    int Keys() const;
    std::set<std::string, std::less<>> OwnedBalls() const;
    double Now() const;

    GameSession& _session;
    bool _watch;
    Pending _ad;
    const Screens::Panel* _offerPanel = nullptr; // the screen whose offer was looked at
    const void* _offerButton = nullptr;          // and its button
    double _offerSince = 0.0;
    bool _offerTaken = false;
    double _offerTakenAt = -1.0;
    Integration::AdReason _offerReason = Integration::AdReason::CrystalsReward;
    double _closableSince = -1.0;
    bool _bannerShown = false;
    int _paidCrystals = 0;
    std::vector<std::string> _lines;
    std::vector<std::string> _all;
    Platform::Subscription _started = 0, _watched = 0, _canceled = 0, _failed = 0;
};

} // namespace App
