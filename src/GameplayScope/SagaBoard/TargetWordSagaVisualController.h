#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"

class VorelLetterRevealAnimator;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine::ui

// The drawing of one saga goal group: a frame with a row of empty letter slots, a counter badge
// at the frame's right, and the looks of a landed word (bounce, glow, sparks, the word over the
// slots fading out), of a word found again (warning frame, shake) and of a completed group (a
// tick that grows, dips with the frame and settles). Board-local world units, centred on its
// object. Main thread only.
class TargetWordSagaVisualController final : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr float WORD_FADE_START_DELAY = 0.15f;
    static constexpr float WORD_FADE_DURATION = 0.3f;
    static constexpr engine::Ease WORD_FADE_EASE = engine::Ease::InOutSine;
    // How long past the tick's scale-up and bounce the already-found word's fade counts (the
    // landing's own fade start delay and length), as the board's win wait uses it.
    static constexpr float COMPLETED_TICK_WORD_WAIT = WORD_FADE_START_DELAY + WORD_FADE_DURATION;

    // The parts a template gives the controller (CreateInstance of the group builds them).
    struct Parts {
        engine::ui::SpriteRenderer* previewBackground = nullptr;
        engine::ui::SpriteRenderer* targetGlow = nullptr;
        engine::ui::ParticleSystem* hitEffect = nullptr;
        engine::ui::ParticleSystem* starsEffect = nullptr;
        engine::ui::SpriteRenderer* wrongBackground = nullptr;
        engine::Transform* counterRoot = nullptr;
        VorelText* counterText = nullptr;
        engine::ui::SpriteRenderer* doneBackground = nullptr;
        engine::ui::SpriteRenderer* doneTick = nullptr;
        engine::GameObject* lettersRoot = nullptr;
        std::vector<engine::GameObject*> letterRoots;
        std::vector<engine::GameObject*> letterPreviewAreas;
        std::vector<VorelText*> letterTexts;
        VorelText* mainText = nullptr;
        VorelLetterRevealAnimator* mainTextRevealAnimator = nullptr;
    };
    void SetParts(const Parts& parts);

    void Initialize(int wordLength, int totalWordCount);
    void ApplyCountInstant(int remainingWordCount);
    void PlayCountDecreaseAnimation(int remainingWordCount);
    void PlayWordRevealAnimation(const std::string& word, bool isLastWord, Action onBounceComplete, Action onLettersHidden);
    void PlayAlreadyFoundAnimation(const std::string& word, float shakeStartDelay);
    void StopAlreadyFoundAnimation();
    void PlayCompletedAnimation();
    void StopForLevelWinFade();
    // Ends a running landing at once; its callbacks run.
    void CompleteWordRevealAnimation();
    void Reset();

    // ---- queries ----
    float GetBackgroundWidth() const { return _backgroundWidth; }
    float GetContentHeight() const;
    engine::Vector3 GetFlightTargetPosition() const;
    bool ContainsWorldPoint(engine::Vector3 worldPoint) const;
    int ActiveLetterCount() const { return _activeLetterCount; }
    int SlotCount() const { return static_cast<int>(_letterRoots.size()); }
    bool IsCompleted() const { return _isCompleted; }
    bool IsWrongShakeActive() const { return _isWrongShakeActive; }
    bool IsPlayingAlreadyFound() const { return _wrongSequence.IsActive(); }
    bool IsPlayingWordReveal() const { return _wordFadeSequence.IsActive() || _hitBounceSequence.IsActive(); }
    // The word the main text shows (a landing or a repeat); empty while it is hidden.
    std::string ShownWord() const;
    float GetHitBounceDownScale() const { return _hitBounceDownScale; }
    float GetHitBounceDownDuration() const { return _hitBounceDownDuration; }
    engine::Ease GetHitBounceDownEase() const { return _hitBounceDownEase; }
    float GetSecondsUntilCompletedTickEnds() const;
    // The moment within the tick's scale-down at which the tick passes its rest size (seconds).
    float GetCompletedTickDipStart() const;

    // ---- settings (the template's values) ----
    float _letterStep = 0.2585f;
    float _backgroundHorizontalPadding = 0.406f;
    float _counterOffsetFromBackgroundRight = -0.072f;
    float _countPunchScale = 1.25f;
    float _countPunchDuration = 0.12f;
    engine::Ease _countPunchEase = engine::Ease::OutQuad;
    float _countDipScale = 0.95f;
    float _countDipDuration = 0.12f;
    engine::Ease _countDipEase = engine::Ease::InQuad;
    float _countSettleDuration = 0.11f;
    engine::Ease _countSettleEase = engine::Ease::OutQuad;
    int _wrongShakeStepCount = 3;
    float _wrongShakeOffset = 0.05f;
    float _wrongShakeDuration = 0.3f;
    engine::Ease _wrongShakeEase = engine::Ease::OutSine;
    float _wrongHoldDuration = 0.45f;
    float _completedHideDuration = 0.12f;
    engine::Ease _completedHideEase = engine::Ease::InQuad;
    float _completedFrameFadeDuration = 0.2f;
    engine::Ease _completedFrameFadeEase = engine::Ease::OutQuad;
    float _completedTickStartScaleMultiplier = 0.5f;
    float _completedTickPeakScaleMultiplier = 2.2f;
    float _completedTickDipScaleMultiplier = 0.9f;
    float _completedTickScaleUpDuration = 0.1867f;
    engine::Ease _completedTickScaleUpEase = engine::Ease::OutQuad;
    float _completedTickScaleDownDuration = 0.1867f;
    engine::Ease _completedTickScaleDownEase = engine::Ease::InOutQuad;
    float _completedTickSettleDuration = 0.1867f;
    engine::Ease _completedTickSettleEase = engine::Ease::OutSine;
    float _hitBounceDownScale = 0.9f;
    float _hitBounceDownDuration = 0.1f;
    engine::Ease _hitBounceDownEase = engine::Ease::OutQuad;
    float _hitBounceUpDuration = 0.14f;
    engine::Ease _hitBounceUpEase = engine::Ease::InOutQuad;
    float _hitGlowPeakAlpha = 1.0f;
    float _hitGlowFadeInDuration = 0.15f;
    engine::Ease _hitGlowFadeInEase = engine::Ease::OutSine;
    float _hitGlowFadeOutDuration = 0.35f;
    engine::Ease _hitGlowFadeOutEase = engine::Ease::InSine;

