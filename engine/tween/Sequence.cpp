/*
 * Builds a sequence's timeline through a handle. Each call first resolves the handle to a core
 * that has not started and is not nested; calls that add a tween also check that it may join, then
 * place it on the timeline and pass it to TweenManager::Adopt. A refused edit changes nothing and
 * still returns the handle, so a chain carries on.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/EngineLog.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

SequenceCore* Editable(TweenCore* core) {
    auto* seq = dynamic_cast<SequenceCore*>(core);
    // A handle that yields no sequence is refused silently; only a started or nested one logs.
    if (seq == nullptr) return nullptr;
    // Entries are sorted once, in SequenceCore::Startup, so a later addition would sit out of
    // order.
    if (seq->started || seq->IsNested()) {
        EngineWarning("A sequence cannot change once it has started or sits in another sequence");
        return nullptr;
    }
    return seq;
}

// The tween to add, or nullptr (with a warning) when it cannot join.
TweenCore* Joinable(const SequenceCore& seq, TweenCore* core) {
    if (core == nullptr) {
        EngineWarning("A dead or empty tween cannot join a sequence");
        return nullptr;
    }
    // Refusing the sequence itself prevents a cycle, in which walks over the children would never
    // end.
    if (core->IsNested() || core->started || core == &seq) {
        EngineWarning("A tween that already runs or sits in a sequence cannot join another");
        return nullptr;
    }
    return core;
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    SequenceCore* seq = Editable(Core());
    if (seq == nullptr) return *this;
    if (TweenCore* child = Joinable(*seq, tween.Core())) {
        seq->AddTween(seq->duration, *child);
        TweenManager::Adopt(*child, *seq);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    SequenceCore* seq = Editable(Core());
    if (seq == nullptr) return *this;
    if (TweenCore* child = Joinable(*seq, tween.Core())) {
        // lastInsertTime excludes the earlier tween's delay: after appending at 2 with delay 0.5,
        // a joined tween is placed at 2, not 2.5.
        seq->AddTween(seq->lastInsertTime, *child);
        TweenManager::Adopt(*child, *seq);
    }
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    SequenceCore* seq = Editable(Core());
    if (seq == nullptr) return *this;
    if (TweenCore* child = Joinable(*seq, tween.Core())) {
        seq->AddTween(atTime, *child);
        TweenManager::Adopt(*child, *seq);
    }
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    SequenceCore* seq = Editable(Core());
    if (seq == nullptr) return *this;
    if (TweenCore* child = Joinable(*seq, tween.Core())) {
        // The shift must come first, or it would move the new child as well.
        seq->Shift(child->FullDuration());
        seq->AddTween(0.0, *child);
        seq->lastInsertTime = 0.0;
        TweenManager::Adopt(*child, *seq);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* seq = Editable(Core()); seq != nullptr && seconds > 0.0f) {
        // The gap becomes the join point: with duration 2 and an interval of 1, a Join lands at 2
        // and an Append at 3.
        seq->lastInsertTime = seq->duration;
        seq->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (SequenceCore* seq = Editable(Core()); seq != nullptr && seconds > 0.0f) seq->Shift(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* seq = Editable(Core())) seq->AddCallback(seq->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (SequenceCore* seq = Editable(Core())) seq->AddCallback(atTime, std::move(callback));
    return *this;
}

}  // namespace engine
