#pragma once

#include "platform/core/MemoryPool.h"
#include "sound/AudioEntity.h"

namespace Platform {
class AudioMixer;
class Engine;
} // namespace Platform

namespace Sound {

// The voices of the game: audio entities prepared up front and parked under "AudioPool", so that long
// chains of sounds create no objects. Grows on demand beyond its initial size.
class SoundPool : public AudioEntity::Pool {
public:
    static constexpr int INITIAL_SIZE = 120;
    static constexpr const char* GroupName = "AudioPool";
    static constexpr const char* VoiceName = "AudioEntity";

    SoundPool(Platform::Engine& engine, Platform::AudioMixer& mixer, int initialSize = INITIAL_SIZE);

    // Hands out a voice playing `set`.
    AudioEntity& Create(const AudioEntity::Set& set) { return Spawn(set); }
};

} // namespace Sound
