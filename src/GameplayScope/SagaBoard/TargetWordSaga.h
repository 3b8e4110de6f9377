#pragma once
#include <functional>
#include <string>

#include "Core/PoolingSystem/IPoolable.h"
#include "GameplayScope/SagaBoard/SagaGoalsFader.h"
#include "GameplayScope/SagaBoard/TargetWordSagaVisualController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"

// One saga goal group: how many words of one length are still to find, drawn by its visual
// controller (a frame with a slot per letter and a counter; the landing, repeat and completed
// looks). Board-local world units, centred on this object. Pooled; main thread only.
class TargetWordSaga final : public engine::Component, public IPoolable {
public:
    static constexpr const char* PLATE_SPRITE = "Board/saga_goal_group";
    static constexpr const char* SLOT_SPRITE = "Board/saga_goal_slot";
    static constexpr const char* TICK_SPRITE = "Board/saga_goal_tick";
    static constexpr const char* GLOW_SPRITE = "Board/saga_goal_glow";
    static constexpr const char* BADGE_SPRITE = "Board/saga_goal_badge";
    static constexpr const char* SPARK_SPRITE = "Board/saga_goal_spark";
    static constexpr const char* SORTING_LAYER = "Board";

    // The template: slots for words of up to SLOT_COUNT letters, and the sizes of its pieces.
    static constexpr int SLOT_COUNT = 12;
    static constexpr float FRAME_HEIGHT = 0.46f;
    static constexpr float SLOT_SIZE = 0.22f;
    static constexpr float GLOW_MARGIN = 0.07f;
    static constexpr float BADGE_SIZE = 0.21f;
    static constexpr float TICK_SIZE = 0.3f;
    static constexpr float MAIN_FONT_SIZE = 0.24f;
    static constexpr float COUNTER_FONT_SIZE = 0.15f;

    static TargetWordSaga& CreateInstance(engine::GameObject& parent);

    // Stores the length and the count (all still to find) and builds the group.
    void Initialize(int wordLength, int totalWordCount);
    void Reset() override;

    int WordLength() const { return _wordLength; }
    int RemainingWordCount() const { return _remainingWordCount; }
    int TotalWordCount() const { return _totalWordCount; }
    // Only stores the count.
    void SetRemainingWordCount(int remainingWordCount) { _remainingWordCount = remainingWordCount; }
    bool IsShowingCompleted() const { return Visual().IsCompleted(); }
    // The word the group shows right now (landing or already found); empty when none.
    std::u16string ShownWord() const;
    bool IsPlayingAlreadyFound() const { return Visual().IsPlayingAlreadyFound(); }
    TargetWordSagaVisualController& Visual() const { return *_visualController; }

    // Lands a found word (as the group's last when fewer than 2 remain); onBounceComplete after
    // the landing bounce, onLettersHidden when the landed word is gone. Either may be empty.
    void PlayWordFoundAnimation(const std::u16string& word, std::function<void()> onBounceComplete,
                                std::function<void()> onLettersHidden);
    // Ends a running landing at once; its callbacks run.
    void FinishWordFoundAnimation() { Visual().CompleteWordRevealAnimation(); }
    void PlayAlreadyFoundAnimation(const std::u16string& word, float shakeStartDelay);
    void StopAlreadyFoundAnimation() { Visual().StopAlreadyFoundAnimation(); }
    void PlayCountDecreaseAnimation(int remainingWordCount);
    void ApplyCountInstant(int remainingWordCount);
    void PlayCompletedAnimation() { Visual().PlayCompletedAnimation(); }
    void StopForLevelWinFade() { Visual().StopForLevelWinFade(); }

    // ---- goals fade ----
    void CacheGoalsFadeRestColors();
    void PlayGoalsFade(bool isFadeOut, float duration, engine::Ease ease);
    void RestoreGoalsFade();

    // ---- sizes and positions ----
    engine::Vector3 GetWorldPosition() const { return GetTransform().Position(); }
    engine::Vector3 GetFlightTargetPosition() const { return Visual().GetFlightTargetPosition(); }
    // The width the rows are packed with.
    float GetContentWidth() const { return Visual().GetBackgroundWidth(); }
    float GetContentHeight() const { return Visual().GetContentHeight(); }
    float GetContentWorldHeight() const;
    float GetHitBounceDownScale() const { return Visual().GetHitBounceDownScale(); }
    float GetHitBounceDownDuration() const { return Visual().GetHitBounceDownDuration(); }
    engine::Ease GetHitBounceDownEase() const { return Visual().GetHitBounceDownEase(); }
    float GetSecondsUntilCompletedTickEnds() const { return Visual().GetSecondsUntilCompletedTickEnds(); }
    bool ContainsWorldPoint(engine::Vector3 worldPoint) const { return Visual().ContainsWorldPoint(worldPoint); }

private:
    TargetWordSagaVisualController* _visualController = nullptr;  // on this object
    SagaGoalsFader _goalsFader;
    int _wordLength = 0;
    int _totalWordCount = 0;
    int _remainingWordCount = 0;
};
