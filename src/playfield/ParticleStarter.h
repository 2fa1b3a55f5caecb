/*
 * Forwards play and stop to a list of particle systems owned elsewhere, which must outlive this
 * component because only their addresses are kept.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

#include <vector>

namespace Playfield {

// Several particle systems played together as one effect.
class ParticleStarter : public Platform::Component {
public:
    void Add(Platform::ParticleSystem& system) { _systems.push_back(&system); }
    void Play() {
        for (Platform::ParticleSystem* s : _systems)
            s->Restart();
    }
    void Stop() {
        for (Platform::ParticleSystem* s : _systems)
            s->Stop();
    }
    // True until the longest system has ended, and false when none was added.
    bool IsPlaying() const {
        for (const Platform::ParticleSystem* s : _systems)
            if (s->IsPlaying()) return true;
        return false;
    }
    const std::vector<Platform::ParticleSystem*>& Systems() const { return _systems; }

private:
    std::vector<Platform::ParticleSystem*> _systems;
};

} // namespace Playfield
