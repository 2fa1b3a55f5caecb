/*
 * Tells key holders by a case-sensitive name search; without an origin the answer is no.
 */
#include "playfield/Obstacle.h"

#include "platform/core/SceneObject.h"

namespace Playfield {

bool Obstacle::IsKey() const {
    return origin && origin->Name().find("Key") != std::string::npos;
}

} // namespace Playfield
