/*
 * Looks for throws that clear a stage by playing candidates on a StageCopy and comparing the
 * outcomes. Next picks one throw to follow a given history: a stored one if it still fits, else
 * the best from sweeps over directions that are then refined and, with moving walls, repeated at
 * later moments. Solve chains Next into a whole sequence, and ReplayLevel plays given sequences
 * through a level. One copy is kept between calls on the same level, and DragFor depends on the
 * layout last taken on it.
 */
#include "app/ThrowSearch.h"

#include "app/StageCopy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace App {

namespace {
// Widest throw either side of straight down the table, degrees.
constexpr float WIDEST_ANGLE = 70.0f;
// Directions beyond the outermost dominoes still worth a try (a glancing hit), degrees.
constexpr float ANGLE_MARGIN = 3.0f;
constexpr float DRAG_STEP = 0.05f;

// The rounded drag is both played and returned, so an outcome belongs to exactly the throw handed
// out; 1.23456 becomes 1.235.
float Rounded(float v) {
    return std::round(v * 1000.0f) / 1000.0f;
}

bool SameLevel(const Levels::Level& a, const Levels::Level& b) {
    return a.stages == b.stages && a.isBonusLevel == b.isBonusLevel && a.stageSpacing == b.stageSpacing &&
           a.cameraMoveTime == b.cameraMoveTime;
}
} // namespace

ThrowSearch::ThrowSearch(Options game) : _game(std::move(game)) {}
ThrowSearch::~ThrowSearch() = default;

void ThrowSearch::Forget() {
    _copy.reset();
}

// The old copy is destroyed before the new one is built, so the two games never exist together. A
// copy that did not come up is kept as well until the level changes or Forget is called. The
// reference lasts no longer than that.
StageCopy& ThrowSearch::CopyOf(const Levels::Level& level) {
    if (!_copy || !SameLevel(_copy->Level(), level)) {
        _copy.reset();
        _copy = std::make_unique<StageCopy>(_game, level);
    }
    return *_copy;
}

// Compares cleared, won, dominoes down and crystals, in that order, and a later one matters only
// on a tie. Equal outcomes give false, so the earlier throw stays.
bool ThrowSearch::Better(const ThrowOutcome& a, const ThrowOutcome& b) {
    if (a.Cleared() != b.Cleared()) return a.Cleared();
    if (a.won != b.won) return a.won;
    if (a.down != b.down) return a.down > b.down;
    return a.crystals > b.crystals;
}

// Takes the longest drag the finger can make in this direction. At 30 degrees a length of 1 gives
// (0.866, -0.5). The 0.001 in the loop keeps the shortest length from being lost to rounding in
// the repeated subtraction.
Throw ThrowSearch::DragFor(float degrees) const {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    // The ball flies along (-cos r, sin r) on the table; the finger drags the other way.
    for (float length = LONGEST_DRAG; length >= SHORTEST_DRAG - 0.001f; length -= DRAG_STEP) {
        const Throw t{Rounded(std::cos(r) * length), Rounded(-std::sin(r) * length)};
        if (_copy->FingerCanMake(t)) return t;
    }
    // A zero drag means that no length fits; play in Next tests for it.
    return {};
}

// Without `before` the throws run on the shared copy. With it every call starts a whole new game
// and plays the earlier stages first, which is much slower but carries their effects into this
// stage.
ThrowOutcome ThrowSearch::PlayOn(StageCopy& copy, const Levels::Level& level, int stage,
                                 const std::vector<Throw>& throws,
                                 const std::vector<std::vector<Throw>>* before,
                                 const std::vector<float>* moverElapsed) {
    if (!before) return copy.Play(stage, throws, moverElapsed);
    // Exactly what ReplayLevel does up to this stage, on a copy of its own.
    StageCopy fresh(_game, level);
    for (std::size_t j = 0; j < before->size() && static_cast<int>(j) < stage; ++j)
        if (!(*before)[j].empty()) {
            // The layout is not used; the call is made for its stage switch, which runs frames
            // just as in ReplayLevel.
            fresh.LayoutOf(static_cast<int>(j));
            fresh.Play(static_cast<int>(j), (*before)[j]);
        }
    fresh.LayoutOf(stage);
    return fresh.Play(stage, throws, moverElapsed);
}

bool ThrowSearch::TakeStored(StageCopy& copy, const Levels::Level& level, int stage,
                             const std::vector<Throw>& history, const InGame& game,
                             const std::vector<float>* moverElapsed, Found& found) {
    const std::vector<Throw>& stored = *game.stored;
    const std::size_t k = history.size();
    // The stored sequence helps only if the throws made so far are its beginning: after one throw
    // equal to stored[0], stored[1] comes next. The size test comes first so that the comparison
    // stays inside the stored list.
    if (k >= stored.size() || !std::equal(history.begin(), history.end(), stored.begin())) return false;
    const Throw& next = stored[k];
    if (std::find(game.avoid.begin(), game.avoid.end(), next) != game.avoid.end() ||
        !copy.FingerCanMake(next))
        return false;
    // On a bonus level the stored throw is taken without a trial, so the outcome stays at its
    // defaults and no try is counted.
    if (!level.IsBonusLevel()) {
        std::vector<Throw> throws = history;
        throws.push_back(next);
        const ThrowOutcome o = PlayOn(copy, level, stage, throws, nullptr, moverElapsed);
        ++found.tries;
        // A throw that does not clear the stage is fine while more stored ones follow and the
        // stage is open; the last one has to clear it.
        if (!o.Cleared() && (k + 1 >= stored.size() || o.decided)) return false;
        found.outcome = o;
    }
    found.valid = true;
    found.next = next;
    return true;
}

