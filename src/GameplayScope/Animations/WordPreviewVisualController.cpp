/*
 * Lays out the bubble's plates and label, then animates a verdict as one tween sequence that hides
 * the object when it completes. Build must come first, then Initialize, which links the
 * WordPreview whose grid manager supplies colours and sound. Show stores the text, from which the
 * label, the plate widths and the verdict's timing are derived. Show, HideInstant and PlayResult
 * call StopResult before they touch the transform or the colours, so a new state does not start
 * from a half-played one. A collect callback waits in _pendingLetterCollectSpawn until the
 * sequence or StopResult takes it, whichever comes first.
 */
#include "GameplayScope/Animations/WordPreviewVisualController.h"

#include <algorithm>
#include <cmath>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/VorelText.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Board/Data/WordLetterColors.h"
#include "GameplayScope/Managers/GridManager.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using engine::Tweens;
using engine::ui::Color;
using engine::ui::SpriteRenderer;

// Total height and width by which the base is smaller than the stroke, leaving a rim of 0.05 on
// each side.
constexpr float BASE_INSET = 0.1f;

void RegisterDefaultSprite(const char* name, Color fill) {
    // A picture already registered under this name wins over the plain rounded rectangle.
    if (engine::ui::SpriteRegistry::Has(name)) return;
    engine::ui::SpriteRegistry::Register(name, {100, 100},
                                         {engine::ui::SpriteShape::RoundedRect, fill, Color::Black(), 36.0f, 0.0f, 0.0f, {}});
}

SpriteRenderer& AddPlate(engine::GameObject& parent, const char* name, const char* sprite, float height, float y, int order) {
    auto& object = engine::GameObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition({0.0f, y, 0.0f});
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    // Sliced drawing lets SetSize stretch the plate to the word without distorting its rounded
    // corners.
    renderer.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    renderer.SetSize({1.0f, height});
    renderer.SetSortingLayerName(WordPreviewVisualController::SORTING_LAYER);
    renderer.SetSortingOrder(order);
    return renderer;
}

void SetRendererAlpha(SpriteRenderer* renderer, float alpha) {
    if (renderer != nullptr) renderer->SetAlpha(alpha);
}

}  // namespace

// ---- parts ----------------------------------------------------------------------------------------

void WordPreviewVisualController::Build() {
    // The plates are white so that the colours set later by PaintColors show unchanged.
    RegisterDefaultSprite(STROKE_SPRITE, Color::White());
    RegisterDefaultSprite(BASE_SPRITE, Color::White());
    RegisterDefaultSprite(BEVEL_SPRITE, Color::White());
    RegisterDefaultSprite(DROP_SHADOW_SPRITE, Color::Black());
    engine::GameObject& root = GetGameObject();
    // The last argument is the sorting order, which stacks the parts from back to front: shadow 4,
    // stroke 5, base 6, bevel 7 and the text at 8. The base is 0.8 - 0.1 = 0.7 high and the bevel
    // half of that, 0.35. Widths stay at 1 until Show sizes them.
    _dropShadowSpriteRenderer = &AddPlate(root, "DropShadow", DROP_SHADOW_SPRITE, STROKE_HEIGHT, -0.05f, 4);
    _dropShadowSpriteRenderer->SetColor(Color::Black().WithAlpha(_dropShadowAlpha));
    _strokeSpriteRenderer = &AddPlate(root, "Stroke", STROKE_SPRITE, STROKE_HEIGHT, 0.0f, 5);
    _baseSpriteRenderer = &AddPlate(root, "Base", BASE_SPRITE, STROKE_HEIGHT - BASE_INSET, 0.0f, 6);
    _bevelSpriteRenderer = &AddPlate(root, "Bevel", BEVEL_SPRITE, (STROKE_HEIGHT - BASE_INSET) * 0.5f, 0.1f, 7);

    auto& textObject = engine::GameObject::Create("Text", &root);
    auto& text = textObject.AddComponent<engine::ui::Text>();
    text.SetFontSize(LETTER_FONT_SIZE);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    // RebuildLabel hides letters with alpha tags, which would appear as plain text without this.
    text.SetRichTextEnabled(true);
    text.SetSortingLayerName(SORTING_LAYER);
    text.SetSortingOrder(8);
    _previewText = &textObject.AddComponent<VorelText>();
    _previewText->AddText(text);
}

