#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/UI/VorelWarpText.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

// A label that drives one or more text components as one: a main text (element 0) and copies
// behind it (outline, shadow) always show the same string, size and alignment. Operations that
// say "all" apply to every element in order; an index outside the elements does nothing.
// Main thread only.
class VorelText final : public engine::Component {
public:
    // ---- set up (what a view template fixes) -----------------------------------------------------
    void AddText(engine::ui::Text& text) { _texts.emplace_back(&text); }
    void SetWarpText(VorelWarpText* warpText) { _vorelWarpText.Reset(warpText); }
    int TextCount() const { return static_cast<int>(_texts.size()); }
    engine::ui::Text* GetTextAt(int index) const;

    // ---- content and style -----------------------------------------------------------------------
    void SetText(const std::string& text);                // all
    void SetText(int index, const std::string& text);     // one element
    const std::string& GetText() const { return _text; }  // what the main element shows
    engine::ui::Text* GetMainText() const;
    void SetFontSize(float fontSize);
    void ToggleAutoSize(bool isAutoSizeActive);
    void SetFontAutoSize(float fontSizeMin, float fontSizeMax);  // auto-size on, with these bounds
    void SetAlignment(engine::ui::TextAlignment alignment);

    // ---- colour ------------------------------------------------------------------------------------
    // Both first jump a running colour animation to its end.
    void SetColor(int childIndex, engine::ui::Color color);
    void SetColorAnimated(int childIndex, engine::ui::Color color, float duration);  // OutQuad
    void SetAllColorAlpha(float alpha);
    void MultiplyAlpha(float multiplier);
    // White text with a vertical gradient from topColor to bottomColor.
    void SetGradientColor(int childIndex, engine::ui::Color topColor, engine::ui::Color bottomColor);

    // ---- animations --------------------------------------------------------------------------------
    // Every element's alpha to `alpha` together (OutQuad); the caller owns the sequence.
    engine::Sequence DoFade(float alpha, float duration);
    // Counts from startValue to endValue; each step every element shows prefix + value + postfix.
    engine::Tween DoTextInteger(int startValue, int endValue, float duration, const std::string& prefix = {},
                                const std::string& postfix = {});
    engine::Tween DoTextInteger(int startValue, int endValue, float duration, const engine::AnimationCurve& ease,
                                const std::string& prefix = {}, const std::string& postfix = {});
    // Each visible character starts at startScale and scales to endScale over duration, the
    // character at index i starting at i x delayBetweenCharacters (spaces keep their slot).
    // Nothing happens while the label is inactive.
    void PlayLetterByLetterAnimation(float startScale, float endScale, float duration, float delayBetweenCharacters,
                                     const engine::AnimationCurve& ease);
    // Stops the letter and colour animations where they stand.
    void KillOngoingAnimations();
    void SetTextWarp();

    bool IsColorAnimating() const { return _setColorSequence.IsActive(); }
    bool IsLetterAnimating() const { return _letterAnimationSequence.IsActive(); }

    void OnDisable() override;

private:
    engine::WeakRef<VorelWarpText> _vorelWarpText;
    std::vector<engine::WeakRef<engine::ui::Text>> _texts;
    engine::Sequence _letterAnimationSequence;
    engine::Sequence _setColorSequence;
    std::string _text;
};
