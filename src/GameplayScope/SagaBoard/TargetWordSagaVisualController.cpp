/*
 * Lays out one word group on the saga board and plays its animations: the landing of a found word,
 * the shake for a word already found, the falling count and the completed tick. SetParts hands
 * over the pieces; Initialize or Reset then records their rest look once, and later restores
 * return to that record. ApplyCountInstant follows Initialize, since it settles whether the group
 * shows its frame or its done look. Each animation keeps its own sequence handle, so one can be
 * ended without the others. The flags for completed, shaking and hidden done look tell
 * RestoreNormalLook what to bring back.
 */
#include "GameplayScope/SagaBoard/TargetWordSagaVisualController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ApplicationScope/UI/VorelLetterRevealAnimator.h"
#include "ApplicationScope/UI/VorelText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using engine::Tweens;
using engine::Vector3;
using engine::ui::SpriteRenderer;

// A missing piece is skipped, so callers can pass the result of a weak reference straight in.
void SetActive(engine::Component* component, bool active) {
    if (component != nullptr) component->GetGameObject().SetActive(active);
}

// Asks for the state in the hierarchy: a piece switched on under an inactive parent counts as
// inactive.
bool IsActive(const engine::Component* component) {
    return component != nullptr && component->GetGameObject().ActiveInHierarchy();
}

Vector3 Times(Vector3 v, float f) { return {v.x * f, v.y * f, v.z * f}; }

// World-space bounds of a sprite renderer, edges included.
bool BoundsContain(const SpriteRenderer* renderer, Vector3 point) {
    // A hidden renderer contains no point, whatever its size.
    return renderer != nullptr && renderer->GetGameObject().ActiveInHierarchy() && renderer->ContainsWorldPoint(point.XY());
}

}  // namespace

// New pieces make both caches stale, so both flags fall here. The next Initialize or Reset reads
// the rest look from the pieces as they then stand, so they must still be in that look.
void TargetWordSagaVisualController::SetParts(const Parts& parts) {
    _previewBackground = parts.previewBackground;
    _targetGlow = parts.targetGlow;
    _hitEffect = parts.hitEffect;
    _starsEffect = parts.starsEffect;
    _wrongBackground = parts.wrongBackground;
    _counterRoot = parts.counterRoot;
    _counterText = parts.counterText;
    _doneBackground = parts.doneBackground;
    _doneTick = parts.doneTick;
    _lettersRoot = parts.lettersRoot;
    // The three lists run in parallel: index i means the same slot in each of them.
    _letterRoots.assign(parts.letterRoots.begin(), parts.letterRoots.end());
    _letterPreviewAreas.assign(parts.letterPreviewAreas.begin(), parts.letterPreviewAreas.end());
    _letterTexts.assign(parts.letterTexts.begin(), parts.letterTexts.end());
    _mainText = parts.mainText;
    _mainTextRevealAnimator = parts.mainTextRevealAnimator;
    _hasCachedDefaultVisualState = false;
    _hasCachedSlotRenderers = false;
}

// ---- caches ----

float TargetWordSagaVisualController::SlicedWidth(const SpriteRenderer* renderer) const {
    // The drawn width in the parent's units: a size of 2 at local scale 0.5 counts as 1. A missing
    // renderer counts as 0.
    return renderer != nullptr ? renderer->Size().x * renderer->GetTransform().LocalScale().x : 0.0f;
}

void TargetWordSagaVisualController::SetSlicedWidth(SpriteRenderer* renderer, float width) const {
    if (renderer == nullptr) return;
    // The inverse of SlicedWidth: a width of 3 at scale 0.5 needs a size of 6. At scale 0 the
    // width itself becomes the size, which avoids a division by zero. The height stays as it is.
    const float scaleX = renderer->GetTransform().LocalScale().x;
    const float size = scaleX != 0.0f ? width / scaleX : width;
    renderer->SetSize({size, renderer->Size().y});
}

void TargetWordSagaVisualController::CacheDefaultVisualState() {
    // Taken once per set of parts. A second reading could catch a colour or scale in the middle of
    // a tween and make it the look that restores return to.
    if (_hasCachedDefaultVisualState) return;
    _hasCachedDefaultVisualState = true;
    if (SpriteRenderer* done = _doneBackground.Get()) {
        _doneBackgroundDefaultScale = done->GetTransform().LocalScale();
        _doneBackgroundDefaultColor = done->GetColor();
    }
    if (SpriteRenderer* frame = _previewBackground.Get()) {
        _previewBackgroundDefaultScale = frame->GetTransform().LocalScale();
        _previewBackgroundDefaultColor = frame->GetColor();
    }
    if (SpriteRenderer* tick = _doneTick.Get()) _doneTickDefaultScale = tick->GetTransform().LocalScale();
    // How much wider the glow is than the frame. A frame of 3 with a glow of 3.4 gives 0.4, and
    // Initialize adds that same margin to the new width.
    _targetGlowWidthOffset = SlicedWidth(_targetGlow.Get()) - SlicedWidth(_previewBackground.Get());
    if (engine::ui::ParticleSystem* stars = _starsEffect.Get()) _starsShapeScale = stars->ShapeRadius();
    // Initialize divides by this width, so a missing or zero-width frame must not leave it at 0.
    _starsShapeReferenceWidth = std::max(1e-4f, SlicedWidth(_previewBackground.Get()));
}

