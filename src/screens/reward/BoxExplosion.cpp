/*
 * Launches the pieces one after another within one call; no entry may be null.
 */
#include "screens/reward/BoxExplosion.h"

#include "screens/reward/BoxPart.h"

namespace Screens::Reward {

void BoxExplosion::Explode() {
    for (BoxPart* part : _parts)
        part->Explode();
}

} // namespace Screens::Reward
