#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks that plays as one tween (Tweens::CreateSequence). Tweens
// put into a sequence belong to it: the sequence plays, loops, completes and kills them. Build it
// in the frame you make it; once it has started it refuses changes (with a logged warning).
//
//   Append(t)          t starts when everything so far has ended
//   Join(t)            t starts with the last tween added (by Append, Join or Insert)
//   Insert(time, t)    t starts at `time` seconds
//   AppendInterval(s)  s seconds of nothing at the end
//   AppendCallback(f)  f runs when the timeline reaches the current end
//   InsertCallback(time, f)
// A nested tween's delay shifts it on the timeline; its loops play inside (endless loops are
// played once, with a warning).
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atTime, Tween tween);
    Sequence& Prepend(Tween tween);  // shifts everything so far by the tween's length
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    friend class TweenManager;
    Sequence(uint32_t slot, uint32_t generation) : Tween(slot, generation) {}
};

}  // namespace engine
