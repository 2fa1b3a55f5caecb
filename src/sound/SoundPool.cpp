/*
 * Tells the pool how to build a voice: a new object in its group carrying one AudioEntity.
 */
#include "sound/SoundPool.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace Sound {

// Engine and mixer are held by reference and must outlive the pool.
SoundPool::SoundPool(Platform::Engine& engine, Platform::AudioMixer& mixer, int initialSize)
    : AudioEntity::Pool(engine, GroupName, initialSize,
                        [&engine, &mixer](Platform::SceneObject& group) -> AudioEntity& {
                            return engine.CreateObject(VoiceName, &group).AddComponent<AudioEntity>(mixer);
                        }) {}

} // namespace Sound
