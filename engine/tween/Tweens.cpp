/*
 * Builds ready-made tweens and acts on groups of them. Property tweens go through Make, which
 * wraps a getter, a setter and an end value in a core and hands it to TweenManager. The transform
 * ones also name the transform as target, so the tween ends with it and KillTweensOf can find it.
 * The kill and complete commands for groups collect handles first and act on those, because
 * callbacks can change the manager's lists. Nested tweens are left to their sequences.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

template <typename T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, Object* target) {
    auto core = std::make_unique<PropertyTween<T>>(std::move(getter), std::move(setter), end);
    core->duration = std::max(0.0f, duration);
    // The target must be set before Add, which files the tween under targetKey. With a null
    // target, as in the To overloads, the tween is tied to nothing until the caller uses SetTarget
    // or SetLink.
    if (target != nullptr) {
        core->target.Reset(target);
        core->targetKey = target;
    }
    return TweenManager::Add(std::move(core));
}

// These replace one component and keep the others: (1, 2, 3) with x 5 gives (5, 2, 3).
Vector3 WithX(Vector3 v, float x) { return {x, v.y, v.z}; }
Vector3 WithY(Vector3 v, float y) { return {v.x, y, v.z}; }
Vector3 WithZ(Vector3 v, float z) { return {v.x, v.y, z}; }

}  // namespace

// ---- generic ------------------------------------------------------------------------------------

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return Make<float>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration) {
    return Make<Vector2>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration) {
    return Make<Vector3>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tween Tweens::To(std::function<ui::Color()> getter, std::function<void(ui::Color)> setter, ui::Color endValue, float duration) {
    return Make<ui::Color>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
    // The start is a constant captured by value, and Linear replaces the default OutQuad so the
    // value changes evenly over time.
    return Make<float>([from] { return from; }, std::move(onValue), to, duration, nullptr).SetEase(Ease::Linear);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    Tween t = TweenManager::Add(std::make_unique<EmptyTween>());
    // The wait is the delay and the callback is OnComplete, so Kill() cancels the call while
    // Kill(true) makes it at once. SetDelay turns a negative wait into 0.
    t.SetDelay(delay).SetIgnoreTimeScale(ignoreTimeScale).OnComplete(std::move(callback));
    return t;
}

Sequence Tweens::CreateSequence() { return TweenManager::AddSequence(); }

Tween Tweens::Together(std::vector<TweenChannel> channels, float duration, const std::vector<Object*>& links) {
    auto core = std::make_unique<PropertyGroupTween>(std::move(channels));
    core->duration = std::max(0.0f, duration);
    core->links.reserve(links.size());  // a board fades hundreds of these in one frame
    for (Object* link : links) {
        // Links, unlike a target, leave targetKey null: KillTweensOf doesn't find this tween, yet
        // the death of any one link ends the whole group.
        if (link != nullptr) core->links.emplace_back(link);
    }
    return TweenManager::Add(std::move(core));
}

// ---- transforms ---------------------------------------------------------------------------------

Tween Tweens::Move(Transform& t, Vector3 end, float duration) {
    // The lambdas hold the transform by reference. Passing it as the target too lets Step end the
    // tween before they could touch a destroyed transform.
    return Make<Vector3>([&t] { return t.Position(); }, [&t](Vector3 v) { t.SetPosition(v); }, end, duration, &t);
}

Tween Tweens::MoveX(Transform& t, float end, float duration) {
    // The setter reads the position afresh each time and changes x alone, so MoveX and MoveY can
    // run together on one transform.
    return Make<float>([&t] { return t.Position().x; }, [&t](float x) { t.SetPosition(WithX(t.Position(), x)); }, end, duration,
                       &t);
}

Tween Tweens::MoveY(Transform& t, float end, float duration) {
    return Make<float>([&t] { return t.Position().y; }, [&t](float y) { t.SetPosition(WithY(t.Position(), y)); }, end, duration,
                       &t);
}

Tween Tweens::MoveZ(Transform& t, float end, float duration) {
    return Make<float>([&t] { return t.Position().z; }, [&t](float z) { t.SetPosition(WithZ(t.Position(), z)); }, end, duration,
                       &t);
}

Tween Tweens::LocalMove(Transform& t, Vector3 end, float duration) {
    return Make<Vector3>([&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, end, duration, &t);
}

Tween Tweens::LocalMoveX(Transform& t, float end, float duration) {
    // Getter and setter must both use local space; reading one space and writing the other would
    // make a child of a moved parent jump.
    return Make<float>([&t] { return t.LocalPosition().x; }, [&t](float x) { t.SetLocalPosition(WithX(t.LocalPosition(), x)); },
                       end, duration, &t);
}

Tween Tweens::LocalMoveY(Transform& t, float end, float duration) {
    return Make<float>([&t] { return t.LocalPosition().y; }, [&t](float y) { t.SetLocalPosition(WithY(t.LocalPosition(), y)); },
                       end, duration, &t);
}

Tween Tweens::LocalMoveZ(Transform& t, float end, float duration) {
    return Make<float>([&t] { return t.LocalPosition().z; }, [&t](float z) { t.SetLocalPosition(WithZ(t.LocalPosition(), z)); },
                       end, duration, &t);
}

Tween Tweens::Scale(Transform& t, Vector3 end, float duration) {
    return Make<Vector3>([&t] { return t.LocalScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, end, duration, &t);
}

Tween Tweens::Scale(Transform& t, float uniformEnd, float duration) {
    return Scale(t, Vector3(uniformEnd, uniformEnd, uniformEnd), duration);
}

Tween Tweens::ScaleX(Transform& t, float end, float duration) {
    return Make<float>([&t] { return t.LocalScale().x; }, [&t](float x) { t.SetLocalScale(WithX(t.LocalScale(), x)); }, end,
                       duration, &t);
}

Tween Tweens::ScaleY(Transform& t, float end, float duration) {
    return Make<float>([&t] { return t.LocalScale().y; }, [&t](float y) { t.SetLocalScale(WithY(t.LocalScale(), y)); }, end,
                       duration, &t);
}

Tween Tweens::Rotate(Transform& t, float endDegreesZ, float duration) {
    // The angle is a plain float and nothing here picks the shorter way round: from 350 to 10 is a
    // change of -340.
    return Make<float>([&t] { return t.RotationZ(); }, [&t](float z) { t.SetRotationZ(z); }, endDegreesZ, duration, &t);
}

Tween Tweens::LocalRotate(Transform& t, float endDegreesZ, float duration) {
    return Make<float>([&t] { return t.LocalRotationZ(); }, [&t](float z) { t.SetLocalRotationZ(z); }, endDegreesZ, duration, &t);
}

// ---- by target ----------------------------------------------------------------------------------

int Tweens::KillTweensOf(const Object& target, bool complete) {
    // Copy first: killing with complete runs callbacks that may start new tweens.
    std::vector<Tween> found;
    for (TweenCore* core : TweenManager::Of(&target)) {
        // Nested tweens are skipped because Kill would only warn about them; they end with their
        // sequence.
        if (core->active && !core->IsNested()) {
            found.push_back(Tween(core->slot, core->generation));
        }
    }
    int n = 0;
    for (Tween& t : found) {
        if (!t.IsValid()) continue;
        if (TweenManager::Find(t._slot, t._generation) == nullptr) continue;
        t.Kill(complete);
        ++n;
    }
    return n;
}

int Tweens::CompleteTweensOf(const Object& target) {
    std::vector<Tween> found;
    for (TweenCore* core : TweenManager::Of(&target)) {
        if (core->active && !core->IsNested()) {
            found.push_back(Tween(core->slot, core->generation));
        }
    }
    // Tweens started by these callbacks aren't in the copy and stay untouched. The result counts
    // the tweens found, including endless ones, which Complete leaves running.
    for (Tween& t : found) t.Complete();
    return static_cast<int>(found.size());
}

bool Tweens::IsTweening(const Object& target) {
    for (TweenCore* core : TweenManager::Of(&target)) {
        // Paused and completed tweens don't count, but one still waiting out its delay does.
        if (core->active && !core->IsNested() && core->playing && !core->complete) {
            return true;
        }
    }
    return false;
}

// ---- all ----------------------------------------------------------------------------------------

void Tweens::KillAll(bool complete) {
    std::vector<Tween> all;
    for (TweenCore* core : TweenManager::TopLevel()) {
        if (core->active && !core->IsNested()) all.push_back(Tween(core->slot, core->generation));
    }
    for (Tween& t : all) t.Kill(complete);
}

int Tweens::ActiveCount() { return TweenManager::ActiveCount(); }

// Once a tween has been added, the frame loop steps the manager as well, so a call from here moves
// the tweens a further time.
void Tweens::Step(float scaledDelta, float unscaledDelta) { TweenManager::Step(scaledDelta, unscaledDelta); }

// Unlike KillAll, this kills with silent set, so OnKill doesn't run.
void Tweens::Clear() { TweenManager::Clear(); }

}  // namespace engine
