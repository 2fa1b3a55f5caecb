/*
 * Holds the limits, repeats and switches of the cross-promotion views as plain fields with
 * built-in values. RemoteConfigAsset overwrites them through the pointers that RemoteFields lists,
 * and the getters return whatever is in the fields at the time of the call, so a caller that keeps
 * a copy misses a later fetch.
 */
#pragma once

#include "remote/RemoteConfigAsset.h"

#include <cstdint>

namespace Remote {

// Cross-promotion's remote configuration: how often and from which level its views appear.
class CrossPromoRemoteConfig : public RemoteConfigAsset {
public:
    std::int32_t ImpressionLimit() const { return _impressionLimit; }
    std::int32_t ClickLimit() const { return _clickLimit; }
    std::int32_t MainCrossPromoRepeat() const { return _mainCrossPromoRepeat; }
    std::int32_t ReviveCrossPromoRepeat() const { return _reviveCrossPromoRepeat; }
    bool MainCrossPromoEnabled() const { return _mainCrossPromoEnabled; }
    bool ReviveCrossPromoEnabled() const { return _reviveCrossPromoEnabled; }
    std::int32_t CrossPromoStartLevel() const { return _crossPromoStartLevel; }

protected:
    // The type of each pointer picks the read: the int32 fields go through GetLong with a 32-bit
    // check, the bool fields through GetBool.
    std::vector<RemoteField> RemoteFields() override {
        return {{"cp_impression_limit", &_impressionLimit},
                {"cp_click_limit", &_clickLimit},
                {"cp_mainscreen_repeat", &_mainCrossPromoRepeat},
                {"cp_revivescreen_repeat", &_reviveCrossPromoRepeat},
                {"cp_mainscreen_enabled", &_mainCrossPromoEnabled},
                {"cp_revivescreen_enabled", &_reviveCrossPromoEnabled},
                {"cp_start_level", &_crossPromoStartLevel}};
    }

private:
    std::int32_t _impressionLimit = 3;
    std::int32_t _clickLimit = 1;
    std::int32_t _mainCrossPromoRepeat = 3;
    std::int32_t _reviveCrossPromoRepeat = 2;
    bool _mainCrossPromoEnabled = false;
    bool _reviveCrossPromoEnabled = false;
    std::int32_t _crossPromoStartLevel = 3;
};

} // namespace Remote
