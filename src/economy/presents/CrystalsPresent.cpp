#include "economy/presents/CrystalsPresent.h"

#include "economy/CrystalService.h"

namespace Economy::Presents {

PresentGift CrystalsPresent::ApplyPresent(bool /*immediate*/) {
    // Not after a delay: a game closed in between would have taken the present and never paid it.
    _service.PresentCrystals(crystalsCount, true);
    return Contents();
}

} // namespace Economy::Presents
