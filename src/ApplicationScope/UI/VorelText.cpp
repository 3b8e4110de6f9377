/*
 * Keeps a list of weakly held text components in step: methods that address all of them walk the
 * list in order and skip elements that no longer exist. Letter and colour animations are stored as
 * members so that later calls can stop them. DoFade and DoTextInteger hand their animation to the
 * caller instead, and KillOngoingAnimations does not reach those.
 */
#include "ApplicationScope/UI/VorelText.h"

#include <cmath>
#include <memory>

#include "ApplicationScope/UI/VorelWarpText.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

// Null has two causes, an index outside the list or an element that has been destroyed, so callers
// test the result even for an index below TextCount().
engine::ui::Text* VorelText::GetTextAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _texts.size()) return nullptr;
    return _texts[static_cast<size_t>(index)].Get();
}

engine::ui::Text* VorelText::GetMainText() const { return GetTextAt(0); }

void VorelText::SetText(const std::string& text) {
    // Stored even when there is no live element, so GetText() answers with the last string given.
    _text = text;
    for (const auto& ref : _texts) {
        if (engine::ui::Text* label = ref.Get()) label->SetText(text);
    }
}

void VorelText::SetText(int index, const std::string& text) {
    engine::ui::Text* label = GetTextAt(index);
    if (label == nullptr) return;
    label->SetText(text);
    // Only the main element feeds GetText(); giving a copy at index 1 its own string leaves the
    // stored text alone.
    if (index == 0) _text = text;
}

void VorelText::SetFontSize(float fontSize) {
    for (const auto& ref : _texts) {
        if (engine::ui::Text* label = ref.Get()) label->SetFontSize(fontSize);
    }
}

void VorelText::ToggleAutoSize(bool isAutoSizeActive) {
    for (const auto& ref : _texts) {
        if (engine::ui::Text* label = ref.Get()) label->SetAutoSize(isAutoSizeActive);
    }
}

void VorelText::SetFontAutoSize(float fontSizeMin, float fontSizeMax) {
    for (const auto& ref : _texts) {
        if (engine::ui::Text* label = ref.Get()) {
            // The bounds matter only with auto-sizing on, so it is switched on here and callers
            // need no ToggleAutoSize call first.
            label->SetAutoSize(true);
            label->SetFontSizeMin(fontSizeMin);
            label->SetFontSizeMax(fontSizeMax);
        }
    }
}

void VorelText::SetAlignment(engine::ui::TextAlignment alignment) {
    for (const auto& ref : _texts) {
        if (engine::ui::Text* label = ref.Get()) label->SetAlignment(alignment);
    }
}

void VorelText::SetColor(int childIndex, engine::ui::Color color) {
    // One sequence serves every element, so this also finishes a fade running on a different
    // index. It must come before the new colour is set, or the jump to the old end colour would
    // overwrite it.
    _setColorSequence.Kill(true);
    if (engine::ui::Text* label = GetTextAt(childIndex)) label->SetColor(color);
}

void VorelText::SetColorAnimated(int childIndex, engine::ui::Color color, float duration) {
    // The kill comes before the index check, so a call with a bad index still finishes the running
    // animation.
    _setColorSequence.Kill(true);
    engine::ui::Text* label = GetTextAt(childIndex);
    if (label == nullptr) return;
    _setColorSequence = engine::Tweens::CreateSequence();
    _setColorSequence.Append(engine::Tweens::ColorTo(*label, color, duration).SetEase(engine::Ease::OutQuad));
    _setColorSequence.SetLink(GetGameObject());
}

// Replaces alpha instead of scaling it: elements at 1.0 and 0.5 given 0.5 both end at 0.5. Use
// MultiplyAlpha to keep the ratio between a text and its shadow.
void VorelText::SetAllColorAlpha(float alpha) {
    for (int i = 0; i < TextCount(); ++i) {
        if (engine::ui::Text* label = GetTextAt(i)) SetColor(i, label->GetColor().WithAlpha(alpha));
    }
}

// Scales each element from its current alpha, so 1.0 and 0.5 times 0.5 become 0.5 and 0.25. Calls
// add up: a second one with 0.5 leaves 0.25 and 0.125.
void VorelText::MultiplyAlpha(float multiplier) {
    for (const auto& ref : _texts) {
        if (engine::ui::Text* label = ref.Get()) {
            const engine::ui::Color color = label->GetColor();
            label->SetColor(color.WithAlpha(color.a * multiplier));
        }
    }
}