// Records the alpha of each slot renderer. This has to come before SetSlotAlpha dims anything, or
// the dimmed value would be kept as the rest alpha.
void TargetWordSagaVisualController::CacheSlotRenderers() {
    if (_hasCachedSlotRenderers) return;
    _hasCachedSlotRenderers = true;
    _previewAreaRenderers.clear();
    _previewAreaAlphas.clear();
    for (auto& area : _letterPreviewAreas) {
        std::vector<engine::WeakRef<SpriteRenderer>> renderers;
        std::vector<float> alphas;
        if (engine::GameObject* object = area.Get()) {
            for (SpriteRenderer* renderer : object->GetComponentsInChildren<SpriteRenderer>(true)) {
                renderers.emplace_back(renderer);
                alphas.push_back(renderer->GetColor().a);
            }
        }
        // A slot without an area still adds an empty list, so the outer index stays the slot
        // index.
        _previewAreaRenderers.push_back(std::move(renderers));
        _previewAreaAlphas.push_back(std::move(alphas));
    }
}

// ---- building ----

void TargetWordSagaVisualController::Initialize(int wordLength, int totalWordCount) {
    (void)totalWordCount;  // the count arrives through ApplyCountInstant
    // Stopped first, so that no running tween writes to the pieces while they are measured and
    // laid out.
    StopAll();
    CacheDefaultVisualState();
    CacheSlotRenderers();
    const int slots = SlotCount();
    // A word longer than the slots at hand uses all of them and no more; a negative length counts
    // as 0.
    _activeLetterCount = std::clamp(wordLength, 0, slots);
    // Half the distance between the first and last letter centres, which centres the row on x 0.
    // Five letters at a step of 0.5 give 1, so they stand from -1 to 1. With no letters the
    // product would be negative, hence the floor of 0.
    const float half = std::max(0.0f, _letterStep * static_cast<float>(_activeLetterCount - 1)) / 2.0f;
    for (int i = 0; i < slots; ++i) {
        engine::GameObject* root = _letterRoots[static_cast<size_t>(i)].Get();
        if (root == nullptr) continue;
        const bool inUse = i < _activeLetterCount;
        root->SetActive(inUse);
        // Unused slots are switched off and keep their old position; a later Initialize with a
        // longer word places them.
        if (!inUse) continue;
        engine::Transform& transform = root->GetTransform();
        const Vector3 p = transform.LocalPosition();
        transform.SetLocalPosition({_letterStep * static_cast<float>(i) - half, p.y, p.z});
        transform.SetLocalScale(Vector3::One());
        if (engine::GameObject* area = _letterPreviewAreas[static_cast<size_t>(i)].Get()) area->SetActive(true);
        if (i < static_cast<int>(_letterTexts.size())) {
            if (VorelText* letter = _letterTexts[static_cast<size_t>(i)].Get()) {
                // The landing shows the word through the main text, so the slot's own letter stays
                // hidden.
                letter->GetGameObject().SetActive(false);
                letter->GetTransform().SetLocalScale(Vector3::One());
            }
        }
    }

    // One step per letter plus the padding: five letters at 0.5 with a padding of 0.3 make 2.8.
    _backgroundWidth = _letterStep * static_cast<float>(_activeLetterCount) + _backgroundHorizontalPadding;
    SetSlicedWidth(_previewBackground.Get(), _backgroundWidth);
    SetSlicedWidth(_doneBackground.Get(), _backgroundWidth);
    SetSlicedWidth(_wrongBackground.Get(), _backgroundWidth);
    if (SpriteRenderer* glow = _targetGlow.Get()) {
        SetSlicedWidth(glow, _backgroundWidth + _targetGlowWidthOffset);
        glow->SetAlpha(0.0f);
    }
    if (engine::ui::ParticleSystem* stars = _starsEffect.Get()) {
        // The radius grows in proportion to the width, unlike the glow with its fixed margin:
        // radius 1 on a frame of 2 becomes 1.5 on a background of 3.
        stars->SetShapeRadius(_starsShapeScale * _backgroundWidth / _starsShapeReferenceWidth);
    }
    if (engine::Transform* counter = _counterRoot.Get()) {
        const Vector3 p = counter->LocalPosition();
        // Measured from the background's right edge, taking it as centred on x 0: a width of 2.8
        // and an offset of 0.1 put the counter at 1.5.
        counter->SetLocalPosition({_backgroundWidth / 2.0f + _counterOffsetFromBackgroundRight, p.y, p.z});
        counter->SetLocalScale(Vector3::One());
    }
    // This still goes by the completed flag from before; ApplyCountInstant sets it for the new
    // word count.
    RestoreNormalLook();
}

