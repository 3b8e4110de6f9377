#pragma once
#include <functional>
#include <map>
#include <vector>

#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntries.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

class SagaStepCellView;
class SagaStepVariantView;
class VorelText;
namespace engine {
class GameObject;
}

// The saga road drawn as a vertical recycling list of road cells, the top cell first, so the road
// reads from the bottom up. It brings the current step's node into view and plays one won step:
// the won node punches, the road grows piece by piece, the step's badge is collected on the way
// and the next node lights up. The panel owns the entries and every decision; this only shows.
// Main thread only.
class SagaJourneyRoadScrollView final : public engine::Component, public IQuellanDataSource {
public:
    using Action = std::function<void()>;
    using TimerTextShown = std::function<void(VorelText*)>;
    using NodeRevealed = std::function<void(engine::Vector3 worldPosition)>;
    using SoundPlayer = std::function<void(SoundType)>;

    static constexpr int NO_SCROLL_INDEX = -1;
    static constexpr float MINIMUM_SCROLL_OFFSET = 1.0f;
    static constexpr float NODE_ANCHOR_RATIO_FROM_BOTTOM = 0.3f;
    static constexpr float PROGRESS_START_DELAY = 0.5f;
    static constexpr float ROAD_START_DELAY = 0.12f;
    static constexpr float ROAD_PIECE_STAGGER = 0.07f;
    static constexpr float ROAD_PIECE_SCALE_DURATION = 0.18f;
    static constexpr float NODE_PUNCH_UP_SCALE = 1.25f;
    static constexpr float NODE_PUNCH_UP_DURATION = 0.12f;
    static constexpr float NODE_PUNCH_DOWN_SCALE = 0.95f;
    static constexpr float NODE_PUNCH_DOWN_DURATION = 0.12f;
    static constexpr float NODE_PUNCH_SETTLE_DURATION = 0.11f;
    static constexpr float SPACING = 0.0f;
    static constexpr float START_PADDING = 60.0f;
    static constexpr float END_PADDING = 140.0f;

    // The list's viewport stretched over parent, with its template cell.
    static SagaJourneyRoadScrollView& Create(engine::GameObject& parent);

    // Rebuilds the list from the top, brings that cell's node slot into view (-1: none) and
    // reports onShown a frame after; the road is hidden until then.
    void ShowRoad(const std::vector<SagaJourneyRoadCellEntry>& entries, int scrollToCellIndex, int scrollToNodeIndex,
                  TimerTextShown onFinishTimerTextShown, Action onShown);
    void PlayStepProgress(const SagaJourneyStepProgressEntry& plan, Action onRewardCollected, NodeRevealed onCurrentNodeRevealed,
                          Action onComplete);
    void RefreshVisibleCells();
    // Main-road (or tail-road) pieces of a variant in the template cell.
    int GetRoadPieceCount(SagaJourneyStepVariant variant, bool isTailRoad) const;
    // Lends the postcard card of that entry's cell: its pose, and the cell's cards hidden. False
    // (and the defaults) when the cell is not on screen.
    bool TryTakePostcard(int cellIndex, engine::Vector3& center, float& rotation, float& scale);
    void ResetView();
    void SetSoundPlayer(SoundPlayer playSound) { _playSound = std::move(playSound); }

    int GetItemCount() override { return static_cast<int>(_stepEntries->size()); }
    void SetCell(ICell& cell, int index) override;

    // ---- for tests and the screen check ----
    SagaStepCellView* GetCellView(int entryIndex) const;  // null when that entry's cell is not on screen
    bool IsStepProgressPlaying() const { return _progressSequence.IsActive(); }
    bool IsScrollingEnabled() const;
    float GetRoadAlpha() const;
    Quellan* GetList() const { return _scrollRect.Get(); }
    engine::ui::RectTransform* GetViewport() const;

private:
    engine::Routine ShowRoadRoutine(Action onShown);
    void ApplyScrollOffset();
    void AddNodePunch(engine::Sequence& sequence, float time, int cellIndex, int nodeIndex, SagaJourneyNodeState state);
    float AddRoadPieces(engine::Sequence& sequence, const SagaJourneyStepProgressEntry& plan);
    void CollectReward(int cellIndex, int rewardIndex);
    void CheckProgressComplete();
    void SetScrollingEnabled(bool isEnabled);
    void SetRoadAlpha(float alpha);
    void PlaySound(SoundType sound) const;
    bool IsCellOnScreen(const SagaStepCellView& cell) const;
    SagaStepVariantView* ActiveVariantOf(int entryIndex) const;
    SagaStepCellView* TemplateCell() const;

    static const std::vector<SagaJourneyRoadCellEntry> _emptyEntries;

    engine::WeakRef<Quellan> _scrollRect;
    engine::WeakRef<engine::ui::CanvasGroup> _fadeGroup;
    engine::WeakRef<engine::ui::RectTransform> _templateCell;
    std::map<int, engine::WeakRef<SagaStepCellView>> _cellViewsByEntryIndex;
    TimerTextShown _finishTimerTextShownAction;
    const std::vector<SagaJourneyRoadCellEntry>* _stepEntries = &_emptyEntries;
    engine::Sequence _progressSequence;
    Action _progressCompleteAction;
    Action _rewardCollectedAction;
    NodeRevealed _currentNodeRevealedAction;
    SoundPlayer _playSound;
    bool _isProgressSequenceComplete = true;
    bool _isRewardAnimationComplete = true;
    int _pendingScrollIndex = NO_SCROLL_INDEX;
    int _pendingNodeIndex = NO_SCROLL_INDEX;
    bool _isScrollRectInitialized = false;
    engine::RoutineHandle _showRoutine;
};
