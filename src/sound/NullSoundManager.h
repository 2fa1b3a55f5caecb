#pragma once

#include "sound/ISoundManager.h"

namespace Sound {

// No sound behind it: every request is dropped (a game or a test without sound, as the null audio
// device is a device without speakers).
class NullSoundManager final : public ISoundManager {
public:
    AudioEntity* PlaySound(std::string_view, int = 0, Platform::Vector3 = {}, float = 1.0f, float = 0.0f,
                           float = 1.0f) override {
        return nullptr;
    }
    void FallDomino(float, float, float) override {}
    void WallHit(float) override {}
    void BorderHit(float) override {}
    void BallFire() override {}
    void Crystall(float) override {}
    void Key() override {}
    void Bomb(float) override {}
    void MusicLevel(bool) override {}
};

} // namespace Sound
