#pragma once

#include "economy/presents/PresentGift.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "util/IInitializable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class IWallClock;
class KeyValueStore;
} // namespace Platform
namespace Remote {
class RemoteSettingsHandler;
}

namespace Economy::Presents {

class PresentBase;

// The special present: offered after a won level once five levels have started since the last offer,
// given for a watched rewarded advertisement, from the remote "spec_present_names" sequence, which
// starts again from its beginning at its end. Stored: "SPlevelsFrom", "SPGifted", "SPlastPresentTime".
//
// An offer pays at most once: GiftPresent(true) gives only for an offer ShowPresent made and nothing
// has answered yet.
class SpecialPresentService : public Util::IInitializable {
public:
    static constexpr const char* LEVELS_FROM = "SPlevelsFrom";
    static constexpr const char* GIFTED = "SPGifted";
    static constexpr const char* LAST_PRESENT_TIME = "SPlastPresentTime";

    SpecialPresentService(Platform::KeyValueStore& store, const Platform::IWallClock& clock);

    // After a special present was given, with its record.
    Platform::Event<const PresentBase&> OnPresentGifted;

    // Loads the stored state; the composition calls it before the first level is announced, so the
    // level shown at start counts.
    void Init(const Remote::RemoteSettingsHandler& settings, std::vector<PresentBase*> presents);
    void Initialize() override;
    // Every level start (the game flow's OnLevelChange, the first one included); kept in memory.
    void LevelStarted();
    // Every level won, before the win sequence asks for the offer: the count is stored.
    void LevelWon();

    void LoadPrefs();
    void SavePrefs();
    // Asked after a won level when the offer may be made: true when it is due (and the count starts
    // again); false otherwise, the state written.
    bool ShowPresent();
    // The next gift of the sequence, not given yet; null when its name has no record.
    PresentBase* GetPresent();
    // The answer to the offer: confirmed (the advertisement watched) gives the gift at once. In every
    // case the offer is spent and the state stored.
    void GiftPresent(bool confirmed);
    const PresentGift& LastGift() const { return _lastGift; }
    bool OfferOpen() const { return _offerOpen; }

    std::int32_t LevelsFromShowed() const { return _levelsFromShowed; }
    std::int32_t PresentsGifted() const { return _presentsGifted; }
    std::int32_t MinutesFromLast() const;

private:
    std::int32_t _levelsFromShowed = 0;
    std::int32_t _presentsGifted = 0;
    const Remote::RemoteSettingsHandler* _settings = nullptr;
    std::vector<PresentBase*> _presents;
    std::vector<std::string> _presentNames;
    Platform::DateTime _lastPresentTime; // UTC
    bool _offerOpen = false;
    PresentGift _lastGift;
    Platform::KeyValueStore& _store;
    const Platform::IWallClock& _clock;
};

} // namespace Economy::Presents
