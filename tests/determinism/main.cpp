// Plays the determinism scene and compares its hash with the pinned one (see DominoScene.h). The test
// suite runs it as built for the tests and as built optimised: both must end on the pinned hash.
#include "determinism/DominoScene.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* Usage = R"(usage: krevolt-determinism [--nudge] [--trace N] | --document

Plays a fixed domino scene on the game, headless, and prints the hash of every body's state at its
end; fails (exit 1) when the hash is not the pinned one.
  --nudge     moves the first domino by a millimetre; fails when the hash does NOT change
  --trace N   prints the hash every N frames after the throw (to find where two builds part)
  --document  prints the scene's stage document instead (to look at it: krevolt --stage, or
              krevolt-levels preview)
)";

} // namespace

// Exit status is the verdict the test suite reads: 0 for the expected outcome, 1 for a wrong hash,
// 2 for a bad command line or a scene that did not come up.
int main(int argc, char** argv) {
    Determinism::DominoScene::Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--nudge") {
            settings.nudge = 0.001f;
        } else if (a == "--document") {
            // Takes the default nudge of 0, so `--nudge --document` still prints the unmoved
            // scene; arguments after this one are not looked at.
            std::fputs(Determinism::DominoScene::StageDocument().c_str(), stdout);
            return 0;
        } else if (a == "--trace" && i + 1 < argc) {
            // The increment consumes the number, so the loop does not read it as an option. Text
            // that is no number gives 0, which means no trace; a final `--trace` without a value
            // falls through to the usage text and exit 2.
            settings.traceEvery = std::atoi(argv[++i]);
        } else {
            std::fputs(Usage, a == "--help" ? stdout : stderr);
            return a == "--help" ? 0 : 2;
        }
    }
    // The game's developer lines (every haptic tick, ...) are noise here; warnings stay.
    Platform::Log::SetSink([](Platform::Log::Level level, std::string_view line) {
        // A string_view need not end in a null byte, hence the explicit length.
        if (level != Platform::Log::Level::Dev)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    const auto state = Determinism::DominoScene::Run(settings);
    if (!state) return 2;
    // `%llx` needs an unsigned long long, and std::uint64_t is a different type on some platforms.
    const unsigned long long pinned = Determinism::DominoScene::PINNED_HASH;
    const unsigned long long hash = state->hash;
    std::printf("determinism: frames=%d bodies=%d awake=%d down=%d/%d hash=0x%016llx\n", state->frames,
                state->bodies, state->awake, state->down, state->dominoes, hash);
    // The nudged run turns the test round: a differing hash passes, the pinned one fails.
    if (settings.nudge != 0.0f) {
        if (hash != pinned) return 0;
        std::fprintf(stderr, "krevolt-determinism: a domino moved by a millimetre ends on the pinned hash: "
                             "the hash does not see the scene's state\n");
        return 1;
    }
    if (hash == pinned) return 0;
    std::fprintf(stderr,
                 "krevolt-determinism: the hash is not the pinned 0x%016llx: the physics ends otherwise than "
                 "it did. If that is meant, check the stored throws (krevolt-levels check --replay) and pin "
                 "the new hash in tests/determinism/DominoScene.h\n",
                 pinned);
    return 1;
}
