#include "Sounds.h"

#include "Instruments.h"
#include "Reverb.h"
#include "Score.h"
#include "StableMath.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The background loop: 28 bars at 105 bpm in D major, exactly 64 seconds. At 105 bpm a beat is a whole
// 25200 samples, so every note starts on an exact sample and the loop length is exact too.
namespace SoundGen::Sounds {

namespace {

namespace sm = StableMath;

constexpr double BPM = 105.0;
constexpr double BEAT_SECONDS = 60.0 / BPM;
constexpr int BARS = 28;

struct Chord {
    double bassRoot;               // MIDI note of the bass
    std::array<double, 3> voicing; // pad notes, voiced close around D4 for smooth changes
};

constexpr Chord D{50.0, {62.0, 66.0, 69.0}};
constexpr Chord A{45.0, {61.0, 64.0, 69.0}};
constexpr Chord B_MINOR{47.0, {62.0, 66.0, 71.0}};
constexpr Chord G{43.0, {62.0, 67.0, 71.0}};
constexpr Chord E_MINOR{52.0, {64.0, 67.0, 71.0}};

struct ChordSpan {
    double beat;
    double beats;
    Chord chord;
};

// A (bars 1-8): D A Bm G twice. B (9-16): G D Em A twice. C, A again and the last A (17-28): D A Bm G,
// the very last bar turning round through A back to the D of bar 1.
std::vector<ChordSpan> Progression() {
    std::vector<ChordSpan> spans;
    for (int bar = 0; bar < BARS; ++bar) {
        const bool bridge = bar >= 8 && bar < 16;
        const Chord chord =
            bridge ? std::array{G, D, E_MINOR, A}[bar % 4] : std::array{D, A, B_MINOR, G}[bar % 4];
        if (bar == BARS - 1) {
            spans.push_back({4.0 * bar, 2.0, G});
            spans.push_back({4.0 * bar + 2.0, 2.0, A});
        } else {
            spans.push_back({4.0 * bar, 4.0, chord});
        }
    }
    return spans;
}

// The marimba tune. Its first phrase comes back three times, each with a different last bar.
constexpr const char* PhraseA = "F#5/1 A5/.5 F#5/.5 E5/1 D5/1 | E5/1.5 C#5/.5 A4/1 C#5/.5 E5/.5 | "
                                "D5/1 F#5/.5 D5/.5 B4/1 D5/.5 F#5/.5 | ";
constexpr const char* EndA1 = "G5/1.5 F#5/.5 E5/1 D5/.5 E5/.5";
constexpr const char* EndA2 = "G5/1 B5/.5 A5/.5 G5/1 F#5/.5 E5/.5";
constexpr const char* PhraseB = "D5/.5 G5/.5 B5/1 A5/.5 G5/.5 D5/1 | F#5/.5 A5/.5 A5/1 F#5/.5 E5/.5 D5/1 | "
                                "E5/.5 G5/.5 B5/1 A5/.5 G5/.5 E5/1 | ";
constexpr const char* EndB1 = "C#5/1 E5/1 A5/1.5 r/.5";
constexpr const char* EndB2 = "A5/.5 G5/.5 F#5/.5 E5/.5 C#5/1 E5/1";
constexpr const char* LastA = "F#5/1 A5/.5 F#5/.5 E5/1 D5/1 | E5/.5 E5/.5 C#5/.5 E5/.5 A5/1 E5/1 | "
                              "D5/1 F#5/.5 D5/.5 B4/1 D5/.5 F#5/.5 | G5/1 F#5/.5 E5/.5 C#5/1 E5/1";
// Long bell notes over the C section, where the marimba rests.
constexpr const char* BellLine = "A6/2 F#6/2 | E6/2 C#6/2 | D6/2 F#6/2 | G6/3 r/1";

// Dry mix plus a reverb send of the same shape; the reverb is added when everything is placed.
class Mixdown {
public:
    explicit Mixdown(Random& random)
        : dry_(BARS * 4 * BEAT_SECONDS, 2, true), send_(BARS * 4 * BEAT_SECONDS, 2, true), random_(random) {}

    // Places a note at a beat, a few milliseconds early or late, as a player would.
    void Add(const Samples& note, double beat, double gain, double pan, double send) {
        const double at = beat * BEAT_SECONDS + random_.Range(-0.004, 0.004);
        dry_.Mix(note, at, gain, pan);
        if (send > 0.0) send_.Mix(note, at, gain * send, pan);
    }

    // Velocity with a little random variation.
    double Vary(double velocity) { return velocity * random_.Range(0.92, 1.05); }

    Random& random() { return random_; }