void TargetWordSagaVisualController::SetCounterText(int count) {
    if (VorelText* counter = _counterText.Get()) counter->SetText(std::to_string(count));
}

// Sets the look for a count without animation, in both directions: a completed group given a count
// above 0 gets its frame, letters and counter back. It writes cached scales and colours, so
// Initialize or Reset must have run before.
void TargetWordSagaVisualController::ApplyCountInstant(int remainingWordCount) {
    SetCounterText(remainingWordCount);
    // Zero and below both mean completed.
    _isCompleted = remainingWordCount <= 0;
    engine::Transform* counter = _counterRoot.Get();
    if (counter != nullptr) {
        counter->GetGameObject().SetActive(!_isCompleted);
        counter->SetLocalScale(Vector3::One());
    }
    if (SpriteRenderer* done = _doneBackground.Get()) {
        done->GetGameObject().SetActive(_isCompleted);
        // Scale and colour are written along with visibility, because the completed animation
        // starts the done background at alpha 0 and dips its scale.
        done->GetTransform().SetLocalScale(_doneBackgroundDefaultScale);
        done->SetColor(_doneBackgroundDefaultColor);
    }
    if (SpriteRenderer* tick = _doneTick.Get()) {
        tick->GetGameObject().SetActive(_isCompleted);
        tick->GetTransform().SetLocalScale(_doneTickDefaultScale);
    }
    if (SpriteRenderer* frame = _previewBackground.Get()) {
        frame->GetGameObject().SetActive(!_isCompleted);
        frame->GetTransform().SetLocalScale(_previewBackgroundDefaultScale);
        frame->SetColor(_previewBackgroundDefaultColor);
    }
    if (engine::GameObject* letters = _lettersRoot.Get()) letters->SetActive(!_isCompleted);
}

void TargetWordSagaVisualController::PlayCountDecreaseAnimation(int remainingWordCount) {
    // A count animation still running is completed first, so the new one does not start from a
    // half-punched scale.
    _countSequence.Kill(true);
    engine::Transform* counter = _counterRoot.Get();
    // With no counter to scale, the number changes at once.
    if (counter == nullptr) {
        SetCounterText(remainingWordCount);
        return;
    }
    engine::WeakRef<TargetWordSagaVisualController> self = this;
    _countSequence = Tweens::CreateSequence();
    // The number changes at the end of the punch, between growing and dipping, so the old one
    // stays readable until then.
    _countSequence.Append(Tweens::Scale(*counter, _countPunchScale, _countPunchDuration).SetEase(_countPunchEase))
        .AppendCallback([self, remainingWordCount] {
            if (TargetWordSagaVisualController* view = self.Get()) view->SetCounterText(remainingWordCount);
        })
        .Append(Tweens::Scale(*counter, _countDipScale, _countDipDuration).SetEase(_countDipEase))
        .Append(Tweens::Scale(*counter, 1.0f, _countSettleDuration).SetEase(_countSettleEase));
    _countSequence.SetLink(GetGameObject());
}

// ---- the main text ----

void TargetWordSagaVisualController::ShowMainText(const std::string& word) {
    VorelText* text = _mainText.Get();
    if (text == nullptr) return;
    text->SetText(word);
    // The landing fades the text elements to 0, so a word shown again needs its alpha back.
    text->SetAllColorAlpha(1.0f);
    text->GetGameObject().SetActive(true);
}

void TargetWordSagaVisualController::HideMainText() {
    VorelText* text = _mainText.Get();
    if (text == nullptr) return;
    text->SetAllColorAlpha(1.0f);
    text->GetGameObject().SetActive(false);
}

std::string TargetWordSagaVisualController::ShownWord() const {
    const VorelText* text = _mainText.Get();
    // Goes by the text object's own switch, so a word counts as shown even under an inactive
    // parent. A hidden text gives an empty string, whatever it still holds.
    return text != nullptr && text->GetGameObject().ActiveSelf() ? text->GetText() : std::string();
}

// multiplier 0 hides the slot renderers in use; restore puts every one back at its first alpha.
void TargetWordSagaVisualController::SetSlotAlpha(float multiplier, bool restore) {
    for (size_t i = 0; i < _previewAreaRenderers.size(); ++i) {
        // Dimming leaves unused slots alone, while a restore covers them too, since the number of
        // letters in use may have changed in between.
        if (!restore && static_cast<int>(i) >= _activeLetterCount) continue;
        for (size_t j = 0; j < _previewAreaRenderers[i].size(); ++j) {
            if (SpriteRenderer* renderer = _previewAreaRenderers[i][j].Get()) {
                // A fade still running on the renderer would overwrite the alpha set next.
                Tweens::KillTweensOf(*renderer);
                // Computed from the cached alpha, not the current one, so repeated calls do not
                // add up: a renderer cached at 0.8 goes to 0 and returns to 0.8.
                renderer->SetAlpha(restore ? _previewAreaAlphas[i][j] : _previewAreaAlphas[i][j] * multiplier);
            }
        }
    }
}

