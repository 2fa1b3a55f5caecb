/*
 * Builds a timeline by adding entries to a sequence's core. Each builder first asks whether the
 * sequence may still change, and those taking a tween then check that it can be nested. A refusal
 * leaves the timeline as it was and still returns the sequence, so a chain of calls goes on. Two
 * running values steer placement: the duration, where the next appended entry goes, and the start
 * of the last added tween, where a joined one goes.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Platform {
namespace {

// Time a nested tween takes in its sequence: endless loops play one round there.
float NestedLength(const TweenCore& core) {
    // Delay 0.5, duration 1 and 3 loops take 3.5 seconds.
    return core.delay + core.duration * static_cast<float>(core.Endless() ? 1 : core.loops);
}

void Lengthen(TweenCore& seq, float end) {
    seq.duration = std::max(seq.duration, end);
}

// Moves the running values along with the entries, so a later Join or Append keeps its place
// relative to them.
void Shift(TweenCore& seq, float by) {
    for (SequenceEntry& e : seq.entries)
        e.start += by;
    seq.lastTweenStart += by;
    seq.duration += by;
}

} // namespace

TweenCore* Sequence::Building(const char* what) const {
    TweenCore* seq = Core();
    if (!seq) return nullptr;
    // Time already spent in the start delay counts as started, even though nothing has been
    // captured yet.
    if (seq->captured || seq->delayElapsed > 0.0f) {
        Log::Warning(std::string("Sequence::") + what + " ignored: the sequence has already started");
        return nullptr;
    }
    return seq;
}

// The null test comes first because the later ones read the child. Testing only the root is enough
// to prevent a cycle: any sequence between this one and the root has a parent and is refused by
// the test before.
TweenCore* Sequence::Nestable(TweenCore& seq, const Tween& tween) const {
    TweenCore* child = tween.Core();
    const char* problem = nullptr;
    if (!child || tween._manager != _manager)
        problem = "the tween is not alive in this manager";
    else if (child->parent)
        problem = "the tween is already in a sequence";
    else if (child->captured || child->delayElapsed > 0.0f)
        problem = "the tween has already started";
    else if (child == &seq || child == seq.Root())
        problem = "a sequence cannot hold itself";
    if (problem) {
        Log::Warning(std::string("Sequence: tween not added: ") + problem);
        return nullptr;
    }
    if (child->Endless()) Log::Warning("Sequence: an endless tween plays a single round inside a sequence");
    return child;
}

// The duration only grows when the entry ends past it: a 3 second tween placed at 1 in a 2 second
// sequence makes it 4 long, while a 0.5 second one leaves it at 2.
void Sequence::Place(TweenCore& seq, TweenCore& child, float start) {
    float length = NestedLength(child);
    seq.entries.push_back(SequenceEntry{start, length, &child, nullptr});
    seq.lastTweenStart = start;
    Lengthen(seq, start + length);
    _manager->Nest(child, seq);
}

Sequence Sequence::Append(Tween tween) {
    if (TweenCore* seq = Building("Append"))
        if (TweenCore* child = Nestable(*seq, tween)) Place(*seq, *child, seq->duration);
    return *this;
}

Sequence Sequence::Join(Tween tween) {
    if (TweenCore* seq = Building("Join"))
        if (TweenCore* child = Nestable(*seq, tween)) Place(*seq, *child, seq->lastTweenStart);
    return *this;
}

Sequence Sequence::Insert(float time, Tween tween) {
    if (TweenCore* seq = Building("Insert"))
        if (TweenCore* child = Nestable(*seq, tween)) Place(*seq, *child, std::max(0.0f, time));
    return *this;
}

Sequence Sequence::Prepend(Tween tween) {
    if (TweenCore* seq = Building("Prepend")) {
        if (TweenCore* child = Nestable(*seq, tween)) {
            // Shift runs before the new entry is added, or that entry would be moved as well. It
            // also adds the length to the duration, so Lengthen is not needed.
            Shift(*seq, NestedLength(*child));
            seq->entries.insert(seq->entries.begin(),
                                SequenceEntry{0.0f, NestedLength(*child), child, nullptr});
            // The prepended tween is now the last one added, so a following Join starts with it.
            seq->lastTweenStart = 0.0f;
            _manager->Nest(*child, *seq);
        }
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    // No entry is stored for a gap; the longer duration alone pushes the next appended entry
    // later.
    if (TweenCore* seq = Building("AppendInterval")) seq->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    if (TweenCore* seq = Building("PrependInterval")) Shift(*seq, std::max(0.0f, seconds));
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) {
    // lastTweenStart is left alone, so a Join after a callback still pairs with the last tween.
    if (TweenCore* seq = Building("AppendCallback"))
        seq->entries.push_back(SequenceEntry{seq->duration, 0.0f, nullptr, std::move(fn)});
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> fn) {
    if (TweenCore* seq = Building("InsertCallback")) {
        time = std::max(0.0f, time);
        // Added at the back whatever its time, so entries are not sorted by start.
        seq->entries.push_back(SequenceEntry{time, 0.0f, nullptr, std::move(fn)});
        Lengthen(*seq, time);
    }
    return *this;
}

} // namespace Platform
