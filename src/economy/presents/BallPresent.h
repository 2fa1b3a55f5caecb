#pragma once

#include "economy/presents/PresentBase.h"

namespace Economy {
class ShoppingService;
}

namespace Economy::Presents {

// A present of a ball of the collection: owned and selected at once. A ball the player owns already
// gives nothing.
class BallPresent final : public PresentBase {
public:
    BallPresent(std::string assetName, std::string text, std::string ballName, ShoppingService& service)
        : PresentBase(std::move(assetName), std::move(text)), ballItem(std::move(ballName)),
          _service(service) {}

    const std::string& BallName() const { return ballItem; }
    PresentGift ApplyPresent(bool immediate) override;
    PresentGift Contents() const override;

private:
    std::string ballItem; // the ball's name in the collection
    ShoppingService& _service;
};

} // namespace Economy::Presents
