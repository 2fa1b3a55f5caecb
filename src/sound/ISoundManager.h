#pragma once

#include "platform/core/Vector3.h"

#include <string_view>

namespace Sound {

class AudioEntity;

// What the game's pieces and screens ask of the sound: the effects of the table, named clips and the
// music's level. SoundManager plays them; NullSoundManager stands in where there is no sound.
class ISoundManager {
public:
    virtual ~ISoundManager() = default;

    // A named clip, once, when sound is on; nothing (and no voice) otherwise or for an unknown name.
    virtual AudioEntity* PlaySound(std::string_view clipName, int priority = 0,
                                   Platform::Vector3 position = {}, float volume = 1.0f, float pan = 0.0f,
                                   float pitch = 1.0f) = 0;
    // A fallen domino: pitch 0..1 plays at 0.6..1.2.
    virtual void FallDomino(float pan, float volume, float pitch) = 0;
    // Impacts of the ball: faster hits pick later clips of their category.
    virtual void WallHit(float velocity) = 0;
    virtual void BorderHit(float velocity) = 0;
    virtual void BallFire() = 0;
    virtual void Crystall(float pan) = 0;
    virtual void Key() = 0;
    virtual void Bomb(float pan) = 0;
    // Fades the music to the remote volume, or to a seventh of it.
    virtual void MusicLevel(bool isLoud) = 0;
};

} // namespace Sound