// ---- the landing ----

void TargetWordSagaVisualController::PlayWordRevealAnimation(const std::string& word, bool isLastWord, Action onBounceComplete,
                                                             Action onLettersHidden) {
    // Puts the group back from a shake and completes an earlier landing, so the new one starts
    // from the normal look.
    StopAlreadyFoundAnimation();
    if (VorelLetterRevealAnimator* reveal = _mainTextRevealAnimator.Get()) reveal->Stop();
    // Without letters there is nothing to animate, but both callbacks still run, in their usual
    // order, so that a caller waiting for them can go on.
    if (_activeLetterCount <= 0) {
        if (onBounceComplete) onBounceComplete();
        if (onLettersHidden) onLettersHidden();
        return;
    }
    // A landing still running ends first, through its callbacks.
    KillWordReveal(true);
    ShowMainText(word);
    // Each callback is shared between the sequence and a member. KillWordReveal can therefore
    // empty it through the member, and the sequence's closure then finds nothing to run.
    auto bounceDone = std::make_shared<Action>(std::move(onBounceComplete));
    auto lettersHidden = std::make_shared<Action>(std::move(onLettersHidden));
    _onBounceComplete = bounceDone;
    _onLettersHidden = lettersHidden;
    engine::WeakRef<TargetWordSagaVisualController> self = this;

    // Bounce.
    engine::Transform& group = GetTransform();
    group.SetLocalScale(Vector3::One());
    _hitBounceSequence = Tweens::CreateSequence();
    _hitBounceSequence.Append(Tweens::Scale(group, _hitBounceDownScale, _hitBounceDownDuration).SetEase(_hitBounceDownEase))
        .Append(Tweens::Scale(group, 1.0f, _hitBounceUpDuration).SetEase(_hitBounceUpEase));
    _hitBounceSequence.OnComplete([bounceDone] {
        // The callback is taken out before it runs, so it runs once at most, even if it ends this
        // landing itself.
        if (Action run = std::exchange(*bounceDone, {})) run();
    });
    _hitBounceSequence.SetLink(GetGameObject());

    // Word fade: the word covers the slots, then leaves; the slots come back unless it was the last.
    SetSlotAlpha(0.0f, false);
    // The word stays opaque through the downward bounce and the delay. With 0.1 and 0.2 the fade
    // starts at 0.3.
    const float fadeAt = _hitBounceDownDuration + WORD_FADE_START_DELAY;
    _wordFadeSequence = Tweens::CreateSequence();
    // Fixes the length up to the end of the fade, so completion comes at the same moment even if
    // there is no text or slot to fade.
    _wordFadeSequence.AppendInterval(_hitBounceDownDuration + WORD_FADE_START_DELAY + WORD_FADE_DURATION);
    if (VorelText* text = _mainText.Get()) {
        for (int i = 0; i < text->TextCount(); ++i) {
            if (engine::ui::Text* element = text->GetTextAt(i)) {
                _wordFadeSequence.Insert(fadeAt, Tweens::Fade(*element, 0.0f, WORD_FADE_DURATION).SetEase(WORD_FADE_EASE));
            }
        }
    }
    // The slots fade in while the word fades out. After the last word they stay dimmed, as the
    // completed look replaces them.
    if (!isLastWord) {
        for (size_t i = 0; i < _previewAreaRenderers.size() && static_cast<int>(i) < _activeLetterCount; ++i) {
            for (size_t j = 0; j < _previewAreaRenderers[i].size(); ++j) {
                if (SpriteRenderer* renderer = _previewAreaRenderers[i][j].Get()) {
                    _wordFadeSequence.Insert(
                        fadeAt, Tweens::Fade(*renderer, _previewAreaAlphas[i][j], WORD_FADE_DURATION).SetEase(WORD_FADE_EASE));
                }
            }
        }
    }
    _wordFadeSequence.OnComplete([self, isLastWord, lettersHidden] {
        if (TargetWordSagaVisualController* view = self.Get()) {
            view->HideMainText();
            // The last word's slots are switched off; otherwise the restore brings each renderer
            // to its exact cached alpha and covers unused slots as well.
            if (isLastWord) {
                for (size_t i = 0; i < view->_letterPreviewAreas.size() && static_cast<int>(i) < view->_activeLetterCount; ++i) {
                    if (engine::GameObject* area = view->_letterPreviewAreas[i].Get()) area->SetActive(false);
                }
            } else {
                view->SetSlotAlpha(1.0f, true);
            }
        }
        // Outside the check on the view, so the caller is told even if the controller is gone by
        // then.
        if (Action run = std::exchange(*lettersHidden, {})) run();
    });
    _wordFadeSequence.SetLink(GetGameObject());

    // Glow.
    if (SpriteRenderer* glow = _targetGlow.Get()) {
        // A glow from an earlier landing is cut off and set to 0, so each one rises from dark.
        _hitGlowSequence.Kill(false);
        glow->SetAlpha(0.0f);
        _hitGlowSequence = Tweens::CreateSequence();
        _hitGlowSequence.Append(Tweens::Fade(*glow, _hitGlowPeakAlpha, _hitGlowFadeInDuration).SetEase(_hitGlowFadeInEase))
            .Append(Tweens::Fade(*glow, 0.0f, _hitGlowFadeOutDuration).SetEase(_hitGlowFadeOutEase));
        _hitGlowSequence.SetLink(GetGameObject());
    }

    // Hit particles.
    if (engine::ui::ParticleSystem* hit = _hitEffect.Get()) {
        hit->Stop(true, true);
        hit->Play(true);
    }
}

