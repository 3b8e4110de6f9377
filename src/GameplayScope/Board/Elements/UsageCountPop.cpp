#include "GameplayScope/Board/Elements/UsageCountPop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationScope/UI/VorelText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/TweenManager.h"

// One timeline for many labels. The arithmetic follows the engine's sequence and leaf tweens
// step by step (the same float and double conversions, the same order), so a label lands on the
// very values its own sequence would have given it.
class UsageCountPopBatch final : public engine::TweenCore {
public:
    // One leaf of a label's pop: its start is read when it first moves, as a leaf's is.
    struct Leg {
        double start = 0.0;  // place on the timeline
        float duration = 0.0f;
        engine::Ease ease = engine::Ease::Linear;
        float endValue = 1.0f;
        bool started = false;
        engine::Vector3 from{};
        engine::Vector3 change{};
    };
    struct Pop {
        engine::WeakRef<engine::GameObject> object;
        VorelText* label = nullptr;
        int usageCount = 0;
        bool live = true;
        Leg up;
        Leg down;
    };

    explicit UsageCountPopBatch(const UsageCountPop::Shape& shape) : _shape(shape) {
        ease = engine::Ease::Linear;
        // Laid out as Append(up), Append(down), InsertCallback(delay) lay out a sequence.
        const double upStart = 0.0;
        const double downStart = static_cast<double>(Extend(upStart, std::max(0.0f, shape.scaleUpDuration)));
        Extend(downStart, std::max(0.0f, shape.scaleDownDuration));
        _upStart = upStart;
        _downStart = downStart;
        _textAt = static_cast<double>(std::max(0.0f, shape.textUpdateDelay));
        Extend(_textAt, 0.0f);
    }

    const UsageCountPop::Shape& GetShape() const { return _shape; }

    bool AnyTargetDead() const override { return false; }  // one label's end is not the others'

    uint32_t Add(VorelText& label, int usageCount) {
        Pop pop;
        pop.object.Reset(&label.GetGameObject());
        pop.label = &label;
        pop.usageCount = usageCount;
        pop.up = Leg{_upStart, std::max(0.0f, _shape.scaleUpDuration), _shape.scaleUpEase, _shape.scaleUpAmount};
        pop.down = Leg{_downStart, std::max(0.0f, _shape.scaleDownDuration), _shape.scaleDownEase, 1.0f};
        _pops.push_back(pop);
        ++_live;
        return static_cast<uint32_t>(_pops.size() - 1);
    }

    void KillPop(uint32_t index) {
        if (index >= _pops.size() || !_pops[index].live) return;
        _pops[index].live = false;
        if (--_live == 0) MarkKilled(false);
    }

    bool IsPopLive(uint32_t index) const { return active && index < _pops.size() && _pops[index].live && _pops[index].object; }

    // Open for more pops while no step has begun since it was made (and it has not moved).
    bool IsOpen() const { return active && !started && engine::TweenManager::StepsBegun() == _madeInStep; }
    void SetMadeInStep(uint64_t step) { _madeInStep = step; }

protected:
    void MoveTo(int, double position) override {
        // A sequence's timeline without loops or ease: the position is the time.
        const double from = _currentPosition;
        const double to = position;
        _currentPosition = to;
        if (from > to) return;  // time never runs back here
        for (Pop& pop : _pops) {
            if (!pop.live) continue;
            if (!pop.object) {
                pop.live = false;  // its label died: the sequence would have been killed silently
                continue;
            }
            MoveLeg(pop, pop.up, from, to);
            if (from < _textAt && _textAt <= to) pop.label->SetText(std::to_string(pop.usageCount));
            MoveLeg(pop, pop.down, from, to);
        }
    }

private:
    // A sequence grows to the end of what it is given, kept as float.
    float Extend(double at, float childDuration) {
        const double end = at + static_cast<double>(childDuration);
        if (end > duration) duration = static_cast<float>(end);
        return duration;
    }

    // A leaf tween moved by its sequence to `to` on the timeline.
    static void MoveLeg(Pop& pop, Leg& leg, double from, double to) {
        const double full = static_cast<double>(leg.duration);
        if (!(to >= leg.start && from < leg.start + full)) return;
        const double local = std::clamp(std::clamp(to - leg.start, 0.0, full), 0.0, full);
        engine::Transform& transform = pop.label->GetTransform();
        if (!leg.started) {
            leg.started = true;
            leg.from = transform.LocalScale();
            leg.change = engine::tweenmath::Sub(engine::Vector3(leg.endValue, leg.endValue, leg.endValue), leg.from);
        }
        float t = 1.0f;
        if (leg.duration > 0.0f) {
            double at = 0.0;
            if (local >= full) {
                at = static_cast<double>(leg.duration);
            } else {
                const double whole = std::floor(local / static_cast<double>(leg.duration));
                at = local - whole * static_cast<double>(leg.duration);
            }
            t = static_cast<float>(at / static_cast<double>(leg.duration));
        }
        const float eased = engine::Easing::Evaluate(leg.ease, t, engine::Easing::DEFAULT_OVERSHOOT, 0.0f);
        transform.SetLocalScale(engine::tweenmath::Add(leg.from, engine::tweenmath::Mul(leg.change, eased)));
    }

    UsageCountPop::Shape _shape;
    std::vector<Pop> _pops;
    size_t _live = 0;
    double _upStart = 0.0;
    double _downStart = 0.0;
    double _textAt = 0.0;
    double _currentPosition = -1.0;  // before the first entry
    uint64_t _madeInStep = 0;
};

namespace {

// The batch pops join until the next tween step begins.
struct OpenBatch {
    engine::Tween handle;
    UsageCountPopBatch* core = nullptr;
};

OpenBatch& Open() {
    static OpenBatch open;
    return open;
}

}  // namespace

UsageCountPop UsageCountPop::Start(VorelText& label, int usageCount, const Shape& shape) {
    OpenBatch& open = Open();
    if (open.core == nullptr || !open.handle.IsActive() || !open.core->IsOpen() || !(open.core->GetShape() == shape)) {
        auto core = std::make_unique<UsageCountPopBatch>(shape);
        core->SetMadeInStep(engine::TweenManager::StepsBegun());
        open.core = core.get();
        open.handle = engine::TweenManager::Add(std::move(core));
    }
    UsageCountPop pop;
    pop._batch = open.handle;
    pop._core = open.core;
    pop._index = open.core->Add(label, usageCount);
    return pop;
}

void UsageCountPop::Kill() {
    if (_core != nullptr && _batch.IsActive()) _core->KillPop(_index);
    _core = nullptr;
}

bool UsageCountPop::IsActive() const { return _core != nullptr && _batch.IsActive() && _core->IsPopLive(_index); }
