// The UI and audio helpers of Tweens: thin getter/setter tweens over the public setters.
#include "engine/audio/AudioSource.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Common path of the helpers below: wraps the two closures in a PropertyTween, ties it to the
// target and hands ownership to TweenManager. Callers name T explicitly, since it cannot be
// deduced from a lambda passed as a std::function.
template <typename T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, Object& target) {
    auto core = std::make_unique<PropertyTween<T>>(std::move(getter), std::move(setter), end);
    // A negative duration becomes 0, so -1 jumps to the end in the next tween phase just as 0
    // does.
    core->duration = std::max(0.0f, duration);
    // The closures hold plain references to the object, so the tween must end with it; without
    // this tie a later step would call into a destroyed object.
    core->target.Reset(&target);
    core->targetKey = &target;
    return TweenManager::Add(std::move(core));
}

}  // namespace

Tween Tweens::AnchorPos(ui::RectTransform& r, Vector2 end, float duration) {
    return Make<Vector2>([&r] { return r.AnchoredPosition(); }, [&r](Vector2 v) { r.SetAnchoredPosition(v); }, end, duration, r);
}

Tween Tweens::AnchorPosX(ui::RectTransform& r, float end, float duration) {
    return Make<float>([&r] { return r.AnchoredPosition().x; }, [&r](float x) { r.SetAnchoredPositionX(x); }, end, duration, r);
}

Tween Tweens::AnchorPosY(ui::RectTransform& r, float end, float duration) {
    return Make<float>([&r] { return r.AnchoredPosition().y; }, [&r](float y) { r.SetAnchoredPositionY(y); }, end, duration, r);
}

Tween Tweens::SizeDelta(ui::RectTransform& r, Vector2 end, float duration) {
    return Make<Vector2>([&r] { return r.SizeDelta(); }, [&r](Vector2 v) { r.SetSizeDelta(v); }, end, duration, r);
}

Tween Tweens::ColorTo(ui::Graphic& g, ui::Color end, float duration) {
    return Make<ui::Color>([&g] { return g.GetColor(); }, [&g](ui::Color c) { g.SetColor(c); }, end, duration, g);
}

Tween Tweens::Fade(ui::Graphic& g, float endAlpha, float duration) {
    return Make<float>([&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, endAlpha, duration, g);
}

// Starts no tween and ties nothing: the channel only borrows the graphic. The caller must list the
// graphic in Together's links so that the tween ends before these references dangle.
TweenChannel Tweens::FadeChannel(ui::Graphic& g, float endAlpha) {
    return {[&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, endAlpha};
}

TweenChannel Tweens::FadeChannel(ui::SpriteRenderer& s, float endAlpha) {
    return {[&s] { return s.GetColor().a; }, [&s](float a) { s.SetAlpha(a); }, endAlpha};
}

Tween Tweens::ColorTo(ui::SpriteRenderer& s, ui::Color end, float duration) {
    return Make<ui::Color>([&s] { return s.GetColor(); }, [&s](ui::Color c) { s.SetColor(c); }, end, duration, s);
}

// Alpha is read out of the sprite's colour, the same value ColorTo animates, so running both on
// one sprite makes them compete for it.
Tween Tweens::Fade(ui::SpriteRenderer& s, float endAlpha, float duration) {
    return Make<float>([&s] { return s.GetColor().a; }, [&s](float a) { s.SetAlpha(a); }, endAlpha, duration, s);
}

Tween Tweens::Fade(ui::CanvasGroup& group, float endAlpha, float duration) {
    return Make<float>([&group] { return group.Alpha(); }, [&group](float a) { group.SetAlpha(a); }, endAlpha, duration, group);
}

Tween Tweens::FillAmount(ui::Image& image, float end, float duration) {
    return Make<float>([&image] { return image.FillAmount(); }, [&image](float v) { image.SetFillAmount(v); }, end, duration,
                       image);
}

Tween Tweens::Fade(AudioSource& source, float endVolume, float duration) {
    return Make<float>([&source] { return source.Volume(); }, [&source](float v) { source.SetVolume(v); }, endVolume, duration,
                       source);
}

// The index is copied into both closures and passed to the text at each step; nothing here follows
// a character whose position changes.
Tween Tweens::CharacterScale(ui::Text& text, int index, float end, float duration) {
    return Make<float>([&text, index] { return text.CharacterScale(index); },
                       [&text, index](float s) { text.SetCharacterScale(index, s); }, end, duration, text);
}

// The getter returns the given start, not the text's state: a fade from 0 to 1 starts at 0 even on
// a fully visible character.
Tween Tweens::CharacterFade(ui::Text& text, int index, float fromAlpha, float toAlpha, float duration) {
    return Make<float>([fromAlpha] { return fromAlpha; }, [&text, index](float a) { text.SetCharacterAlpha(index, a); }, toAlpha,
                       duration, text);
}

// As in CharacterFade, the start is the caller's: from (0, 20) to (0, 0) begins at 20 whatever
// offset the character already has.
Tween Tweens::CharacterOffset(ui::Text& text, int index, Vector2 from, Vector2 to, float duration) {
    return Make<Vector2>([from] { return from; }, [&text, index](Vector2 o) { text.SetCharacterOffset(index, o); }, to, duration,
                         text);
}

}  // namespace engine