void WordPreviewVisualController::Initialize(WordPreview& wordPreview) {
    _wordPreview = &wordPreview;
    _defaultLocalPosition = GetTransform().LocalPosition();
    // Takes the shadow's present alpha as its full strength, so this must run with the bubble at
    // rest. After a finished fade the renderer stands at 0 until RestoreAlphas has run, and that 0
    // would be kept as the new full strength.
    if (_dropShadowSpriteRenderer != nullptr) _dropShadowAlpha = _dropShadowSpriteRenderer->GetColor().a;
    _previewTextStringBuilder.reserve(64);
}

WordLetterColor WordPreviewVisualController::SelectionColors() const {
    const GridManager* grid = _wordPreview != nullptr ? _wordPreview->GetGridManager() : nullptr;
    return grid != nullptr ? grid->GetSelectionColor() : GridManager::DefaultWordLetterColors().GetSelectionColor(0);
}

WordLetterColor WordPreviewVisualController::ResultColors(WordLetterState state) const {
    const GridManager* grid = _wordPreview != nullptr ? _wordPreview->GetGridManager() : nullptr;
    const WordLetterColors colors = grid != nullptr ? grid->GetWordLetterColors() : GridManager::DefaultWordLetterColors();
    // Found has its own colours; any other state gets the fail colours. PlayResult does not come
    // here for Correct.
    return state == WordLetterState::Found ? colors.FoundColors : colors.FailColors;
}

// ---- showing ----------------------------------------------------------------------------------------

void WordPreviewVisualController::Show(const std::u16string& text) {
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
    // Must precede the next line: a verdict cut off in mid-shake has moved the object sideways,
    // and that offset would otherwise be stored as the resting place.
    StopResult();
    _defaultLocalPosition = GetTransform().LocalPosition();
    _currentText = text;
    _hasText = true;
    // The list grows but does not shrink, so after a 7-letter word a 4-letter one resets the first
    // 4 flags and leaves 3 stale ones. Those lie past the text, and a longer word resets them
    // before they are read.
    if (_letterVisibilities.size() < text.size()) _letterVisibilities.resize(text.size(), true);
    std::fill(_letterVisibilities.begin(), _letterVisibilities.begin() + static_cast<std::ptrdiff_t>(text.size()), true);
    RebuildLabel();

    float width = 0.0f;
    if (engine::ui::Text* label = _previewText != nullptr ? _previewText->GetMainText() : nullptr) {
        // The preferred width is read right after a mesh update so that it belongs to the new
        // text.
        label->ForceMeshUpdate();
        width = label->GetPreferredWidth() * label->GetTransform().LocalScale().x;
    }
    SizeSprites(std::max(0.0f, width + _spritesWidthOffset));
    PaintColors(SelectionColors());
    RestoreAlphas();
}

// The height of each plate is kept. With a label 1.5 wide, Show passes 1.5 + 0.5 = 2.0: stroke and
// shadow become 2.0, the base 1.9 and the bevel 1.8. The clamps keep an empty or very narrow label
// from giving a negative size.
void WordPreviewVisualController::SizeSprites(float width) {
    auto size = [](SpriteRenderer* renderer, float w) {
        if (renderer != nullptr) renderer->SetSize({w, renderer->Size().y});
    };
    size(_strokeSpriteRenderer, width);
    size(_bevelSpriteRenderer, std::max(0.0f, width - 2.0f * BASE_INSET));
    size(_dropShadowSpriteRenderer, width);
    size(_baseSpriteRenderer, std::max(0.0f, width - BASE_INSET));
}

void WordPreviewVisualController::PaintColors(const WordLetterColor& colors) {
    if (_strokeSpriteRenderer != nullptr) _strokeSpriteRenderer->SetColor(colors.StrokeColor.WithAlpha(1.0f));
    if (_baseSpriteRenderer != nullptr) _baseSpriteRenderer->SetColor(colors.BaseColor.WithAlpha(1.0f));
    if (_bevelSpriteRenderer != nullptr) _bevelSpriteRenderer->SetColor(colors.BevelColor.WithAlpha(1.0f));
    if (_previewText != nullptr) _previewText->SetColor(0, colors.TextColor.WithAlpha(1.0f));
}

void WordPreviewVisualController::RestoreAlphas() {
    SetAlpha(1.0f);
    SetRendererAlpha(_dropShadowSpriteRenderer, _dropShadowAlpha);
}