// With complete true the landing jumps to its end and its callbacks run. With false they are
// dropped and scale, text and slots go back to rest.
void TargetWordSagaVisualController::KillWordReveal(bool complete) {
    if (!complete) {
        // Dropped callbacks: a stopped landing calls nobody back.
        if (_onBounceComplete) *_onBounceComplete = {};
        if (_onLettersHidden) *_onLettersHidden = {};
    }
    // The members are cleared before anything is killed, because completing runs callbacks that
    // may call into this controller again; such a call then finds no landing left to end.
    engine::Sequence bounce = _hitBounceSequence;
    engine::Sequence fade = _wordFadeSequence;
    _hitBounceSequence = {};
    _wordFadeSequence = {};
    // The bounce goes first, so its callback runs before the one for the hidden letters, as in a
    // landing that plays out.
    bounce.Kill(complete);
    fade.Kill(complete);
    // A completed landing has reached its own end state. A dropped one may stop anywhere, so its
    // values are put back by hand.
    if (!complete) {
        GetTransform().SetLocalScale(Vector3::One());
        if (VorelText* text = _mainText.Get()) text->SetAllColorAlpha(1.0f);
        SetSlotAlpha(1.0f, true);
    }
    _onBounceComplete.reset();
    _onLettersHidden.reset();
}

void TargetWordSagaVisualController::CompleteWordRevealAnimation() { KillWordReveal(true); }

void TargetWordSagaVisualController::StopGlow() {
    _hitGlowSequence.Kill(false);
    _hitGlowSequence = {};
    if (SpriteRenderer* glow = _targetGlow.Get()) glow->SetAlpha(0.0f);
}

void TargetWordSagaVisualController::StopHitParticles() {
    if (engine::ui::ParticleSystem* hit = _hitEffect.Get()) hit->Stop(true, true);
}

// ---- already found ----

void TargetWordSagaVisualController::PlayAlreadyFoundAnimation(const std::string& word, float shakeStartDelay) {
    // A landing still running ends first, through its callbacks: its count falls now, and its
    // word fade cannot hide or fade the word shown again.
    StopAlreadyFoundAnimation();
    if (VorelLetterRevealAnimator* reveal = _mainTextRevealAnimator.Get()) reveal->Stop();
    // By now the normal look is restored and any earlier landing has ended; a group without
    // letters stops there.
    if (_activeLetterCount <= 0) return;
    SetActive(_previewBackground.Get(), false);
    SetActive(_wrongBackground.Get(), true);
    // Remembers that the done look was visible, so RestoreNormalLook brings it back for a
    // completed group and does not show it for an open one.
    if (IsActive(_doneBackground.Get())) {
        SetActive(_doneBackground.Get(), false);
        SetActive(_doneTick.Get(), false);
        _isDoneHiddenForWrongAnimation = true;
    }
    for (auto& area : _letterPreviewAreas) {
        if (engine::GameObject* object = area.Get()) object->SetActive(false);
    }
    ShowMainText(word);

    engine::Transform& group = GetTransform();
    // Read after the stop above has undone any earlier shake; otherwise a position in mid-shake
    // would become the new rest position and the group would drift.
    _wrongDefaultLocalPositionX = group.LocalPosition().x;
    _isWrongShakeActive = true;
    const int steps = std::max(0, _wrongShakeStepCount);
    // The steps plus the move back share the duration: 4 steps in 0.5 seconds make five moves of
    // 0.1 each.
    const float step = _wrongShakeDuration / static_cast<float>(steps + 1);
    engine::WeakRef<TargetWordSagaVisualController> self = this;
    _wrongSequence = Tweens::CreateSequence();
    // A negative delay counts as none.
    _wrongSequence.AppendInterval(std::max(0.0f, shakeStartDelay));
    for (int i = 0; i < steps; ++i) {
        // Even steps go one way, odd steps the other, both measured from the rest position: at
        // rest x 2 with offset 0.1 the targets are 2.1, 1.9, 2.1 and so on.
        const float x = _wrongDefaultLocalPositionX + (i % 2 == 0 ? _wrongShakeOffset : -_wrongShakeOffset);
        _wrongSequence.Append(Tweens::LocalMoveX(group, x, step).SetEase(_wrongShakeEase));
    }
    _wrongSequence.Append(Tweens::LocalMoveX(group, _wrongDefaultLocalPositionX, step).SetEase(_wrongShakeEase));
    // The word stays on the wrong background for this long after the shake, before the normal look
    // returns.
    _wrongSequence.AppendInterval(_wrongHoldDuration);
    _wrongSequence.OnComplete([self] {
        if (TargetWordSagaVisualController* view = self.Get()) view->RestoreNormalLook();
    });
    _wrongSequence.SetLink(GetGameObject());
}