// An invalid result means there is no throw to offer, but its tries still count what was played. A
// valid one need not clear the stage: it may be just the best seen, so the outcome has to be
// looked at.
ThrowSearch::Found ThrowSearch::Next(const Levels::Level& level, int stage, const std::vector<Throw>& history,
                                     const std::vector<std::vector<Throw>>* before, const InGame* game) {
    Found found;
    StageCopy& copy = CopyOf(level);
    if (!copy.Ready() || stage < 0 || stage >= copy.Stages()) return found;
    StageCopy::Layout layout = copy.LayoutOf(stage);
    if (layout.dominoes.empty()) return found;
    const std::vector<float>* moverElapsed =
        game && layout.moving && !game->moverElapsed.empty() ? &game->moverElapsed : nullptr;
    auto avoided = [game](const Throw& t) {
        return game && std::find(game->avoid.begin(), game->avoid.end(), t) != game->avoid.end();
    };

    if (game && game->stored) {
        if (TakeStored(copy, level, stage, history, *game, moverElapsed, found)) return found;
        // Playing moved the camera about (shakes, resets): the finger's view is the stage's again.
        if (found.tries > 0) copy.LayoutOf(stage);
    }

    // The inverse of DragFor: 0 degrees points along -x, and a domino at (-2, 0, 1) from the ball
    // lies at about 26.6 degrees.
    auto angleTo = [&layout](Platform::Vector3 p) {
        const Platform::Vector3 v = p - layout.ball;
        return std::atan2(v.z, -v.x) * 180.0f / std::numbers::pi_v<float>;
    };
    // The limits start swapped so that the dominoes pull them into place. Dominoes between -10 and
    // 14 degrees give a sweep from -13 to 17 once the margin is added.
    float lo = WIDEST_ANGLE, hi = -WIDEST_ANGLE;
    for (Platform::Vector3 d : layout.dominoes) {
        lo = std::min(lo, angleTo(d));
        hi = std::max(hi, angleTo(d));
    }
    lo = std::max(lo - ANGLE_MARGIN, -WIDEST_ANGLE);
    hi = std::min(hi + ANGLE_MARGIN, WIDEST_ANGLE);
    // Both ends of the range are tried, hence the - 1.
    const float coarse = hi > lo ? (hi - lo) / static_cast<float>(COARSE_STEPS - 1) : 1.0f;

    std::vector<Throw> throws = history;
    // The last slot holds the candidate; play overwrites it each time and the history before it
    // stays.
    throws.emplace_back();
    float bestAngle = 0.0f;
    int leastDown = static_cast<int>(layout.dominoes.size());
    float wait = 0.0f; // of the throws tried next
    // Returns false, with the outcome untouched, when the finger cannot make the drag or the tries
    // are used up. Once they are, the remaining loops run through without playing anything.
    auto play = [&](float degrees, Throw& t, ThrowOutcome& o) {
        t = DragFor(degrees);
        t.wait = wait;
        if ((t.dx == 0.0f && t.dz == 0.0f) || found.tries >= (layout.moving ? MAX_TRIES_MOVING : MAX_TRIES))
            return false;
        throws.back() = t;
        o = PlayOn(copy, level, stage, throws, before, moverElapsed);
        ++found.tries;
        leastDown = std::min(leastDown, o.down);
        return true;
    };
    // A throw that clears the stage only counts when its neighbours do too: the game's own stage is
    // not the copy to the last bit, and a narrow hit may miss there. The first narrow one is kept in
    // case no other comes.
    bool narrow = false;
    Throw narrowThrow;
    ThrowOutcome narrowOutcome;
    // Returns true only when the search is over. Throws to be avoided are turned away before they
    // cost a try.
    auto tryAngle = [&](float degrees) {
        Throw t;
        ThrowOutcome o;
        Throw candidate = DragFor(degrees);
        candidate.wait = wait;
        if (avoided(candidate)) return false;
        if (!play(degrees, t, o)) return false;
        if (o.Cleared()) {
            bool robust = true;
            for (const float side : {-ROBUST_DEGREES, ROBUST_DEGREES}) {
                Throw nt;
                ThrowOutcome no;
                // The second side is skipped once the first has failed. A side that cannot be
                // played does not count against the throw.
                if (robust && play(degrees + side, nt, no)) robust = no.Cleared();
            }
            if (robust) {
                found.valid = true;
                found.next = t;
                found.outcome = o;
                return true;
            }
            if (!narrow) {
                narrow = true;
                narrowThrow = t;
                narrowOutcome = o;
                // From here on the refinement stays around this direction, because later outcomes
                // no longer move bestAngle.
                bestAngle = degrees;
            }
            return false;
        }
        if (!found.valid || Better(o, found.outcome)) {
            found.valid = true;
            found.next = t;
            found.outcome = o;
            if (!narrow) bestAngle = degrees;
        }
        return false;
    };
    // A narrow throw clears the stage, so it replaces the best one that does not.
    auto result = [&]() -> Found& {
        if (narrow) {
            found.valid = true;
            found.next = narrowThrow;
            found.outcome = narrowOutcome;
        }
        return found;
    };

    // The straight throw at the first domino first: most stages are laid out for it.
    if (tryAngle(std::clamp(angleTo(layout.dominoes.front()), -WIDEST_ANGLE, WIDEST_ANGLE))) return found;
    for (int i = 0; i < COARSE_STEPS; ++i)
        if (tryAngle(lo + coarse * static_cast<float>(i))) return found;
    float step = coarse;
    // No direction at the dominoes did better than any other (a wall stands before them): every
    // direction, to bank the ball off the walls.
    if (!narrow && (!found.valid || found.outcome.down == leastDown)) {
        // With a widest angle of 70 this spans 140 degrees, and the refinement below then starts
        // from this spacing instead of the coarse one.
        step = 2.0f * WIDEST_ANGLE / static_cast<float>(WIDE_STEPS - 1);
        for (int i = 0; i < WIDE_STEPS; ++i)
            if (tryAngle(-WIDEST_ANGLE + step * static_cast<float>(i))) return found;
    }
    if (!found.valid && !narrow) return found;
    for (int round = 0; round < FINE_ROUNDS; ++round) {
        // From a step of 4 degrees the rounds look 2, then 1 to either side. The centre is copied
        // first because the first of the two tries may move bestAngle.
        step *= 0.5f;
        const float around = bestAngle;
        // Playing moved the camera about (shakes, resets): the finger's view is the stage's again.
        copy.LayoutOf(stage);
        if (tryAngle(around - step) || tryAngle(around + step)) return found;
    }
    // Moving walls: the same directions a little later, when the walls stand elsewhere.
    if (layout.moving && !narrow) {
        copy.LayoutOf(stage);
        for (int w = 1; w <= WAIT_STEPS; ++w) {
            // Read by tryAngle and play, so each direction below is tried with this wait. Every
            // second direction is left out to spare tries for the later waits.
            wait = WAIT_STEP * static_cast<float>(w);
            if (tryAngle(std::clamp(angleTo(layout.dominoes.front()), -WIDEST_ANGLE, WIDEST_ANGLE)))
                return found;
            for (int i = 0; i < COARSE_STEPS; i += 2)
                if (tryAngle(lo + coarse * static_cast<float>(i))) return found;
        }
    }
    return result();
}

