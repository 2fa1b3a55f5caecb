#include "Catalogue.h"

#include "Sounds.h"

#include <stdexcept>

namespace SoundGen {

namespace {

// Every one-shot clip sounds equally loud: the game's volumes alone set the balance of the mix (a
// falling domino plays at 0.6 to 1, a crystal at 0.2 to 0.5, the jingles at 1). Levelled by peak, the
// clips spread over 15 dB of loudness. The ceiling leaves the mixer a decibel above the loudest peak.
constexpr double CLIP_LOUDNESS = -20.0;
constexpr double CLIP_CEILING = -1.0;
// Short knocks keep their attack; longer clips get a longer tail fade.
constexpr MasterSettings KNOCK{CLIP_CEILING, 0.0003, 0.012, 0.0, CLIP_LOUDNESS};
constexpr MasterSettings RINGING{CLIP_CEILING, 0.0005, 0.08, 0.0, CLIP_LOUDNESS};
constexpr MasterSettings JINGLE{CLIP_CEILING, 0.0005, 0.2, 0.0, CLIP_LOUDNESS};
// The music plays under everything at the remote music volume; it stays levelled by its peak.
constexpr MasterSettings LOOP{-6.0, 0.0, 0.0, 0.8, std::nullopt};

std::vector<Recipe> Build() {
    std::vector<Recipe> recipes;
    for (int i = 0; i < 6; ++i)
        recipes.push_back(
            {"fall" + std::to_string(i + 1), [i](Random& r) { return Sounds::DominoFall(i, r); }, KNOCK});
    for (int i = 0; i < 4; ++i)
        recipes.push_back(
            {"hit" + std::to_string(i + 1), [i](Random& r) { return Sounds::BorderHit(i, r); }, KNOCK});
    for (int i = 0; i < 4; ++i)
        recipes.push_back(
            {"wall" + std::to_string(i + 1), [i](Random& r) { return Sounds::WallHit(i, r); }, KNOCK});
    for (int i = 0; i < 3; ++i)
        recipes.push_back(
            {"crystall" + std::to_string(i + 1), [i](Random& r) { return Sounds::Crystal(i, r); }, RINGING});
    recipes.push_back({"bomb", Sounds::Bomb, JINGLE});
    recipes.push_back({"key", Sounds::Key, RINGING});
    recipes.push_back({"collect", Sounds::Collect, RINGING});
    recipes.push_back({"money", Sounds::Money, RINGING});
    recipes.push_back({"purchase", Sounds::Purchase, JINGLE});
    recipes.push_back({"glass", Sounds::Glass, RINGING});
    recipes.push_back({"rewardOpen", Sounds::RewardOpen, JINGLE});
    recipes.push_back({"button", Sounds::Button, KNOCK});
    recipes.push_back({"error", Sounds::Error, KNOCK});
    recipes.push_back({"ballStart", Sounds::BallStart, RINGING});
    recipes.push_back({"crate", Sounds::Crate, RINGING});
    recipes.push_back({"closeChest", Sounds::CloseChest, RINGING});
    recipes.push_back({"victory", Sounds::Victory, JINGLE});
    recipes.push_back({"loose", Sounds::Loose, JINGLE});
    recipes.push_back({"music", Sounds::Music, LOOP});
    return recipes;
}

} // namespace

const std::vector<Recipe>& Catalogue() {
    static const std::vector<Recipe> recipes = Build();
    return recipes;
}

Track Render(const Recipe& recipe) {
    Random random = Random::ForName(recipe.name);
    Track track = recipe.make(random);
    try {
        Master(track, recipe.master);
    } catch (const std::exception& e) {
        throw std::runtime_error(recipe.name + ": " + e.what());
    }
    return track;
}

} // namespace SoundGen