void WordPreviewVisualController::SetAlpha(float alpha) {
    SetRendererAlpha(_strokeSpriteRenderer, alpha);
    SetRendererAlpha(_baseSpriteRenderer, alpha);
    SetRendererAlpha(_bevelSpriteRenderer, alpha);
    // The shadow is scaled from its own full strength, so at alpha 0.5 a shadow of 0.3 is drawn at
    // 0.15.
    SetRendererAlpha(_dropShadowSpriteRenderer, alpha == 0.0f ? 0.0f : _dropShadowAlpha * alpha);
    if (engine::ui::Text* label = _previewText != nullptr ? _previewText->GetMainText() : nullptr) label->SetAlpha(alpha);
}

void WordPreviewVisualController::HideInstant() {
    // Runs first so that a waiting letter spawn fires while the bubble is still up. The scale and
    // alphas are then reset even if nothing was running, because a finished verdict leaves the
    // parts faded out.
    StopResult();
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    RestoreAlphas();
    if (GetGameObject().ActiveSelf()) GetGameObject().SetActive(false);
}

// ---- letters ------------------------------------------------------------------------------------------

void WordPreviewVisualController::ToggleLetterVisibility(int letterIndex, bool isVisible) {
    // The bound is the flag list, which may be longer than the present text; setting a flag past
    // the text has no visible effect.
    if (!_hasText || letterIndex < 0 || letterIndex >= static_cast<int>(_letterVisibilities.size())) return;
    _letterVisibilities[static_cast<size_t>(letterIndex)] = isVisible;
    RebuildLabel();
}

void WordPreviewVisualController::SetAllLettersVisibility(bool isVisible) {
    std::fill(_letterVisibilities.begin(), _letterVisibilities.end(), isVisible);
    RebuildLabel();
}

bool WordPreviewVisualController::IsLetterVisible(int letterIndex) const {
    return letterIndex >= 0 && letterIndex < static_cast<int>(_letterVisibilities.size()) &&
           _letterVisibilities[static_cast<size_t>(letterIndex)];
}

// Hidden letters keep their place: they are written transparent, not left out.
void WordPreviewVisualController::RebuildLabel() {
    if (_previewText == nullptr) return;
    _previewTextStringBuilder.clear();
    for (size_t i = 0; i < _currentText.size(); ++i) {
        // One UTF-16 unit is one letter here, so an index into the flags is also an index into the
        // text.
        const std::string letter = engine::text::Utf16ToUtf8(std::u16string(1, _currentText[i]));
        const bool visible = i >= _letterVisibilities.size() || _letterVisibilities[i];
        if (visible) {
            _previewTextStringBuilder += letter;
        } else {
            // The second tag restores full alpha after the hidden letter; without it the letters
            // that follow would be hidden too.
            _previewTextStringBuilder += HIDDEN_LETTER_ALPHA_TAG;
            _previewTextStringBuilder += letter;
            _previewTextStringBuilder += VISIBLE_LETTER_ALPHA_TAG;
        }
    }
    _previewText->SetText(_previewTextStringBuilder);
    if (engine::ui::Text* label = _previewText->GetMainText()) label->ForceMeshUpdate();
}

engine::Vector3 WordPreviewVisualController::GetLetterWorldPosition(int letterIndex) const {
    const engine::ui::Text* label = _previewText != nullptr ? _previewText->GetMainText() : nullptr;
    if (label == nullptr) return GetTransform().Position();
    // Brings the character positions up to date before one is read.
    label->ForceMeshUpdate();
    return label->GetCharacterWorldCenter(letterIndex);
}

float WordPreviewVisualController::GetLetterFontSize() const {
    const engine::ui::Text* label = _previewText != nullptr ? _previewText->GetMainText() : nullptr;
    return label != nullptr ? label->FontSize() : LETTER_FONT_SIZE;
}

float WordPreviewVisualController::GetLetterWorldFontSize() const {
    const engine::ui::Text* label = _previewText != nullptr ? _previewText->GetMainText() : nullptr;
    // Includes the current swell: a 0.6 font under a scale of 1.3 gives 0.78, so the value changes
    // while a verdict plays.
    return label != nullptr ? label->FontSize() * label->GetTransform().LossyScale().x : LETTER_FONT_SIZE;
}

float WordPreviewVisualController::GetVisualLossyScale() const { return GetTransform().LossyScale().x; }

float WordPreviewVisualController::GetContentHeight() const {
    if (_strokeSpriteRenderer == nullptr) return STROKE_HEIGHT;
    // Stroke height times its own local scale; the swell sits on the parent transform and is not
    // counted.
    return _strokeSpriteRenderer->Size().y * _strokeSpriteRenderer->GetTransform().LocalScale().y;
}

