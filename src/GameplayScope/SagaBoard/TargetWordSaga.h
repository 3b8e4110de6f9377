#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/PoolingSystem/IPoolable.h"
#include "GameplayScope/SagaBoard/SagaGoalsFader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Color.h"


// One saga goal group: a plate with an empty letter row of the group's word length and a
// counter of the words of that length still to find. A found word lands in the letter row,
// bounces the group and leaves; the last one turns the counter into a tick. Board-local world
// units, centred on this object. Pooled; main thread only.
class TargetWordSaga final : public engine::Component, public IPoolable {
public:
    static constexpr const char* PLATE_SPRITE = "Board/saga_goal_group";
    static constexpr const char* SLOT_SPRITE = "Board/saga_goal_slot";
    static constexpr const char* TICK_SPRITE = "Board/saga_goal_tick";
    static constexpr const char* SORTING_LAYER = "Board";

    static constexpr float SLOT_SIZE = 0.3f;
    static constexpr float SLOT_GAP = 0.04f;
    static constexpr float HORIZONTAL_PADDING = 0.14f;
    static constexpr float MIN_CONTENT_WIDTH = 0.7f;
    static constexpr float CONTENT_HEIGHT = 0.8f;
    static constexpr float LETTER_ROW_Y = 0.14f;
    static constexpr float COUNTER_Y = -0.22f;
    static constexpr float LETTER_FONT_SIZE = 0.22f;
    static constexpr float COUNTER_FONT_SIZE = 0.26f;
    static constexpr float TICK_SIZE = 0.3f;

    // Landing of a found word; the view's defaults unless a caller sets others.
    static constexpr float DEFAULT_HIT_BOUNCE_DOWN_SCALE = 0.9f;
    static constexpr float DEFAULT_HIT_BOUNCE_DOWN_DURATION = 0.1f;
    static constexpr engine::Ease DEFAULT_HIT_BOUNCE_DOWN_EASE = engine::Ease::OutQuad;
    static constexpr float HIT_BOUNCE_UP_DURATION = 0.15f;
    static constexpr float LANDED_LETTERS_HOLD_DURATION = 0.3f;
    static constexpr float LANDED_LETTERS_FADE_DURATION = 0.15f;
    // The completed tick: grows past its size, shrinks under it, settles.
    static constexpr float TICK_SCALE_UP_DURATION = 0.2f;
    static constexpr float TICK_SCALE_DOWN_DURATION = 0.1f;
    static constexpr float TICK_SETTLE_DURATION = 0.1f;
    static constexpr float TICK_SCALE_UP = 1.25f;
    static constexpr float TICK_SCALE_DOWN = 0.9f;
    // The counter's punch when it falls.
    static constexpr float COUNTER_PUNCH_SCALE = 1.25f;
    static constexpr float COUNTER_PUNCH_DURATION = 0.1f;
    // The already-found shake.
    static constexpr float SHAKE_DURATION = 0.25f;
    static constexpr float SHAKE_OFFSET = 0.03f;
    static constexpr int SHAKE_STEP_COUNT = 3;
    static constexpr float ALREADY_FOUND_HOLD_DURATION = 0.2f;

    static TargetWordSaga& CreateInstance(engine::GameObject& parent);

    // Sets the length and both counts, and builds the letter row and the counter.
    void Initialize(int wordLength, int totalWordCount);
    void Reset() override;

    int WordLength() const { return _wordLength; }
    int RemainingWordCount() const { return _remainingWordCount; }
    int TotalWordCount() const { return _totalWordCount; }
    bool IsShowingCompleted() const { return _isShowingCompleted; }
    // The word the letter row shows right now (landing or already found); empty when none.
    const std::u16string& ShownWord() const { return _shownWord; }
    bool IsPlayingAlreadyFound() const { return _alreadyFoundSequence.IsActive(); }

    // Lands a found word (as the group's last when fewer than 2 remain); onBounceComplete after
    // the landing bounce, onLettersHidden when the landed letters are gone. Either may be empty.
    void PlayWordFoundAnimation(const std::u16string& word, std::function<void()> onBounceComplete,
                                std::function<void()> onLettersHidden);
    // Ends a running landing at once; its callbacks run.
    void FinishWordFoundAnimation();
    void PlayCountDecreaseAnimation(int remaining);
    void ApplyCountInstant(int remaining);
    void PlayCompletedAnimation();
    void PlayAlreadyFoundAnimation(const std::u16string& word, float shakeStartDelay);
    void StopAlreadyFoundAnimation();

    // ---- goals fade ----
    void CacheGoalsFadeRestColors();
    void PlayGoalsFade(bool isFadeOut, float duration, engine::Ease ease);
    void RestoreGoalsFade();
    void StopForLevelWinFade();

    // ---- sizes and positions ----
    float GetContentWidth() const;
    float GetContentHeight() const { return CONTENT_HEIGHT; }
    float GetContentWorldHeight() const;
    engine::Vector3 GetWorldPosition() const;
    // The centre of the letter row, where a found word lands.
    engine::Vector3 GetFlightTargetPosition() const;
    float GetHitBounceDownScale() const { return _hitBounceDownScale; }
    float GetHitBounceDownDuration() const { return _hitBounceDownDuration; }
    engine::Ease GetHitBounceDownEase() const { return _hitBounceDownEase; }
    float GetSecondsUntilCompletedTickEnds() const;
    bool ContainsWorldPoint(engine::Vector3 worldPoint) const;

private:
    void EnsureSlots(int count);
    void LayOut();
    void ShowWordInRow(const std::u16string& word, engine::ui::Color letterColor);
    void HideWordInRow();
    void RefreshCounter();
    void ShowCompletedInstant(bool completed);
    void KillAnimations();

    engine::WeakRef<engine::ui::SpriteRenderer> _plate;
    engine::WeakRef<engine::ui::SpriteRenderer> _tick;
    engine::WeakRef<engine::ui::Text> _counterText;
    engine::WeakRef<engine::GameObject> _row;
    std::vector<engine::WeakRef<engine::ui::SpriteRenderer>> _slots;  // children of the row
    std::vector<engine::WeakRef<engine::ui::Text>> _letters;           // one per slot

    int _wordLength = 0;
    int _totalWordCount = 0;
    int _remainingWordCount = 0;
    bool _isShowingCompleted = false;
    std::u16string _shownWord;
    float _hitBounceDownScale = DEFAULT_HIT_BOUNCE_DOWN_SCALE;
    float _hitBounceDownDuration = DEFAULT_HIT_BOUNCE_DOWN_DURATION;
    engine::Ease _hitBounceDownEase = DEFAULT_HIT_BOUNCE_DOWN_EASE;

    engine::Sequence _wordFoundSequence;
    // The running landing's callbacks; Reset drops them so a pooled view calls nobody back.
    std::shared_ptr<std::function<void()>> _bounceCallback;
    std::shared_ptr<std::function<void()>> _lettersHiddenCallback;
    engine::Sequence _counterSequence;
    engine::Sequence _completedSequence;
    engine::Sequence _alreadyFoundSequence;
    SagaGoalsFader _goalsFader;
    float _restRowX = 0.0f;

};