// Also ends a landing, with its callbacks, even if no shake is running. The look is restored last,
// because completing a last word's landing switches the letter areas off and the restore switches
// them on again.
void TargetWordSagaVisualController::StopAlreadyFoundAnimation() {
    _wrongSequence.Kill(false);
    _wrongSequence = {};
    KillWordReveal(true);
    StopGlow();
    RestoreNormalLook();
}

void TargetWordSagaVisualController::RestoreNormalLook() {
    // The saved x is valid just while a shake is active; without this check an old value would
    // move the group. Only x is put back, as the shake touches nothing else.
    if (_isWrongShakeActive) {
        engine::Transform& group = GetTransform();
        const Vector3 p = group.LocalPosition();
        group.SetLocalPosition({_wrongDefaultLocalPositionX, p.y, p.z});
    }
    _isWrongShakeActive = false;
    SetActive(_wrongBackground.Get(), false);
    if (SpriteRenderer* frame = _previewBackground.Get()) {
        // A completed group keeps its frame hidden, even after a shake on it.
        frame->GetGameObject().SetActive(!_isCompleted);
        frame->GetTransform().SetLocalScale(_previewBackgroundDefaultScale);
        frame->SetColor(_previewBackgroundDefaultColor);
    }
    if (SpriteRenderer* done = _doneBackground.Get()) done->SetColor(_doneBackgroundDefaultColor);
    // Undoes what PlayAlreadyFoundAnimation hid, and clears the flag so that it happens once.
    if (_isDoneHiddenForWrongAnimation) {
        SetActive(_doneBackground.Get(), true);
        SetActive(_doneTick.Get(), true);
        _isDoneHiddenForWrongAnimation = false;
    }
    HideMainText();
    // The areas are switched on even for a completed group; the letters root below stays off in
    // that case.
    for (size_t i = 0; i < _letterPreviewAreas.size(); ++i) {
        if (engine::GameObject* area = _letterPreviewAreas[i].Get()) area->SetActive(true);
    }
    if (engine::GameObject* letters = _lettersRoot.Get()) letters->SetActive(!_isCompleted);
}

// ---- completed ----

float TargetWordSagaVisualController::GetCompletedTickDipStart() const {
    // Finds how long after its peak the tick shrinks past its rest scale, which is when the frame
    // and the done background start to dip with it. With a linear ease, peak 1.2, dip 0.9 and a
    // duration of 0.3, the crossing lies two thirds in, at 0.2.
    const float peak = _completedTickPeakScaleMultiplier;
    const float dip = _completedTickDipScaleMultiplier;
    // If the tick never passes from above 1 to below it, there is no crossing, and the dip starts
    // together with the downward phase.
    if (peak <= 1.0f || dip >= 1.0f) return 0.0f;
    float low = 0.0f;
    float high = 1.0f;
    // Halves the range 12 times, down to 1/4096 of the phase. This relies on the scale crossing 1
    // once, with values above 1 before it and below after.
    for (int i = 0; i < 12; ++i) {
        const float mid = (low + high) / 2.0f;
        const float value = peak + (dip - peak) * engine::Easing::Evaluate(_completedTickScaleDownEase, mid);
        if (value > 1.0f)
            low = mid;
        else
            high = mid;
    }
    return high * _completedTickScaleDownDuration;
}