// ---- results ----------------------------------------------------------------------------------------

void WordPreviewVisualController::StopResult() {
    // The letters of a collected word always fly, however the verdict ends.
    if (_pendingLetterCollectSpawn) {
        // Moved out and cleared before the call, so a callback that leads back into StopResult
        // finds nothing to run again. The explicit null is needed because a moved-from
        // std::function is not guaranteed to be empty.
        auto spawn = std::move(_pendingLetterCollectSpawn);
        _pendingLetterCollectSpawn = nullptr;
        spawn();
    }
    // Read before Kill, which ends the sequence. If nothing was running the transform is left
    // alone, as it may have been placed anew since _defaultLocalPosition was stored.
    const bool wasRunning = _resultSequence.IsActive();
    _resultSequence.Kill();
    if (wasRunning) {
        GetTransform().SetLocalPosition(_defaultLocalPosition);
        GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        RestoreAlphas();
    }
}

void WordPreviewVisualController::PlayResult(WordLetterState state, std::function<void()> onLetterCollectSpawn,
                                             bool isExtraWord) {
    // Ends an earlier verdict, firing its waiting spawn, before the resting position is read and
    // the new callback is stored.
    StopResult();
    _defaultLocalPosition = GetTransform().LocalPosition();
    RestoreAlphas();
    engine::Transform& transform = GetTransform();
    const int letterCount = static_cast<int>(_currentText.size());
    _resultSequence = Tweens::CreateSequence();

    if (state == WordLetterState::Correct) {
        // Swell up, then back to 1 from the moment the first tween ends, 0.4 seconds in total with
        // the present constants.
        const float upEnd = isExtraWord ? EXTRA_WORD_SCALE_UP_END_VALUE : CORRECT_SCALE_UP_END_VALUE;
        const float upDuration = isExtraWord ? EXTRA_WORD_SCALE_UP_DURATION : CORRECT_SCALE_UP_DURATION;
        const float downDuration = isExtraWord ? EXTRA_WORD_SCALE_DOWN_DURATION : CORRECT_SCALE_DOWN_DURATION;
        _resultSequence.Insert(
            0.0f,
            Tweens::Scale(transform, upEnd, upDuration).SetEase(isExtraWord ? EXTRA_WORD_SCALE_UP_EASE : CORRECT_SCALE_UP_EASE));
        _resultSequence.Insert(upDuration, Tweens::Scale(transform, 1.0f, downDuration)
                                               .SetEase(isExtraWord ? EXTRA_WORD_SCALE_DOWN_EASE : CORRECT_SCALE_DOWN_EASE));
        // Picks when the bubble fades. A plain collected word without a callback waits 0.2
        // seconds. With one, the wait follows the letter flights: 5 letters give 0.15 + 2 * 0.035
        // = 0.22, and 3 or fewer give 0.15. An extra word fades at once and is gone by 0.15,
        // though the sequence runs on until the scaling ends at 0.4.
        float fadeDelay = FADE_OUT_DELAY;
        float fadeDuration = FADE_OUT_DURATION;
        if (isExtraWord) {
            fadeDelay = EXTRA_WORD_FADE_OUT_DELAY;
            fadeDuration = EXTRA_WORD_FADE_OUT_DURATION;
        } else if (onLetterCollectSpawn) {
            // The last three letters still show when their flights start.
            fadeDelay = LETTER_COLLECT_SPAWN_DELAY +
                        static_cast<float>(std::max(0, letterCount - FADE_OUT_START_LETTER_OFFSET_FROM_END)) *
                            LETTER_COLLECT_DELAY_BETWEEN_LETTERS;
        }
        if (onLetterCollectSpawn) {
            _pendingLetterCollectSpawn = std::move(onLetterCollectSpawn);
            // Takes the callback out of the field, so a later StopResult does not run it a second
            // time.
            _resultSequence.InsertCallback(LETTER_COLLECT_SPAWN_DELAY, [this] {
                auto spawn = std::move(_pendingLetterCollectSpawn);
                _pendingLetterCollectSpawn = nullptr;
                if (spawn) spawn();
            });
        }
        const engine::Ease ease = isExtraWord ? EXTRA_WORD_FADE_OUT_EASE : FADE_OUT_EASE;
        for (SpriteRenderer* renderer :
             {_strokeSpriteRenderer, _baseSpriteRenderer, _bevelSpriteRenderer, _dropShadowSpriteRenderer}) {
            if (renderer != nullptr) _resultSequence.Insert(fadeDelay, Tweens::Fade(*renderer, 0.0f, fadeDuration).SetEase(ease));
        }
        if (engine::ui::Text* label = _previewText != nullptr ? _previewText->GetMainText() : nullptr) {
            _resultSequence.Insert(fadeDelay, Tweens::Fade(*label, 0.0f, fadeDuration).SetEase(ease));
        }
    } else if (letterCount <= 1) {
        // One letter: no colours, no shake; the bubble simply goes.
        _resultSequence.Kill();
        // The sequence made above is still empty and is not needed. Finishing here skips the
        // completion hook below, so FinishResult is called directly.
        transform.SetLocalScale({1.0f, 1.0f, 1.0f});
        SetAlpha(0.0f);
        FinishResult();
        return;
    } else {
        const WordLetterColor colors = ResultColors(state);
        auto blend = [&](SpriteRenderer* renderer, Color color) {
            if (renderer != nullptr) {
                _resultSequence.Insert(0.0f, Tweens::ColorTo(*renderer, color.WithAlpha(1.0f), RESULT_COLOR_BLEND_DURATION)
                                                 .SetEase(RESULT_COLOR_BLEND_EASE));
            }
        };
        blend(_strokeSpriteRenderer, colors.StrokeColor);
        blend(_baseSpriteRenderer, colors.BaseColor);
        blend(_bevelSpriteRenderer, colors.BevelColor);
        if (engine::ui::Text* label = _previewText != nullptr ? _previewText->GetMainText() : nullptr) {
            _resultSequence.Insert(0.0f, Tweens::ColorTo(*label, colors.TextColor.WithAlpha(1.0f), RESULT_COLOR_BLEND_DURATION)
                                             .SetEase(RESULT_COLOR_BLEND_EASE));
        }
        // The sound belongs to Fail alone; a Found word shakes in silence.
        if (state == WordLetterState::Fail) {
            const GridManager* grid = _wordPreview != nullptr ? _wordPreview->GetGridManager() : nullptr;
            if (SoundManager* sound = grid != nullptr ? grid->GetSoundManager() : nullptr) sound->PlaySound(SoundType::FalseWord);
        }
        // The return to rest counts as one more step, so 0.3 seconds over 3 + 1 steps gives 0.075
        // each. The bubble goes right at 0.12, left at 0.195, right at 0.27 and back to rest from
        // 0.345 to 0.42.
        const float step = SHAKE_DURATION / static_cast<float>(SHAKE_STEP_COUNT + 1);
        const float restX = _defaultLocalPosition.x;
        // The shake starts when the colour blend ends. WordPreview::RESULT_SHAKE_START_DELAY holds
        // the same 0.12 and must change along with it.
        float at = RESULT_COLOR_BLEND_DURATION;
        for (int i = 0; i < SHAKE_STEP_COUNT; ++i) {
            const float x = restX + (i % 2 == 0 ? SHAKE_OFFSET : -SHAKE_OFFSET);
            _resultSequence.Insert(at, Tweens::LocalMoveX(transform, x, step).SetEase(SHAKE_EASE));
            at += step;
        }
        _resultSequence.Insert(at, Tweens::LocalMoveX(transform, restX, step).SetEase(SHAKE_EASE));
        at += step;
        // An empty callback that stretches the sequence, so that completion, and with it the
        // hiding, comes 0.45 seconds after the shake: 0.42 + 0.45 = 0.87 from the start.
        _resultSequence.InsertCallback(at + HIDE_AFTER_SHAKE_DELAY, [] {});
    }
    _resultSequence.OnComplete([this] { FinishResult(); });
    // The callbacks hold a raw this pointer, so the sequence is tied to the object they belong to.
    _resultSequence.SetLink(GetGameObject());
}

void WordPreviewVisualController::FinishResult() {
    // Drops the finished sequence so that IsResultPlaying turns false and the next StopResult does
    // not treat it as running. Alphas stay as the verdict left them, and the text stays stored;
    // Show, HideInstant and PlayResult restore the alphas.
    _resultSequence = engine::Sequence{};
    GetTransform().SetLocalPosition(_defaultLocalPosition);
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (GetGameObject().ActiveSelf()) GetGameObject().SetActive(false);
}
