#pragma once
#include <optional>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Animator.h"
#include "engine/ui/SpriteRenderer.h"

class SoundManager;

// The gem's drawing: pop-in, an idle wiggle every 7 to 11 s, and the board fades. Main thread only.
class DailyPuzzleCurrencyVisualController final : public engine::Component {
public:
    static constexpr const char* GEM_SPRITE = "Board/daily_puzzle_gem";
    static constexpr float CURRENCY_VISUAL_SCALE_UP_VALUE = 1.2f;
    static constexpr float CURRENCY_VISUAL_SCALE_UP_DURATION = 0.25f;
    static constexpr float CURRENCY_VISUAL_SCALE_DOWN_DURATION = 0.25f;
    static constexpr float CURRENCY_VISUAL_MIN_IDLE_ANIMATION_DELAY = 7.0f;
    static constexpr float CURRENCY_VISUAL_MAX_IDLE_ANIMATION_DELAY = 11.0f;
    static constexpr float CURRENCY_VISUAL_FADE_OUT_DURATION = 0.25f;
    static constexpr float CURRENCY_VISUAL_FADE_IN_DURATION = 0.3f;
    static constexpr const char* CURRENCY_VISUAL_IDLE_ANIMATION_NAME = "Idle";
    static constexpr const char* CURRENCY_VISUAL_EMPTY_ANIMATION_NAME = "Empty";

    // Adds the gem sprite and its animator to `object`.
    static DailyPuzzleCurrencyVisualController& CreateOn(engine::GameObject& object);

    // sounds: the pop-in's sound, none when null.
    void PlaySpawnAnimation(SoundManager* sounds = nullptr);
    void ShowWithoutSpawnAnimation();
    // Fading out stops the idle wiggle; fading in does not bring it back.
    void PlayFadeAnimation(bool isFadeOut);
    void Reset();

    bool IsIdleRunning() const { return _idleRoutine.has_value(); }
    engine::ui::SpriteRenderer* CurrencySprite() const { return _currencySpriteRenderer.Get(); }

private:
    engine::Routine IdleRoutine();
    void StartIdle();
    void StopIdle();

    engine::WeakRef<engine::ui::SpriteRenderer> _currencySpriteRenderer;
    engine::WeakRef<engine::ui::Animator> _animator;
    engine::Sequence _spawnSequence;
    engine::Tween _fadeSequence;
    std::optional<engine::RoutineHandle> _idleRoutine;
};