// Valid means at least one throw was found, not that the stage is cleared; the outcome, that of
// the last throw added, tells which.
ThrowSearch::Solution ThrowSearch::Solve(const Levels::Level& level, int stage,
                                         const std::vector<std::vector<Throw>>* before) {
    Solution s;
    StageCopy& copy = CopyOf(level);
    if (!copy.Ready() || stage < 0 || stage >= copy.Stages()) return s;
    const int tries = copy.LayoutOf(stage).tries;
    while (static_cast<int>(s.throws.size()) < tries) {
        // Each round replays the throws found so far from the stage's start and adds one, with no
        // stored or avoided throws.
        const Found f = Next(level, stage, s.throws, before);
        s.tries += f.tries;
        if (!f.valid) break;
        s.valid = true;
        s.throws.push_back(f.next);
        s.outcome = f.outcome;
        if (s.outcome.Cleared() || s.outcome.decided) break;
    }
    return s;
}

// The result has one entry per entry of `throws`; stages without throws or beyond the level keep
// the defaults. A single game plays all the stages in order, so what one leaves behind reaches the
// next.
std::vector<ThrowSearch::Replayed> ThrowSearch::ReplayLevel(const Levels::Level& level,
                                                            const std::vector<std::vector<Throw>>& throws) {
    std::vector<Replayed> replayed(throws.size());
    StageCopy fresh(_game, level);
    if (!fresh.Ready()) return replayed;
    for (std::size_t k = 0; k < throws.size() && static_cast<int>(k) < fresh.Stages(); ++k) {
        if (throws[k].empty()) continue;
        const int stage = static_cast<int>(k);
        Replayed& r = replayed[k];
        // Has to come before the finger tests and screen points of this stage, which read its
        // layout and camera.
        fresh.LayoutOf(stage);
        r.fingerOk = true;
        for (const Throw& t : throws[k]) {
            // Stays false after the first drag a finger cannot make; the throws are played all the
            // same.
            r.fingerOk = r.fingerOk && fresh.FingerCanMake(t);
            std::array<float, 4> points{};
            fresh.ScreenPoints(t, points[0], points[1], points[2], points[3]);
            r.screen.push_back(points);
        }
        r.outcome = fresh.Play(stage, throws[k]);
    }
    return replayed;
}

} // namespace App