void TargetWordSagaVisualController::PlayCompletedAnimation() {
    _completedSequence.Kill(true);
    // Dropped where it stands, as its scale tweens would work against the counter's shrinking
    // below.
    _countSequence.Kill(false);
    StopGlow();
    // Set before the sequence starts, so a restore in the middle of it already chooses the
    // completed look.
    _isCompleted = true;
    if (engine::GameObject* letters = _lettersRoot.Get()) letters->SetActive(false);
    SpriteRenderer* tick = _doneTick.Get();
    SpriteRenderer* done = _doneBackground.Get();
    SpriteRenderer* frame = _previewBackground.Get();
    SetActive(tick, false);
    if (tick != nullptr) tick->GetTransform().SetLocalScale(_doneTickDefaultScale);
    if (frame != nullptr) frame->GetTransform().SetLocalScale(_previewBackgroundDefaultScale);
    if (done != nullptr) {
        done->GetTransform().SetLocalScale(_doneBackgroundDefaultScale);
        // Made transparent before it is switched on, so it does not flash at full alpha.
        done->SetAlpha(0.0f);
        done->GetGameObject().SetActive(true);
    }

    const float up = _completedTickScaleUpDuration;
    const float down = _completedTickScaleDownDuration;
    const float settle = _completedTickSettleDuration;
    const float fade = _completedFrameFadeDuration;
    const float total = up + down + settle;
    // The done background fades in so that it is finished when the tick settles: a total of 0.5
    // and a fade of 0.2 start it at 0.3. A fade longer than the total starts at 0.
    const float fadeStart = std::max(0.0f, total - fade);
    const float d = GetCompletedTickDipStart();
    _completedSequence = Tweens::CreateSequence();
    // Keeps the sequence at least as long as the tick's three phases, even when there is no tick.
    _completedSequence.AppendInterval(total);

    if (engine::Transform* counter = _counterRoot.Get()) {
        _completedSequence.Insert(0.0f, Tweens::Scale(*counter, 0.0f, _completedHideDuration).SetEase(_completedHideEase));
        engine::WeakRef<engine::Transform> counterRef = counter;
        _completedSequence.InsertCallback(_completedHideDuration, [counterRef] {
            if (engine::Transform* shown = counterRef.Get()) shown->GetGameObject().SetActive(false);
        });
    }
    if (tick != nullptr) {
        engine::Transform& t = tick->GetTransform();
        engine::WeakRef<SpriteRenderer> tickRef = tick;
        const Vector3 start = Times(_doneTickDefaultScale, _completedTickStartScaleMultiplier);
        // The start scale is set in the same callback that shows the tick, so it does not appear
        // at its rest scale first.
        _completedSequence.InsertCallback(0.0f, [tickRef, start] {
            if (SpriteRenderer* shown = tickRef.Get()) {
                shown->GetTransform().SetLocalScale(start);
                shown->GetGameObject().SetActive(true);
            }
        });
        _completedSequence.Insert(0.0f, Tweens::Scale(t, Times(_doneTickDefaultScale, _completedTickPeakScaleMultiplier), up)
                                            .SetEase(_completedTickScaleUpEase));
        _completedSequence.Insert(up, Tweens::Scale(t, Times(_doneTickDefaultScale, _completedTickDipScaleMultiplier), down)
                                          .SetEase(_completedTickScaleDownEase));
        _completedSequence.Insert(up + down, Tweens::Scale(t, _doneTickDefaultScale, settle).SetEase(_completedTickSettleEase));
    }
    // Joins a background to the tick's dip: it starts at the crossing and reaches its lowest point
    // with the tick. With up 0.2, down 0.3 and a crossing at 0.2, it shrinks from 0.4 to 0.5, then
    // settles along with the tick.
    auto dipWithTick = [&](SpriteRenderer* renderer, Vector3 rest) {
        if (renderer == nullptr) return;
        engine::Transform& t = renderer->GetTransform();
        _completedSequence.Insert(up + d,
                                  Tweens::Scale(t, Times(rest, _completedTickDipScaleMultiplier), std::max(0.0f, down - d))
                                      .SetEase(_completedTickScaleDownEase));
        _completedSequence.Insert(up + down, Tweens::Scale(t, rest, settle).SetEase(_completedTickSettleEase));
    };
    dipWithTick(frame, _previewBackgroundDefaultScale);
    dipWithTick(done, _doneBackgroundDefaultScale);
    if (done != nullptr) {
        // Fades to the cached alpha, not to 1, so a translucent background keeps its look.
        _completedSequence.Insert(fadeStart,
                                  Tweens::Fade(*done, _doneBackgroundDefaultColor.a, fade).SetEase(_completedFrameFadeEase));
    }
    if (frame != nullptr) {
        // The frame leaves only after the done background is fully in, so there is no gap between
        // them. In the example above it fades from 0.5 to 0.7, past the end of the tick.
        _completedSequence.Insert(fadeStart + fade, Tweens::Fade(*frame, 0.0f, fade).SetEase(_completedFrameFadeEase));
        engine::WeakRef<SpriteRenderer> frameRef = frame;
        _completedSequence.InsertCallback(fadeStart + 2.0f * fade, [frameRef] {
            if (SpriteRenderer* shown = frameRef.Get()) shown->GetGameObject().SetActive(false);
        });
    }
    _completedSequence.SetLink(GetGameObject());
}

float TargetWordSagaVisualController::GetSecondsUntilCompletedTickEnds() const {
    // The downward bounce, the wait and the tick's three phases. The frame's fade-out can last
    // longer and is not counted.
    return _hitBounceDownDuration + COMPLETED_TICK_WORD_WAIT + _completedTickScaleUpDuration + _completedTickScaleDownDuration +
           _completedTickSettleDuration;
}

// ---- stopping ----