void VorelText::SetGradientColor(int childIndex, engine::ui::Color topColor, engine::ui::Color bottomColor) {
    engine::ui::Text* label = GetTextAt(childIndex);
    if (label == nullptr) return;
    label->SetColor(engine::ui::Color::White());
    // No other method of this class turns the gradient off, so a later SetColor changes the base
    // colour with the gradient still on.
    label->SetVertexGradient(true, topColor, bottomColor);
}

engine::Sequence VorelText::DoFade(float alpha, float duration) {
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    bool first = true;
    for (const auto& ref : _texts) {
        engine::ui::Text* label = ref.Get();
        if (label == nullptr) continue;
        engine::Tween fade = engine::Tweens::Fade(*label, alpha, duration).SetEase(engine::Ease::OutQuad);
        // The first live element opens the step and the rest join it, so all fade at once. The
        // flag follows live elements and not the index, because element 0 may be gone.
        if (first)
            sequence.Append(fade);
        else
            sequence.Join(fade);
        first = false;
    }
    // With no live element this is an empty sequence.
    return sequence;
}

engine::Tween VorelText::DoTextInteger(int startValue, int endValue, float duration, const std::string& prefix,
                                       const std::string& postfix) {
    // The label may die before the count ends: reach the texts through weak references.
    auto texts = std::make_shared<std::vector<engine::WeakRef<engine::ui::Text>>>(_texts);
    // Starts one below startValue so that the start itself counts as a change: counting from 5 it
    // holds 4, and a value rounding to 5 is written. It is shared because the lambda is not
    // mutable and its copies must agree on the last number shown.
    auto shown = std::make_shared<long>(static_cast<long>(startValue) - 1);
    engine::Tween tween = engine::Tweens::Virtual(static_cast<float>(startValue), static_cast<float>(endValue), duration,
                                                  [texts, shown, prefix, postfix](float value) {
                                                      const long number = std::lround(value);
                                                      // Many steps round to the same number; skipping them
                                                      // avoids setting the same text on every element
                                                      // again. For example 5.1 and 5.4 both give 5, and
                                                      // 5.5 gives 6.
                                                      if (number == *shown) return;
                                                      *shown = number;
                                                      const std::string text = prefix + std::to_string(number) + postfix;
                                                      for (const auto& ref : *texts) {
                                                          if (engine::ui::Text* label = ref.Get()) label->SetText(text);
                                                      }
                                                  });
    tween.SetEase(engine::Ease::OutQuad).SetLink(GetGameObject());
    return tween;
}

engine::Tween VorelText::DoTextInteger(int startValue, int endValue, float duration, const engine::AnimationCurve& ease,
                                       const std::string& prefix, const std::string& postfix) {
    engine::Tween tween = DoTextInteger(startValue, endValue, duration, prefix, postfix);
    // Replaces the OutQuad ease that the call above has already set.
    tween.SetEase(ease);
    return tween;
}

void VorelText::PlayLetterByLetterAnimation(float startScale, float endScale, float duration, float delayBetweenCharacters,
                                            const engine::AnimationCurve& ease) {
    _letterAnimationSequence = engine::Tweens::CreateSequence();
    _letterAnimationSequence.SetLink(GetGameObject());
    for (const auto& ref : _texts) {
        engine::ui::Text* label = ref.Get();
        if (label == nullptr || !IsActiveAndEnabled()) continue;
        const engine::ui::TextInfo& info = label->GetTextInfo();
        for (int i = 0; i < info.CharacterCount(); ++i) {
            if (!info.characters[static_cast<size_t>(i)].isVisible) continue;
            // Applied at once and not when the letter's turn comes, so that later letters do not
            // stand at their old size while they wait.
            label->SetCharacterScale(i, startScale);
            engine::Tween grow = engine::Tweens::CharacterScale(*label, i, endScale, duration);
            grow.SetEase(ease);
            // Start times come from the character index, so each copy behind the main text grows
            // in step with it. With a delay of 0.05, "AB C" starts its letters at 0, 0.05 and
            // 0.15.
            _letterAnimationSequence.Insert(static_cast<float>(i) * delayBetweenCharacters, grow);
        }
    }
}

void VorelText::KillOngoingAnimations() {
    _letterAnimationSequence.Kill(false);
    _letterAnimationSequence = {};
    _setColorSequence.Kill(false);
    _setColorSequence = {};
}

void VorelText::SetTextWarp() {
    if (VorelWarpText* warp = _vorelWarpText.Get()) warp->SetTextWarp();
}

// Ends the letter animation only; a colour animation is left alone here, unlike in
// KillOngoingAnimations.
void VorelText::OnDisable() {
    _letterAnimationSequence.Kill(false);
    _letterAnimationSequence = {};
}
