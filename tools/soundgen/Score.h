#pragma once

#include <string_view>
#include <vector>

namespace SoundGen {

// One note of a written part, in beats from the start of the part.
struct ScoreNote {
    double beat;
    double beats;
    double midi;
};

// Reads a part written as space-separated "pitch/beats" tokens, e.g. "F#5/1 A5/.5 r/.5": a pitch is a
// letter, an optional '#' or 'b' and an octave (C4 is middle C), "r" is a rest, and '|' marks a bar line
// for the reader. Throws std::invalid_argument on a malformed token, or when `bars` is given and the part
// does not fill exactly that many bars of four beats.
std::vector<ScoreNote> ParseScore(std::string_view text, int bars = 0);

} // namespace SoundGen
