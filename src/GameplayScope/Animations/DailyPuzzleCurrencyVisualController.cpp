/*
 * Runs the gem's separate motions: a scale pop-in, an alpha fade and an endless idle loop on the
 * animator. The idle loop begins when the pop-in completes, or at once when the gem is shown
 * without one, and is stopped by a new pop-in, a fade-out or Reset(). Killing the pop-in with
 * completion runs its callback, which starts the idle loop, so StopIdle() has to follow such a
 * kill.
 */
#include "GameplayScope/Animations/DailyPuzzleCurrencyVisualController.h"

#include "ApplicationScope/Managers/SoundManager.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float GEM_SIZE = 1.0f;  // world units at unit scale (the holder scales it onto the cell)
constexpr float IDLE_LENGTH = 0.6f;
}  // namespace

DailyPuzzleCurrencyVisualController& DailyPuzzleCurrencyVisualController::CreateOn(engine::GameObject& object) {
    auto& sprite = object.AddComponent<engine::ui::SpriteRenderer>();
    sprite.SetSprite(GEM_SPRITE);
    sprite.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    sprite.SetSize({GEM_SIZE, GEM_SIZE});
    sprite.SetSortingLayerName("Board");
    // Between the tile texts at order 2 and the hint bubble's icons at 8 and 9 on the same layer.
    sprite.SetSortingOrder(6);
    auto& animator = object.AddComponent<engine::ui::Animator>();
    animator.AddState(CURRENCY_VISUAL_EMPTY_ANIMATION_NAME, 0.0f, true);
    animator.AddState(CURRENCY_VISUAL_IDLE_ANIMATION_NAME, IDLE_LENGTH);
    auto& controller = object.AddComponent<DailyPuzzleCurrencyVisualController>();
    controller._currencySpriteRenderer = &sprite;
    controller._animator = &animator;
    return controller;
}

void DailyPuzzleCurrencyVisualController::PlaySpawnAnimation(SoundManager* sounds) {
    if (_spawnSequence.IsActive()) _spawnSequence.Kill(true);
    StopIdle();
    engine::Transform& transform = GetGameObject().GetTransform();
    // Zero before the first tween: the gem grows from 0 to 1.2 in 0.25 s, then settles to 1 in
    // another 0.25 s, so idling starts after 0.5 s.
    transform.SetLocalScale(engine::Vector3::Zero());
    if (sounds != nullptr) sounds->PlaySound(SoundType::CharacterAppear);
    engine::WeakRef<DailyPuzzleCurrencyVisualController> self = this;
    _spawnSequence = engine::Tweens::CreateSequence();
    _spawnSequence
        .Append(engine::Tweens::Scale(transform, CURRENCY_VISUAL_SCALE_UP_VALUE, CURRENCY_VISUAL_SCALE_UP_DURATION)
                    .SetEase(engine::Ease::OutSine))
        .Append(engine::Tweens::Scale(transform, 1.0f, CURRENCY_VISUAL_SCALE_DOWN_DURATION).SetEase(engine::Ease::InOutSine));
    _spawnSequence
        .OnComplete([self] {
            if (auto* controller = self.Get()) controller->StartIdle();
        })
        .SetLink(GetGameObject());
}

void DailyPuzzleCurrencyVisualController::ShowWithoutSpawnAnimation() {
    if (_spawnSequence.IsActive()) _spawnSequence.Kill(true);
    StopIdle();
    GetGameObject().GetTransform().SetLocalScale(engine::Vector3::One());
    StartIdle();
}

void DailyPuzzleCurrencyVisualController::PlayFadeAnimation(bool isFadeOut) {
    // An earlier fade is brought to its end value first. Fading out then starts from the alpha at
    // hand, while fading in is made to start from 0.
    if (_fadeSequence.IsActive()) _fadeSequence.Kill(true);
    auto* sprite = _currencySpriteRenderer.Get();
    if (sprite == nullptr) return;
    if (isFadeOut) {
        StopIdle();
    } else {
        sprite->SetAlpha(0.0f);
    }
    _fadeSequence = engine::Tweens::Fade(*sprite, isFadeOut ? 0.0f : 1.0f,
                                         isFadeOut ? CURRENCY_VISUAL_FADE_OUT_DURATION : CURRENCY_VISUAL_FADE_IN_DURATION)
                        .SetEase(isFadeOut ? engine::Ease::InSine : engine::Ease::OutSine);
}

void DailyPuzzleCurrencyVisualController::Reset() {
    // Both tweens finish before the look is restored, since completing them can leave alpha at 0
    // and the idle loop running.
    if (_spawnSequence.IsActive()) _spawnSequence.Kill(true);
    if (_fadeSequence.IsActive()) _fadeSequence.Kill(true);
    _spawnSequence = {};
    _fadeSequence = {};
    StopIdle();
    GetGameObject().GetTransform().SetLocalScale(engine::Vector3::One());
    if (auto* sprite = _currencySpriteRenderer.Get()) sprite->SetAlpha(1.0f);
    if (auto* animator = _animator.Get()) animator->Play(CURRENCY_VISUAL_EMPTY_ANIMATION_NAME, 0, 0.0f);
}

// Waits before it plays, so the first wiggle comes 7 to 11 s after the start. Each delay counts
// from the start of the previous wiggle, whose 0.6 s is long over by then. The loop has no exit of
// its own; StopIdle() ends it.
engine::Routine DailyPuzzleCurrencyVisualController::IdleRoutine() {
    while (true) {
        co_await engine::WaitForSeconds(
            engine::Random::Range(CURRENCY_VISUAL_MIN_IDLE_ANIMATION_DELAY, CURRENCY_VISUAL_MAX_IDLE_ANIMATION_DELAY));
        if (auto* animator = _animator.Get()) animator->Play(CURRENCY_VISUAL_IDLE_ANIMATION_NAME, 0, 0.0f);
    }
}

void DailyPuzzleCurrencyVisualController::StartIdle() {
    StopIdle();
    // An inactive object gets no loop, and IsIdleRunning() then stays false until a later start.
    if (!GetGameObject().ActiveInHierarchy()) return;
    _idleRoutine = StartRoutine(IdleRoutine());
}

void DailyPuzzleCurrencyVisualController::StopIdle() {
    if (_idleRoutine) StopRoutine(*_idleRoutine);
    _idleRoutine.reset();
}