void TargetWordSagaVisualController::StopAll() {
    _wrongSequence.Kill(false);
    _wrongSequence = {};
    // The same return to the rest x as in RestoreNormalLook, which is not called here; visibility
    // is left to the caller.
    if (_isWrongShakeActive) {
        engine::Transform& group = GetTransform();
        const Vector3 p = group.LocalPosition();
        group.SetLocalPosition({_wrongDefaultLocalPositionX, p.y, p.z});
    }
    _isWrongShakeActive = false;
    // Forgotten without showing the done look again: ApplyCountInstant or Reset decides about it
    // afterwards.
    _isDoneHiddenForWrongAnimation = false;
    if (VorelLetterRevealAnimator* reveal = _mainTextRevealAnimator.Get()) reveal->Stop();
    // Here the landing's callbacks are dropped, unlike in StopAlreadyFoundAnimation, which runs
    // them.
    KillWordReveal(false);
    StopGlow();
    StopHitParticles();
    // The count and completed animations are taken to their end, so neither leaves a piece at a
    // halfway scale or alpha.
    _countSequence.Kill(true);
    _countSequence = {};
    _completedSequence.Kill(true);
    _completedSequence = {};
}

// Freezes the group as it looks at this moment: nothing is completed or restored, so no piece
// jumps. The shake flag stays set, so a later StopAll or RestoreNormalLook can still put x back.
void TargetWordSagaVisualController::StopForLevelWinFade() {
    _wrongSequence.Kill(false);
    _hitGlowSequence.Kill(false);
    // Emptied before the kills, so nobody is called back for a landing cut short here.
    if (_onBounceComplete) *_onBounceComplete = {};
    if (_onLettersHidden) *_onLettersHidden = {};
    _hitBounceSequence.Kill(false);
    _wordFadeSequence.Kill(false);
    _countSequence.Kill(false);
    _completedSequence.Kill(false);
}

void TargetWordSagaVisualController::Reset() {
    // The default look is what Reset restores: it must be known before the first one.
    CacheDefaultVisualState();
    CacheSlotRenderers();
    // Comes before the writes below, since completing the sequences changes scales, alphas and
    // visibility that are then overwritten with the defaults.
    StopAll();
    _isCompleted = false;
    SetActive(_wrongBackground.Get(), false);
    if (SpriteRenderer* frame = _previewBackground.Get()) {
        frame->GetGameObject().SetActive(true);
        frame->GetTransform().SetLocalScale(_previewBackgroundDefaultScale);
        frame->SetColor(_previewBackgroundDefaultColor);
    }
    if (engine::Transform* counter = _counterRoot.Get()) {
        counter->GetGameObject().SetActive(true);
        counter->SetLocalScale(Vector3::One());
    }
    if (SpriteRenderer* done = _doneBackground.Get()) {
        done->GetGameObject().SetActive(false);
        done->GetTransform().SetLocalScale(_doneBackgroundDefaultScale);
        done->SetColor(_doneBackgroundDefaultColor);
    }
    if (SpriteRenderer* tick = _doneTick.Get()) {
        tick->GetGameObject().SetActive(false);
        tick->GetTransform().SetLocalScale(_doneTickDefaultScale);
    }
    HideMainText();
    if (engine::GameObject* letters = _lettersRoot.Get()) letters->SetActive(true);
    if (SpriteRenderer* glow = _targetGlow.Get()) glow->SetAlpha(0.0f);
    for (size_t i = 0; i < _letterRoots.size(); ++i) {
        if (engine::GameObject* root = _letterRoots[i].Get()) {
            root->SetActive(false);
            root->GetTransform().SetLocalScale(Vector3::One());
        }
        // The lists may be shorter than the list of roots, so each index is checked.
        if (i < _letterPreviewAreas.size()) {
            if (engine::GameObject* area = _letterPreviewAreas[i].Get()) area->SetActive(true);
        }
        if (i < _letterTexts.size()) {
            if (VorelText* letter = _letterTexts[i].Get()) letter->GetGameObject().SetActive(false);
        }
    }
    // With no letters in use, the landing and already-found animations do not play until the next
    // Initialize.
    _activeLetterCount = 0;
}

// ---- queries ----

float TargetWordSagaVisualController::GetContentHeight() const {
    // The frame's height counts even while it is hidden, so a completed group keeps its height. It
    // includes the current scale and so follows the dip while that plays.
    const SpriteRenderer* frame = _previewBackground.Get();
    return frame != nullptr ? frame->Size().y * frame->GetTransform().LocalScale().y : 0.0f;
}

engine::Vector3 TargetWordSagaVisualController::GetFlightTargetPosition() const {
    // The text's position is used even while it is hidden. Before a word is laid out, or without a
    // text, the frame serves instead, and without a frame the group's own position.
    if (_activeLetterCount > 0) {
        if (const VorelText* text = _mainText.Get()) return text->GetTransform().Position();
    }
    const SpriteRenderer* frame = _previewBackground.Get();
    return frame != nullptr ? frame->GetTransform().Position() : GetTransform().Position();
}

bool TargetWordSagaVisualController::ContainsWorldPoint(engine::Vector3 worldPoint) const {
    // Either background will do: an open group shows the frame, a completed one the done
    // background, and both are active while one fades into the other.
    return BoundsContain(_previewBackground.Get(), worldPoint) || BoundsContain(_doneBackground.Get(), worldPoint);
}
