#pragma once

#include "economy/presents/PresentBase.h"

#include <cstdint>

namespace Economy {
class CrystalService;
}

namespace Economy::Presents {

// A present of crystals; its amount is the record's own, not the digits of its name.
class CrystalsPresent final : public PresentBase {
public:
    static constexpr std::int32_t DEFAULT_CRYSTALS = 100;

    CrystalsPresent(std::string assetName, std::string text, std::int32_t crystalsCount,
                    CrystalService& service)
        : PresentBase(std::move(assetName), std::move(text)), crystalsCount(crystalsCount),
          _service(service) {}

    std::int32_t CrystalsCount() const { return crystalsCount; }
    // The balance grows and is written at once, whether or not the screen counts it up later.
    PresentGift ApplyPresent(bool immediate) override;
    PresentGift Contents() const override { return {crystalsCount, {}}; }

private:
    std::int32_t crystalsCount;
    CrystalService& _service;
};

} // namespace Economy::Presents
