/*
 * Passes a ball gift on to the shopping service, and names the ball only when the player did not
 * own it.
 */
#include "economy/presents/BallPresent.h"

#include "economy/ShoppingService.h"

namespace Economy::Presents {

PresentGift BallPresent::ApplyPresent(bool /*immediate*/) {
    if (!_service.PresentBall(ballItem)) return {};
    return {0, ballItem};
}

PresentGift BallPresent::Contents() const {
    if (_service.IsOpened(ballItem)) return {};
    return {0, ballItem};
}

} // namespace Economy::Presents