private:
    void CacheDefaultVisualState();
    void CacheSlotRenderers();
    void StopAll();
    void KillWordReveal(bool complete);
    void StopGlow();
    void StopHitParticles();
    void RestoreNormalLook();
    void SetSlotAlpha(float multiplier, bool restore);
    void SetSlicedWidth(engine::ui::SpriteRenderer* renderer, float width) const;
    float SlicedWidth(const engine::ui::SpriteRenderer* renderer) const;
    void ShowMainText(const std::string& word);
    void HideMainText();
    void SetCounterText(int count);

    // template references
    engine::WeakRef<engine::ui::SpriteRenderer> _previewBackground;
    engine::WeakRef<engine::ui::SpriteRenderer> _targetGlow;
    engine::WeakRef<engine::ui::ParticleSystem> _hitEffect;
    engine::WeakRef<engine::ui::ParticleSystem> _starsEffect;
    engine::WeakRef<engine::ui::SpriteRenderer> _wrongBackground;
    engine::WeakRef<engine::Transform> _counterRoot;
    engine::WeakRef<VorelText> _counterText;
    engine::WeakRef<engine::ui::SpriteRenderer> _doneBackground;
    engine::WeakRef<engine::ui::SpriteRenderer> _doneTick;
    engine::WeakRef<engine::GameObject> _lettersRoot;
    std::vector<engine::WeakRef<engine::GameObject>> _letterRoots;
    std::vector<engine::WeakRef<engine::GameObject>> _letterPreviewAreas;
    std::vector<engine::WeakRef<VorelText>> _letterTexts;
    engine::WeakRef<VorelText> _mainText;
    engine::WeakRef<VorelLetterRevealAnimator> _mainTextRevealAnimator;

    // runtime state
    engine::Sequence _countSequence;
    engine::Sequence _completedSequence;
    engine::Sequence _wrongSequence;
    engine::Sequence _hitBounceSequence;
    engine::Sequence _hitGlowSequence;
    engine::Sequence _wordFadeSequence;
    std::vector<std::vector<engine::WeakRef<engine::ui::SpriteRenderer>>> _previewAreaRenderers;
    std::vector<std::vector<float>> _previewAreaAlphas;
    bool _hasCachedSlotRenderers = false;
    float _wrongDefaultLocalPositionX = 0.0f;
    bool _isWrongShakeActive = false;
    bool _isDoneHiddenForWrongAnimation = false;
    int _activeLetterCount = 0;
    float _backgroundWidth = 0.0f;
    bool _hasCachedDefaultVisualState = false;
    engine::Vector3 _doneBackgroundDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _previewBackgroundDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _doneTickDefaultScale{1.0f, 1.0f, 1.0f};
    engine::ui::Color _doneBackgroundDefaultColor;
    engine::ui::Color _previewBackgroundDefaultColor;
    float _targetGlowWidthOffset = 0.0f;
    float _starsShapeScale = 1.0f;
    float _starsShapeReferenceWidth = 1.0f;
    bool _isCompleted = false;
    // The running landing's callbacks; a kill that does not complete drops them.
    std::shared_ptr<Action> _onBounceComplete;
    std::shared_ptr<Action> _onLettersHidden;
};
