#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"

namespace engine {

class AudioSource;
class Object;
class Transform;

// One value of a grouped tween (Tweens::Together).
struct TweenChannel {
    std::function<float()> getter;
    std::function<void(float)> setter;
    float endValue = 0.0f;
};

namespace ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
}  // namespace ui

// Starts tweens. Every helper that animates an object's property ties the tween to that object
// (its Transform, graphic or group): the tween dies when the object is destroyed, and
// KillTweensOf(that object) finds it. Durations are seconds; a duration of 0 jumps to the end in
// the next tween phase. Main thread only.
class Tweens {
public:
    // ---- generic ----------------------------------------------------------------------------------
    // Animates whatever `getter` reads and `setter` writes from its value at start to `endValue`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
    static Tween To(std::function<ui::Color()> getter, std::function<void(ui::Color)> setter, ui::Color endValue, float duration);
    // A number that is not stored anywhere: `onValue` gets each step's value.
    static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
    // Runs `callback` after `delay` seconds (game time unless ignoreTimeScale).
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);
    static Sequence CreateSequence();
    // Moves several values together, one clock and one ease, each from its value at the start to
    // its own end: the values one tween per value would give, for one tween. It has no target
    // (KillTweensOf finds it under none of the values' objects); each object in `links` ends it
    // when destroyed, as a value's own target would.
    static Tween Together(std::vector<TweenChannel> channels, float duration, const std::vector<Object*>& links);
    // The value Fade animates, as a channel of Together.
    static TweenChannel FadeChannel(ui::Graphic& graphic, float endAlpha);
    static TweenChannel FadeChannel(ui::SpriteRenderer& renderer, float endAlpha);

    // ---- transforms (world position and rotation go through the parent chain) ------------------------
    static Tween Move(Transform& transform, Vector3 end, float duration);
    static Tween MoveX(Transform& transform, float end, float duration);
    static Tween MoveY(Transform& transform, float end, float duration);
    static Tween MoveZ(Transform& transform, float end, float duration);
    static Tween LocalMove(Transform& transform, Vector3 end, float duration);
    static Tween LocalMoveX(Transform& transform, float end, float duration);
    static Tween LocalMoveY(Transform& transform, float end, float duration);
    static Tween LocalMoveZ(Transform& transform, float end, float duration);
    static Tween Scale(Transform& transform, Vector3 end, float duration);  // local scale
    static Tween Scale(Transform& transform, float uniformEnd, float duration);
    static Tween ScaleX(Transform& transform, float end, float duration);
    static Tween ScaleY(Transform& transform, float end, float duration);
    static Tween Rotate(Transform& transform, float endDegreesZ, float duration);  // world z rotation
    static Tween LocalRotate(Transform& transform, float endDegreesZ, float duration);

    // ---- UI ---------------------------------------------------------------------------------------
    static Tween AnchorPos(ui::RectTransform& rect, Vector2 end, float duration);
    static Tween AnchorPosX(ui::RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(ui::RectTransform& rect, float end, float duration);
    static Tween SizeDelta(ui::RectTransform& rect, Vector2 end, float duration);
    static Tween ColorTo(ui::Graphic& graphic, ui::Color end, float duration);  // images and texts
    static Tween Fade(ui::Graphic& graphic, float endAlpha, float duration);
    static Tween ColorTo(ui::SpriteRenderer& sprite, ui::Color end, float duration);
    static Tween Fade(ui::SpriteRenderer& sprite, float endAlpha, float duration);
    static Tween Fade(ui::CanvasGroup& group, float endAlpha, float duration);
    static Tween FillAmount(ui::Image& image, float end, float duration);

    // ---- audio ------------------------------------------------------------------------------------
    static Tween Fade(AudioSource& source, float endVolume, float duration);  // the source's volume

    // ---- text characters (index = the text's laid-out character; the text is the target) --------
    // Scales one character about its centre from its current per-character scale.
    static Tween CharacterScale(ui::Text& text, int index, float end, float duration);
    static Tween CharacterFade(ui::Text& text, int index, float fromAlpha, float toAlpha, float duration);
    static Tween CharacterOffset(ui::Text& text, int index, Vector2 from, Vector2 to, float duration);

    // ---- by target --------------------------------------------------------------------------------
    // Kills (or completes and kills) every top-level tween tied to `target`; returns how many.
    static int KillTweensOf(const Object& target, bool complete = false);
    static int CompleteTweensOf(const Object& target);
    static bool IsTweening(const Object& target);  // an active, unpaused tween is tied to it

    // ---- all --------------------------------------------------------------------------------------
    static void KillAll(bool complete = false);
    static int ActiveCount();  // top-level tweens and sequences
    // Advances every tween: the frame loop calls this in its tween phase with Time's deltas.
    static void Step(float scaledDelta, float unscaledDelta);
    // Forgets every tween without running callbacks (tests, shutdown).
    static void Clear();
};

}  // namespace engine
