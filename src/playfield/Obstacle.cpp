#include "playfield/Obstacle.h"

#include "platform/core/SceneObject.h"

namespace Grid {

bool Obstacle::IsKey() const {
    return origin && origin->Name().find("Key") != std::string::npos;
}

} // namespace Grid
