/*
 * Turns the text of a part into notes with absolute beat positions. A running beat counter gives
 * each note its start and moves on by the token's length, for rests too. For example "F#5/1 A5/.5
 * r/.5" yields note 78 at beat 0 and note 81 at beat 1, and ends at beat 2.
 */
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace SoundGen {

namespace {

double ParsePitch(std::string_view pitch) {
    static constexpr int Steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (pitch.empty() || pitch[0] < 'A' || pitch[0] > 'G') throw std::invalid_argument("bad pitch");
    // F#5 takes step 5, the sharp makes it 6, and 12 * (5 + 1) + 6 gives 78.
    int semitone = Steps[pitch[0] - 'A'];
    std::size_t at = 1;
    if (at < pitch.size() && (pitch[at] == '#' || pitch[at] == 'b')) semitone += pitch[at++] == '#' ? 1 : -1;
    const std::string octave(pitch.substr(at));
    if (octave.empty() || octave.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("bad octave");
    return 12.0 * (std::stoi(octave) + 1) + semitone;
}

} // namespace

std::vector<ScoreNote> ParseScore(std::string_view text, int bars) {
    std::vector<ScoreNote> notes;
    double beat = 0.0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Without a further space find returns npos, which the minimum turns into the end of the
        // text, so `end + 1` cannot wrap round.
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view token = text.substr(pos, end - pos);
        pos = end + 1;
        if (token.empty() || token == "|") continue;
        const std::size_t slash = token.find('/');
        if (slash == std::string_view::npos)
            throw std::invalid_argument("score token without length: " + std::string(token));
        const double beats = std::stod(std::string(token.substr(slash + 1)));
        const std::string_view pitch = token.substr(0, slash);
        try {
            if (pitch != "r") notes.push_back({beat, beats, ParsePitch(pitch)});
        } catch (const std::invalid_argument&) {
            throw std::invalid_argument("bad score token: " + std::string(token));
        }
        beat += beats;
    }
    // The tolerance absorbs rounding from lengths such as .1 that binary cannot hold exactly.
    if (bars > 0 && std::abs(beat - 4.0 * bars) > 1e-9)
        throw std::invalid_argument("score fills " + std::to_string(beat) + " beats, expected " +
                                    std::to_string(4 * bars));
    return notes;
}

} // namespace SoundGen
