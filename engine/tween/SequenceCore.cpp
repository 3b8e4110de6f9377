/*
 * Plays child tweens and callbacks from one timeline. Entries are collected first and sorted by
 * Startup; after that MoveTo converts loop and position into spans of timeline time, and Move
 * passes each span to the entries it touches, forwards or backwards. The current loop and position
 * record how far the children have been driven, where -1 means before the start, so that a
 * callback at time 0 still fires. A callback or child may end the sequence in mid-step, so
 * playback checks active as it goes.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineLog.h"

namespace engine {

bool SequenceCore::AnyTargetDead() const {
    if (!TargetsAlive()) return true;
    for (const auto& e : entries) {
        if (e.tween != nullptr && e.tween->AnyTargetDead()) return true;
    }
    return false;
}

void SequenceCore::AddTween(double atTime, TweenCore& child) {
    // The child's delay becomes its place on the timeline; endless loops cannot end a timeline.
    double start = std::max(0.0, atTime) + child.delay;
    // The delay is now part of start; left in place it would count twice.
    child.delay = 0.0f;
    child.time = 0.0;  // it may have waited in its delay already
    if (child.loops < 0) {
        EngineWarning("An endless tween in a sequence plays once");
        child.loops = 1;
    }
    entries.push_back(Entry{start, &child, {}, _nextOrder++});
    lastInsertTime = std::max(0.0, atTime);
    ExtendTo(start + child.FullDuration());
}

void SequenceCore::AddCallback(double atTime, std::function<void()> callback) {
    double at = std::max(0.0, atTime);
    entries.push_back(Entry{at, nullptr, std::move(callback), _nextOrder++});
    ExtendTo(at);
}

void SequenceCore::Shift(double seconds) {
    for (auto& e : entries) e.start += seconds;
    lastInsertTime += seconds;
    duration += static_cast<float>(seconds);
}

void SequenceCore::Startup() {
    // The order number breaks ties, so entries with equal starts play in the order they were
    // added.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.start != b.start ? a.start < b.start : a.order < b.order; });
}

double SequenceCore::InternalPosition(int loop, double position) const {
    if (duration <= 0.0f) return 0.0;
    double p = position;
    // With duration 4, position 1 of an odd yoyo loop is timeline position 3.
    if (loopType == LoopType::Yoyo && (loop % 2) == 1) p = duration - p;
    // An ease that overshoots can give a position outside 0..duration; Move clamps it for each
    // child.
    if (curve || ease != Ease::Linear) p = static_cast<double>(EaseValue(static_cast<float>(p / duration))) * duration;
    return p;
}

void SequenceCore::MoveTo(int loop, double position) {
    double target = InternalPosition(loop, position);
    if (_currentLoop < 0 || loop < _currentLoop) {
        // First step, or sent back to an earlier loop: start that loop afresh.
        if (_currentLoop >= 0) RewindChildren();
        _currentLoop = _currentLoop < 0 ? 0 : loop;
        _currentPosition = -1.0;
    }
    while (_currentLoop < loop) {
        // Finish the loop we are in, in its own direction, then turn (yoyo) or start over.
        Move(_currentPosition, InternalPosition(_currentLoop, duration));
        if (!active) return;
        if (loopType == LoopType::Yoyo) {
            // A yoyo turns where the loop ended, so the next span starts there and no rewind is
            // needed.
            _currentPosition = InternalPosition(_currentLoop, duration);
        } else {
            // Rewinding bypasses Move, so callbacks do not fire on the way back.
            RewindChildren();
            _currentPosition = -1.0;
        }
        ++_currentLoop;
        // A step over many loops plays only the last two (an even skip keeps the yoyo direction).
        int skip = ((loop - _currentLoop - 1) / 2) * 2;
        if (skip > 0) _currentLoop += skip;
    }
    Move(_currentPosition, target);
    _currentPosition = target;
}

void SequenceCore::RewindChildren() {
    // Goes last to first, so the earliest entry has the final say where several children change
    // the same thing.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->tween != nullptr) it->tween->Rewind();
    }
}

void SequenceCore::Move(double from, double to) {
    if (from <= to) {
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            if (e.tween == nullptr) {
                // The span leaves out its start and includes its end, so a callback at 1 fires
                // once over the steps 0..1 and 1..2.
                if (from < e.start && e.start <= to) {
                    if (!Fire(e.callback)) return;
                }
                continue;
            }
            double full = e.tween->FullDuration();
            double end = e.start + full;
            // A step past the whole child still reaches it: for a child at 1..2, a step from 0.5
            // to 3 clamps to its end.
            if (to >= e.start && from < end) {
                e.tween->GotoTime(std::clamp(to - e.start, 0.0, full));
                if (!active) return;
            }
        }
    } else {
        // The test comes before the decrement because an unsigned index cannot go below zero.
        for (size_t i = entries.size(); i-- > 0;) {
            Entry& e = entries[i];
            if (e.tween == nullptr) {
                if (to <= e.start && e.start < from) {
                    if (!Fire(e.callback)) return;
                }
                continue;
            }
            double full = e.tween->FullDuration();
            double end = e.start + full;
            // Mirrors the forward case: a step from 3 back to 0.5 takes a child at 1..2 to its
            // time 0.
            if (from > e.start && to < end) {
                e.tween->GotoTime(std::clamp(to - e.start, 0.0, full));
                if (!active) return;
            }
        }
    }
}

void SequenceCore::Rewind() {
    RewindChildren();
    // Makes the next MoveTo count as a first step, so callbacks at time 0 can fire again.
    _currentLoop = -1;
    _currentPosition = -1.0;
    time = 0.0;
    complete = false;
    completedLoops = 0;
}

void SequenceCore::MarkKilled(bool silent) {
    if (!active) return;
    // Cleared before the children and onKill run, so a nested call to this method returns at the
    // check above.
    active = false;
    playing = false;
    for (auto& e : entries) {
        if (e.tween != nullptr) e.tween->MarkKilled(silent);
    }
    if (!silent) Fire(onKill);
}

}  // namespace engine
