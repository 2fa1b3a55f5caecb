#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace Screens::Reward {

class BoxPart;

// The pieces of a box's lid that fly apart as it bursts open.
class BoxExplosion : public Platform::Component {
public:
    explicit BoxExplosion(std::vector<BoxPart*> parts) : _parts(std::move(parts)) {}
    void Explode();

private:
    std::vector<BoxPart*> _parts;
};

} // namespace Screens::Reward
