#pragma once

#include "platform/core/Component.h"

namespace Playfield {

// Marks a domino's visible mesh. It has no behaviour; nothing looks it up.
class CellMesh : public Platform::Component {};

} // namespace Playfield
