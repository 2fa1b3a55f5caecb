#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

#include <vector>

namespace Platform {
class Image;
}

namespace Screens::Elements {

// A burst of little sparks flying out from the node's centre and fading (an opening in the shop).
class UiBurst : public Platform::Component {
public:
    static constexpr int SPARKS = 14;
    static constexpr float SECONDS = 0.7f;

    UiBurst(Platform::Color a, Platform::Color b, float reach) : _a(a), _b(b), _reach(reach) {}

    void Play();
    bool IsPlaying() const { return _playing; }

    void Awake() override;

private:
    Platform::Color _a, _b;
    float _reach;
    std::vector<Platform::Image*> _sparks;
    bool _playing = false;
};

} // namespace Screens::Elements
