#pragma once

#include "Random.h"
#include "Track.h"

// Every clip the game plays. Each recipe builds its clip from the random stream it is given; the
// catalogue masters it afterwards.
namespace SoundGen::Sounds {

// Impacts (ImpactSounds.cpp).
Track DominoFall(int variant, Random& random); // variant 0..5
Track BorderHit(int strength, Random& random); // strength 0 (soft) .. 3 (hard)
Track WallHit(int strength, Random& random);   // strength 0 (soft) .. 3 (hard)
Track Bomb(Random& random);

// Bells, chimes and coins (ChimeSounds.cpp).
Track Crystal(int variant, Random& random); // variant 0..2, notes of one major triad
Track Key(Random& random);
Track Collect(Random& random);
Track Money(Random& random);
Track Purchase(Random& random);
Track Glass(Random& random);
Track RewardOpen(Random& random);

// Interface and props (InterfaceSounds.cpp).
Track Button(Random& random);
Track Error(Random& random);
Track BallStart(Random& random);
Track Crate(Random& random);
Track CloseChest(Random& random);

// Jingles (Jingles.cpp).
Track Victory(Random& random);
Track Loose(Random& random);

// The looping background track (MusicTrack.cpp).
Track Music(Random& random);

} // namespace SoundGen::Sounds
