#pragma once
#include <functional>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// The timeline behind a Sequence handle. Children are owned by the manager like every tween;
// the sequence drives them and frees them with itself.
class SequenceCore final : public TweenCore {
public:
    struct Entry {
        double start = 0.0;
        TweenCore* tween = nullptr;  // nullptr: a callback entry
        std::function<void()> callback;
        int order = 0;  // insertion order, breaks ties on start
    };

    SequenceCore() { ease = Ease::Linear; }

    bool IsSequence() const override { return true; }
    bool AnyTargetDead() const override;
    void Rewind() override;
    void MarkKilled(bool silent) override;

    // Building (refused once started).
    void AddTween(double atTime, TweenCore& child);
    void AddCallback(double atTime, std::function<void()> callback);
    void Shift(double seconds);  // moves every entry later (prepends)
    void ExtendTo(double end) {
        if (end > duration) duration = static_cast<float>(end);
    }

    double lastInsertTime = 0.0;
    std::vector<Entry> entries;

protected:
    void Startup() override;
    void MoveTo(int loop, double position) override;

private:
    double InternalPosition(int loop, double position) const;
    void Move(double from, double to);
    void RewindChildren();

    int _currentLoop = -1;
    double _currentPosition = -1.0;  // -1: before the first entry of the loop
    int _nextOrder = 0;
};

}  // namespace engine