    Track Finish() {
        AddReverb(dry_, send_, {0.6, 0.5, 3.0});
        return std::move(dry_);
    }

private:
    Track dry_;
    Track send_;
    Random& random_;
};

void AddMarimba(Mixdown& mix, std::string_view part, int firstBar, int bars) {
    for (const ScoreNote& n : ParseScore(part, bars)) {
        // Notes on the beat a touch stronger than those between.
        const bool onBeat = n.beat == static_cast<int>(n.beat);
        const double velocity = mix.Vary(onBeat ? 0.85 : 0.7);
        mix.Add(Instrument::Marimba(sm::MidiToHz(n.midi), velocity, mix.random()), 4.0 * firstBar + n.beat,
                0.5, -0.12, 0.22);
    }
}

void AddBells(Mixdown& mix, std::string_view part, int firstBar, int bars, double velocity, int transpose) {
    for (const ScoreNote& n : ParseScore(part, bars))
        mix.Add(Instrument::Glockenspiel(sm::MidiToHz(n.midi + transpose), mix.Vary(velocity)),
                4.0 * firstBar + n.beat, 0.24, 0.25, 0.35);
}

void AddMelody(Mixdown& mix) {
    const std::string a = PhraseA;
    const std::string b = PhraseB;
    AddMarimba(mix, a + EndA1, 0, 4);
    AddMarimba(mix, a + EndA2, 4, 4);
    AddBells(mix, a + EndA2, 4, 4, 0.2, 12);
    AddMarimba(mix, b + EndB1, 8, 4);
    AddMarimba(mix, b + EndB2, 12, 4);
    AddBells(mix, BellLine, 16, 4, 0.5, 0);
    AddMarimba(mix, a + EndA1, 20, 4);
    AddBells(mix, a + EndA1, 20, 4, 0.28, 12); // the tune doubled an octave up, softly
    AddMarimba(mix, LastA, 24, 4);
}

void AddHarmony(Mixdown& mix, const std::vector<ChordSpan>& spans) {
    for (const ChordSpan& span : spans) {
        const double seconds = span.beats * BEAT_SECONDS;
        for (double note : span.chord.voicing) {
            mix.Add(Instrument::Pad(sm::MidiToHz(note), seconds, -5.0, mix.random()), span.beat, 0.06, -0.55,
                    0.4);
            mix.Add(Instrument::Pad(sm::MidiToHz(note), seconds, 5.0, mix.random()), span.beat, 0.06, 0.55,
                    0.4);
        }
        // Bass: root, a push on the "and" of two, the fifth, the octave and the fifth again.
        struct Hit {
            double beat, beats, interval, velocity;
        };
        constexpr std::array<Hit, 5> FullBar{{{0.0, 1.2, 0.0, 0.95},
                                              {1.5, 0.4, 0.0, 0.6},
                                              {2.0, 0.9, 7.0, 0.8},
                                              {3.0, 0.4, 12.0, 0.6},
                                              {3.5, 0.4, 7.0, 0.7}}};
        constexpr std::array<Hit, 3> HalfBar{
            {{0.0, 0.9, 0.0, 0.95}, {1.0, 0.4, 7.0, 0.6}, {1.5, 0.4, 12.0, 0.7}}};
        const auto play = [&](const auto& pattern) {
            for (const Hit& h : pattern)
                mix.Add(Instrument::Bass(sm::MidiToHz(span.chord.bassRoot + h.interval),
                                         h.beats * BEAT_SECONDS, mix.Vary(h.velocity)),
                        span.beat + h.beat, 0.42, 0.0, 0.02);
        };
        if (span.beats >= 4.0)
            play(FullBar);
        else
            play(HalfBar);
    }
}

// Guitar-like plucked arpeggios in eighths from bar 9 on, softer in the last two sections.
void AddArpeggios(Mixdown& mix, const std::vector<ChordSpan>& spans) {
    constexpr std::array<int, 8> Pattern{0, 1, 2, 3, 2, 1, 2, 1};
    for (const ChordSpan& span : spans) {
        const int bar = static_cast<int>(span.beat / 4.0);
        if (bar < 8) continue;
        const double level = bar < 20 ? 0.6 : 0.38;
        const auto& v = span.chord.voicing;
        const std::array<double, 4> tones{v[0] + 12.0, v[1] + 12.0, v[2] + 12.0, v[0] + 24.0};
        for (double e = 0.0; e < span.beats; e += 0.5) {
            const int eighth = static_cast<int>((span.beat + e) * 2.0) % 8;
            const double hz =
                sm::MidiToHz(tones[static_cast<std::size_t>(Pattern[static_cast<std::size_t>(eighth)])]);
            const double velocity = mix.Vary(eighth % 2 == 0 ? level : level * 0.75);
            mix.Add(Instrument::Pluck(hz, velocity, mix.random()), span.beat + e, 0.3, 0.4, 0.3);
        }
    }
}

void AddDrums(Mixdown& mix) {
    for (int bar = 0; bar < BARS; ++bar) {
        const double start = 4.0 * bar;
        const bool light = bar >= 16 && bar < 20; // the C section breathes
        mix.Add(Instrument::Kick(mix.Vary(0.95)), start, 0.45, 0.0, 0.0);
        mix.Add(Instrument::Kick(mix.Vary(light ? 0.6 : 0.8)), start + (light ? 2.5 : 2.0), 0.45, 0.0, 0.0);
        if (!light) {
            mix.Add(Instrument::Snap(mix.Vary(0.9), mix.random()), start + 1.0, 0.14, 0.1, 0.25);
            mix.Add(Instrument::Snap(mix.Vary(0.9), mix.random()), start + 3.0, 0.14, 0.1, 0.25);
        }
        if (bar == BARS - 1) mix.Add(Instrument::Snap(0.5, mix.random()), start + 3.5, 0.14, 0.1, 0.25);
        for (int e = 0; e < 8; ++e)
            mix.Add(Instrument::Shaker(mix.Vary(e % 2 == 1 ? 1.0 : 0.6), mix.random()), start + 0.5 * e, 0.12,
                    0.3, 0.05);
    }
}

} // namespace

Track Music(Random& random) {
    Mixdown mix(random);
    const std::vector<ChordSpan> spans = Progression();
    AddHarmony(mix, spans);
    AddMelody(mix);
    AddArpeggios(mix, spans);
    AddDrums(mix);
    return mix.Finish();
}

} // namespace SoundGen::Sounds
