#pragma once
#include <functional>
#include <string>
#include <vector>

#include "GameplayScope/Board/Data/WordLetterColor.h"
#include "GameplayScope/Board/Data/WordLetterState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"

class VorelText;
class WordPreview;
namespace engine::ui {
class SpriteRenderer;
}

// Draws the word preview bubble: the swiped letters on a rounded plate (stroke, base, bevel and
// drop shadow sized to the text) and the verdict of a finished selection: a found word swells
// and fades while its letters start to fly, an already-found word turns to the found colours
// and shakes, an invalid one to the fail colours. Times are game-clock seconds.
class WordPreviewVisualController final : public engine::Component {
public:
    static constexpr const char* HIDDEN_LETTER_ALPHA_TAG = "<alpha=#00>";
    static constexpr const char* VISIBLE_LETTER_ALPHA_TAG = "<alpha=#FF>";
    static constexpr float RESULT_COLOR_BLEND_DURATION = 0.12f;
    static constexpr engine::Ease RESULT_COLOR_BLEND_EASE = engine::Ease::OutSine;
    static constexpr float CORRECT_SCALE_UP_END_VALUE = 1.3f;
    static constexpr float CORRECT_SCALE_UP_DURATION = 0.2f;
    static constexpr engine::Ease CORRECT_SCALE_UP_EASE = engine::Ease::OutCubic;
    static constexpr float CORRECT_SCALE_DOWN_DURATION = 0.2f;
    static constexpr engine::Ease CORRECT_SCALE_DOWN_EASE = engine::Ease::InSine;
    static constexpr float EXTRA_WORD_SCALE_UP_END_VALUE = 1.3f;
    static constexpr float EXTRA_WORD_SCALE_UP_DURATION = 0.2f;
    static constexpr engine::Ease EXTRA_WORD_SCALE_UP_EASE = engine::Ease::OutCubic;
    static constexpr float EXTRA_WORD_SCALE_DOWN_DURATION = 0.2f;
    static constexpr engine::Ease EXTRA_WORD_SCALE_DOWN_EASE = engine::Ease::InSine;
    static constexpr float LETTER_COLLECT_SPAWN_DELAY = 0.15f;
    static constexpr float LETTER_COLLECT_DELAY_BETWEEN_LETTERS = 0.035f;
    static constexpr int FADE_OUT_START_LETTER_OFFSET_FROM_END = 3;
    static constexpr float FADE_OUT_DELAY = 0.2f;
    static constexpr float FADE_OUT_DURATION = 0.2f;
    static constexpr engine::Ease FADE_OUT_EASE = engine::Ease::InSine;
    static constexpr float EXTRA_WORD_FADE_OUT_DELAY = 0.0f;
    static constexpr float EXTRA_WORD_FADE_OUT_DURATION = 0.15f;
    static constexpr engine::Ease EXTRA_WORD_FADE_OUT_EASE = engine::Ease::InSine;
    static constexpr float SHAKE_DURATION = 0.3f;
    static constexpr float SHAKE_OFFSET = 0.05f;
    static constexpr int SHAKE_STEP_COUNT = 3;
    static constexpr engine::Ease SHAKE_EASE = engine::Ease::OutSine;
    static constexpr float HIDE_AFTER_SHAKE_DELAY = 0.45f;

    static constexpr float LETTER_FONT_SIZE = 0.6f;  // world units
    static constexpr float SPRITES_WIDTH_OFFSET = 0.5f;
    static constexpr float STROKE_HEIGHT = 0.8f;
    static constexpr const char* STROKE_SPRITE = "Board/WordPreviewStroke";
    static constexpr const char* BASE_SPRITE = "Board/WordPreviewBase";
    static constexpr const char* BEVEL_SPRITE = "Board/WordPreviewBevel";
    static constexpr const char* DROP_SHADOW_SPRITE = "Board/WordPreviewDropShadow";
    static constexpr const char* SORTING_LAYER = "Board";

    // The label and the four sliced sprites as children of this object.
    void Build();
    void Initialize(WordPreview& wordPreview);

    void Show(const std::u16string& text);
    // Stops the result, puts the bubble at rest and hides the drawing; the text stays stored.
    void HideInstant();
    // Plays the verdict and hides at its end; onLetterCollectSpawn (Correct only) runs once when
    // the letters are to fly, at the latest when the result is cut short.
    void PlayResult(WordLetterState state, std::function<void()> onLetterCollectSpawn, bool isExtraWord);
    bool IsResultPlaying() const { return _resultSequence.IsActive(); }

    bool HasText() const { return _hasText; }
    const std::u16string& CurrentText() const { return _currentText; }
    void ToggleLetterVisibility(int letterIndex, bool isVisible);
    void SetAllLettersVisibility(bool isVisible);
    bool IsLetterVisible(int letterIndex) const;

    engine::Vector3 GetLetterWorldPosition(int letterIndex) const;
    float GetLetterWorldFontSize() const;
    float GetLetterFontSize() const;
    float GetVisualLossyScale() const;
    float GetContentHeight() const;
    VorelText* Label() const { return _previewText; }
    engine::ui::SpriteRenderer* BaseSprite() const { return _baseSpriteRenderer; }

private:
    void StopResult();
    void RebuildLabel();
    void PaintColors(const WordLetterColor& colors);
    void RestoreAlphas();
    void SetAlpha(float alpha);
    void SizeSprites(float width);
    void FinishResult();
    WordLetterColor SelectionColors() const;
    WordLetterColor ResultColors(WordLetterState state) const;

    VorelText* _previewText = nullptr;  // children of this object
    engine::ui::SpriteRenderer* _strokeSpriteRenderer = nullptr;
    engine::ui::SpriteRenderer* _baseSpriteRenderer = nullptr;
    engine::ui::SpriteRenderer* _bevelSpriteRenderer = nullptr;
    engine::ui::SpriteRenderer* _dropShadowSpriteRenderer = nullptr;
    float _spritesWidthOffset = SPRITES_WIDTH_OFFSET;

    WordPreview* _wordPreview = nullptr;
    engine::Sequence _resultSequence;
    std::function<void()> _pendingLetterCollectSpawn;
    engine::Vector3 _defaultLocalPosition;
    std::u16string _currentText;
    bool _hasText = false;
    std::vector<bool> _letterVisibilities;  // only grows
    std::string _previewTextStringBuilder;
    float _dropShadowAlpha = 0.3f;
};
