#pragma once
#include <cstdint>

#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

class VorelText;
class UsageCountPopBatch;

// The bounce of a tile's count when the count changes: the number scales up, then back to 1, and
// shows the new count part way. A collect changes hundreds of counts in one frame, so every pop
// begun before the same tween step shares one tween, each label moving exactly as a sequence of
// its own would (a scale tween appended, a second appended, the text set by an inserted
// callback): value for value and frame for frame.
class UsageCountPop {
public:
    struct Shape {
        float scaleUpAmount = 1.0f;
        float scaleUpDuration = 0.0f;
        engine::Ease scaleUpEase = engine::Ease::OutQuad;
        float scaleDownDuration = 0.0f;
        engine::Ease scaleDownEase = engine::Ease::OutQuad;
        float textUpdateDelay = 0.0f;
        bool operator==(const Shape&) const = default;
    };

    UsageCountPop() = default;

    // Starts a pop of `label` to show `usageCount`; it ends early when the label's object dies.
    static UsageCountPop Start(VorelText& label, int usageCount, const Shape& shape);

    // Stops it where it is: no more scaling, and the number is not written when not yet due.
    void Kill();
    bool IsActive() const;

private:
    engine::Tween _batch;
    UsageCountPopBatch* _core = nullptr;
    uint32_t _index = 0;
};
