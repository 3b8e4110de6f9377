#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Sequence;

// Owns every tween's state and steps the top-level ones in creation order. Handles find their
// state by slot and generation, so a freed tween reads as gone. Killed tweens are freed between
// steps, never while callbacks run. Main thread only.
class TweenManager {
public:
    // Takes ownership, gives the tween a slot and queues it to play from the next step.
    static Tween Add(std::unique_ptr<TweenCore> core);
    static Sequence AddSequence();
    static TweenCore* Find(uint32_t slot, uint32_t generation);

    // A top-level tween joins a sequence: it leaves the top-level list.
    static void Adopt(TweenCore& child, TweenCore& sequence);

    static void Step(float scaledDelta, float unscaledDelta);
    // How many steps have begun: a tween added while this stays the same is first stepped by
    // the same step as every other tween added meanwhile.
    static uint64_t StepsBegun();
    static void Clear();
    static int ActiveCount();
    static const std::vector<TweenCore*>& TopLevel();
    // The tweens whose targetKey is `target`, in creation order: nested, killed and finished ones
    // too until they are freed (callers filter as they would the top-level list). Empty for none.
    static const std::vector<TweenCore*>& Of(const Object* target);
    // Gives a tween another targetKey (null: none), keeping Of() up to date.
    static void Retarget(TweenCore& core, const Object* target);

    // Callbacks run inside a "busy" scope; freeing waits until the outermost one ends.
    struct BusyScope {
        BusyScope();
        ~BusyScope();
    };
    // While one lives, each tween added sits out the next step that begins and moves from the
    // one after as if added then: what a frame builds shows from the next frame on, and the frame
    // that builds it does not also draw its first step.
    struct HoldNewTweens {
        HoldNewTweens();
        ~HoldNewTweens();
        HoldNewTweens(const HoldNewTweens&) = delete;
        HoldNewTweens& operator=(const HoldNewTweens&) = delete;
    };

private:
    static void EnsureRegistered();
    static void Compact();
    static void Free(TweenCore& core);
    static void Index(TweenCore& core);
    static void Unindex(TweenCore& core);
};

}  // namespace engine
