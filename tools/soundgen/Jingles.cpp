#include "Sounds.h"

#include "Instruments.h"
#include "Reverb.h"
#include "StableMath.h"
#include "Synth.h"

#include <array>

namespace SoundGen::Sounds {

namespace sm = StableMath;

Track Victory(Random& random) {
    // Up the D major arpeggio (D5 F#5 A5 D6) on marimba, then the full chord with bells on top and a
    // low D underneath, and a sprinkle of sparkles while it rings.
    Samples sound = Synth::Silence(1.55);
    constexpr std::array<double, 4> Run{74.0, 78.0, 81.0, 86.0};
    for (std::size_t i = 0; i < Run.size(); ++i)
        Synth::MixInto(sound, Instrument::Marimba(sm::MidiToHz(Run[i]), 0.7 + 0.08 * i, random), 0.1 * i,
                       0.6);
    constexpr double ChordAt = 0.45;
    for (double note : {74.0, 78.0, 81.0, 86.0})
        Synth::MixInto(sound, Instrument::Marimba(sm::MidiToHz(note), 0.9, random), ChordAt, 0.4);
    for (double note : {86.0, 93.0, 98.0})
        Synth::MixInto(sound, Instrument::Glockenspiel(sm::MidiToHz(note), 0.7), ChordAt, 0.28);
    Synth::MixInto(sound, Instrument::Bass(sm::MidiToHz(50.0), 0.8, 1.0), ChordAt, 0.45);
    for (int i = 0; i < 8; ++i) {
        const double t = ChordAt + 0.1 + 0.085 * i + random.Range(0.0, 0.03);
        constexpr std::array<double, 5> Sparkles{98.0, 100.0, 102.0, 105.0, 107.0};
        const double hz = sm::MidiToHz(Sparkles[static_cast<std::size_t>(random.Index(5))]);
        Synth::MixInto(sound, Synth::Struck({{hz, 1.0, 0.16}}, 0.18, 0.0008), t, 0.09 * (1.0 - i / 10.0));
    }
    Synth::Soften(sound, 8000.0);
    sound.resize(FramesFor(1.55));
    return Reverberated(sound, 1.55, {0.55, 0.55, 0.5});
}

Track Loose(Random& random) {
    // A gentle sigh down the B minor triad (F#5 E5 D5 B4): soft marimba strokes doubled by a quiet
    // flute-like voice, the last note held over a B minor pad.
    Samples sound = Synth::Silence(1.25);
    struct Step {
        double note, at, length;
    };
    constexpr std::array<Step, 4> Phrase{
        {{78.0, 0.0, 0.12}, {76.0, 0.2, 0.12}, {74.0, 0.4, 0.12}, {71.0, 0.6, 0.4}}};
    for (const Step& step : Phrase) {
        const double hz = sm::MidiToHz(step.note);
        Synth::MixInto(sound, Instrument::Marimba(hz, 0.55, random), step.at, 0.6);
        Samples voice = Instrument::SoftLead(hz, step.length, 1.0);
        Synth::Envelope(voice, 0.0, step.length > 0.2 ? 0.9 : 0.35);
        Synth::MixInto(sound, voice, step.at, 0.2);
    }
    for (double note : {59.0, 62.0, 66.0}) {
        Synth::MixInto(sound, Instrument::Pad(sm::MidiToHz(note), 0.3, -4.0, random), 0.55, 0.05);
        Synth::MixInto(sound, Instrument::Pad(sm::MidiToHz(note), 0.3, 4.0, random), 0.55, 0.05);
    }
    sound.resize(FramesFor(1.25));
    return Reverberated(sound, 1.25, {0.5, 0.6, 0.45});
}

} // namespace SoundGen::Sounds
