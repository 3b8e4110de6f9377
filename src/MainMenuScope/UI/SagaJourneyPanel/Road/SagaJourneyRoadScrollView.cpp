/*
 * Shows the road in a recycling list and animates one won step on the cells the list has bound.
 * The list counts from the top while entries and step plans count from the bottom, so SetCell
 * flips the index and records each bound cell under its entry index; the animation and postcard
 * code find cells through that map. ShowRoad resets, then a routine fills the list, scrolls it
 * while transparent and reveals it. PlayStepProgress has to come after that, because it builds its
 * timeline from the bound cells up front. A step ends once both the sequence and the badge
 * animation have finished.
 */
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadScrollView.h"

#include <algorithm>
#include <memory>

#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepCellView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepRewardView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepVariantView.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

// The empty road that _stepEntries points to between shows. The pointer is never null, so
// GetItemCount can read it without a check.
const std::vector<SagaJourneyRoadCellEntry> SagaJourneyRoadScrollView::_emptyEntries;

namespace {
// 0.5 + 0.12 = 0.62 s: the first piece appears just as the won node, which starts its punch at
// 0.5, reaches its largest size.
constexpr float FIRST_PIECE_TIME = SagaJourneyRoadScrollView::PROGRESS_START_DELAY + SagaJourneyRoadScrollView::ROAD_START_DELAY;

// The comparisons are strict, so rects that only share an edge do not overlap: a cell whose bottom
// lies exactly on the viewport's top counts as off screen.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}
}  // namespace

SagaJourneyRoadScrollView& SagaJourneyRoadScrollView::Create(engine::GameObject& parent) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& view = UIBuilder::CreateStretched("SagaJourneyRoadScrollView", parent);
    engine::GameObject& object = view.GetGameObject();
    // Drags land anywhere on the road, not only on its pictures.
    UIBuilder::AddImage(object, UIBuilder::WHITE_SPRITE, engine::ui::Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    object.AddComponent<engine::ui::Mask>();
    auto& fade = object.AddComponent<engine::ui::CanvasGroup>();
    engine::ui::RectTransform& content =
        UIBuilder::CreateRect("Content", object, {0.5f, 1.0f}, {0.0f, 0.0f}, {SagaStepCellView::SIZE.x, 100.0f});
    // Made by the same function as the list's own cells, so node offsets and piece counts measured
    // on it hold for them as well.
    engine::ui::RectTransform& prototype = SagaStepCellView::Create(object);
    auto& list = object.AddComponent<Quellan>();
    list.SetContent(&content);
    list.SetViewport(&view);
    list.SetPrototypeCell(&prototype, [](engine::GameObject& cellParent) -> engine::ui::RectTransform& {
        return SagaStepCellView::Create(cellParent);
    });
    // The template has to outlive the list's setup: ApplyScrollOffset and GetRoadPieceCount keep
    // reading it through _templateCell.
    list.SetPreservePrototypeCell(true);
    list.SetDirection(Quellan::DirectionType::Vertical);
    list.SetSpacing(SPACING);
    list.SetStartPadding(START_PADDING);
    list.SetEndPadding(END_PADDING);
    list.SetMovementType(engine::ui::MovementType::Clamped);
    auto& scrollView = object.AddComponent<SagaJourneyRoadScrollView>();
    scrollView._scrollRect.Reset(&list);
    scrollView._fadeGroup.Reset(&fade);
    scrollView._templateCell.Reset(&prototype);
    return scrollView;
}

// ---- showing the road ----

void SagaJourneyRoadScrollView::ShowRoad(const std::vector<SagaJourneyRoadCellEntry>& entries, int scrollToCellIndex,
                                         int scrollToNodeIndex, TimerTextShown onFinishTimerTextShown, Action onShown) {
    // Comes first because it clears the entries, the pending scroll and any running step; after
    // the assignments below it would wipe them.
    ResetView();
    _finishTimerTextShownAction = std::move(onFinishTimerTextShown);
    // Only the address is kept, so the caller's vector must stay alive and in place until the next
    // ShowRoad or ResetView.
    _stepEntries = &entries;
    _pendingScrollIndex = scrollToCellIndex;
    _pendingNodeIndex = scrollToNodeIndex;
    SetRoadAlpha(0.0f);
    if (!CanStartRoutine()) return;
    _showRoutine = StartRoutine(ShowRoadRoutine(std::move(onShown)));
}

// The list is initialized once per view and reloaded from then on. Either may take several frames,
// so the routine polls until it is done before it scrolls.
engine::Routine SagaJourneyRoadScrollView::ShowRoadRoutine(Action onShown) {
    Quellan* list = _scrollRect.Get();
    if (list == nullptr) co_return;
    if (!_isScrollRectInitialized) {
        _isScrollRectInitialized = true;
        list->Initialize(this);
        while (list->IsInitializing()) co_await engine::NextFrame();
    } else {
        // The completion may come after this routine was stopped: it only touches the flag.
        auto reloaded = std::make_shared<bool>(false);
        Action onReloaded = [reloaded] { *reloaded = true; };
        list->ReloadData(this, 0, onReloaded);
        while (!*reloaded) co_await engine::NextFrame();
    }
    ApplyScrollOffset();
    // One more frame passes at the final offset while the alpha is still zero, so the player does
    // not see the list rearrange its cells.
    co_await engine::NextFrame();
    _pendingScrollIndex = NO_SCROLL_INDEX;
    SetRoadAlpha(1.0f);
    if (onShown) onShown();
}

// Works out how far the content must rise for the node to sit 30% above the viewport's bottom.
// _pendingScrollIndex is a list index counted from the top, unlike the cell indices of a step
// plan: with 5 entries, 1 means entry 3. An index past the end is cut to the last cell, and a
// negative one leaves the list at the top.
void SagaJourneyRoadScrollView::ApplyScrollOffset() {
    Quellan* list = _scrollRect.Get();
    engine::ui::RectTransform* content = list != nullptr ? list->Content() : nullptr;
    const SagaStepCellView* cell = TemplateCell();
    engine::ui::RectTransform* viewport = GetViewport();
    const int n = GetItemCount();
    if (content == nullptr || cell == nullptr || viewport == nullptr || _pendingScrollIndex < 0 || n == 0) return;
    const int listIndex = std::min(_pendingScrollIndex, n - 1);
    const SagaJourneyRoadCellEntry& entry = (*_stepEntries)[static_cast<size_t>(n - 1 - listIndex)];
    const float h = SagaStepCellView::SIZE.y;
    const float v = viewport->GetRect().height;
    const float o = cell->GetNodeCenterOffset(entry.Variant, _pendingNodeIndex);
    // h / 2 - o is the node's depth below its cell's top. The sum is its depth below the content's
    // top, less the 70% of the viewport that should stay above it: in a viewport 1000 high, a node
    // 1500 down gives t = 1500 - 700 = 800.
    float t =
        h * 0.5f - o + START_PADDING + (h + SPACING) * static_cast<float>(listIndex) - (1.0f - NODE_ANCHOR_RATIO_FROM_BOTTOM) * v;
    const float total =
        START_PADDING + END_PADDING + h * static_cast<float>(n) + SPACING * static_cast<float>(std::max(n - 1, 0));
    // Held between the two ends of the content, so a node near an end misses the 30% mark instead
    // of exposing empty space. A road shorter than the viewport gives 0, and the next check leaves
    // it where it is.
    t = t < 0.0f ? 0.0f : std::min(t, std::max(0.0f, total - v));
    if (t < MINIMUM_SCROLL_OFFSET) return;
    // The offset is added to the present position, which relies on the list having just been set
    // up or reloaded from the top. The two calls after it let the list catch up with a move it did
    // not make itself.
    content->SetAnchoredPosition(content->AnchoredPosition() + engine::Vector2{0.0f, t});
    list->OnValueChangedListener({0.0f, 0.0f});
    list->SyncScrollState();
}

void SagaJourneyRoadScrollView::SetCell(ICell& cell, int index) {
    auto* view = dynamic_cast<SagaStepCellView*>(&cell);
    const int n = GetItemCount();
    // With 10 entries, list index 0 is entry 9 and list index 9 is entry 0.
    const int entryIndex = n - 1 - index;
    if (view == nullptr || entryIndex < 0 || entryIndex >= n) return;
    // A recycled view is still recorded under the entry it showed before. When a view moves from
    // entry 9 to entry 4, key 9 must go, or GetCellView(9) would hand out a cell that now shows
    // entry 4.
    for (auto it = _cellViewsByEntryIndex.begin(); it != _cellViewsByEntryIndex.end();) {
        if (it->first != entryIndex && it->second.Get() == view)
            it = _cellViewsByEntryIndex.erase(it);
        else
            ++it;
    }
    _cellViewsByEntryIndex[entryIndex] = view;
    view->Bind((*_stepEntries)[static_cast<size_t>(entryIndex)], _finishTimerTextShownAction);
}

void SagaJourneyRoadScrollView::RefreshVisibleCells() {
    const int n = GetItemCount();
    for (auto& [entryIndex, weak] : _cellViewsByEntryIndex) {
        SagaStepCellView* view = weak.Get();
        // The panel's vector may have shrunk since the cells were bound, and a destroyed cell
        // leaves an empty reference behind.
        if (view != nullptr && entryIndex < n)
            view->Bind((*_stepEntries)[static_cast<size_t>(entryIndex)], _finishTimerTextShownAction);
    }
}

// ---- the won step ----

void SagaJourneyRoadScrollView::PlayStepProgress(const SagaJourneyStepProgressEntry& plan, Action onRewardCollected,
                                                 NodeRevealed onCurrentNodeRevealed, Action onComplete) {
    // The old sequence goes before the actions are replaced, so that its callbacks do not reach
    // the new step's actions.
    if (_progressSequence.IsActive()) _progressSequence.Kill(false);
    _progressCompleteAction = std::move(onComplete);
    _rewardCollectedAction = std::move(onRewardCollected);
    _currentNodeRevealedAction = std::move(onCurrentNodeRevealed);
    _isProgressSequenceComplete = false;
    // True from the start, so a step without a badge ends with the sequence alone; CollectReward
    // lowers it when a badge starts to play.
    _isRewardAnimationComplete = true;
    // A drag now could recycle a cell whose node or pieces the sequence is about to animate.
    // CheckProgressComplete or ResetView turns scrolling back on.
    SetScrollingEnabled(false);

    engine::Sequence sequence = engine::Tweens::CreateSequence();
    AddNodePunch(sequence, PROGRESS_START_DELAY, plan.CompletedNodeCellIndex, plan.CompletedNodeIndexInCell,
                 SagaJourneyNodeState::Completed);
    const float currentTime = AddRoadPieces(sequence, plan);
    // A negative index means there is no next node, so neither its punch nor the reveal callback
    // is added.
    if (plan.CurrentNodeCellIndex >= 0) {
        AddNodePunch(sequence, currentTime, plan.CurrentNodeCellIndex, plan.CurrentNodeIndexInCell,
                     SagaJourneyNodeState::Current);
        engine::WeakRef<SagaJourneyRoadScrollView> self(this);
        const int cellIndex = plan.CurrentNodeCellIndex;
        const int nodeIndex = plan.CurrentNodeIndexInCell;
        // The node is looked up when the callback runs, so the position passed on is the one it
        // has at that moment.
        sequence.InsertCallback(currentTime, [self, cellIndex, nodeIndex] {
            SagaJourneyRoadScrollView* view = self.Get();
            SagaStepVariantView* variant = view != nullptr ? view->ActiveVariantOf(cellIndex) : nullptr;
            engine::Transform* node = variant != nullptr ? variant->GetNodeTransform(nodeIndex) : nullptr;
            if (node != nullptr && view->_currentNodeRevealedAction) view->_currentNodeRevealedAction(node->Position());
        });
    }
    engine::WeakRef<SagaJourneyRoadScrollView> self(this);
    sequence.OnComplete([self] {
        if (SagaJourneyRoadScrollView* view = self.Get()) {
            view->_isProgressSequenceComplete = true;
            view->CheckProgressComplete();
        }
    });
    sequence.SetLink(GetGameObject());
    _progressSequence = sequence;
}

void SagaJourneyRoadScrollView::AddNodePunch(engine::Sequence& sequence, float time, int cellIndex, int nodeIndex,
                                             SagaJourneyNodeState state) {
    SagaStepCellView* cell = GetCellView(cellIndex);
    SagaStepVariantView* variant = cell != nullptr ? cell->GetActiveVariantView() : nullptr;
    engine::Transform* node = variant != nullptr ? variant->GetNodeTransform(nodeIndex) : nullptr;
    if (node == nullptr) return;
    engine::WeakRef<SagaStepVariantView> weakVariant(variant);
    const engine::ui::Sprite sprite = cell->GetNodeSprite(state);
    sequence.InsertCallback(time, [weakVariant, nodeIndex, sprite] {
        if (SagaStepVariantView* view = weakVariant.Get()) view->SetNodeSprite(nodeIndex, sprite);
    });
    sequence.Insert(time,
                    engine::Tweens::Scale(*node, NODE_PUNCH_UP_SCALE, NODE_PUNCH_UP_DURATION).SetEase(engine::Ease::OutQuad));
    sequence.Insert(time + NODE_PUNCH_UP_DURATION,
                    engine::Tweens::Scale(*node, NODE_PUNCH_DOWN_SCALE, NODE_PUNCH_DOWN_DURATION).SetEase(engine::Ease::InQuad));
    sequence.Insert(time + NODE_PUNCH_UP_DURATION + NODE_PUNCH_DOWN_DURATION,
                    engine::Tweens::Scale(*node, 1.0f, NODE_PUNCH_SETTLE_DURATION).SetEase(engine::Ease::OutQuad));
}

// Queues the growing pieces and, with the middle one, the badge; returns the time at which the
// next node may punch. Eight pieces without a badge start at 0.62, 0.69 and so on up to 1.11, and
// the last is full size at 1.29. With a badge, it is collected at piece 4, at 0.90, and pieces 5
// to 7 are held back by the length of its fade.
float SagaJourneyRoadScrollView::AddRoadPieces(engine::Sequence& sequence, const SagaJourneyStepProgressEntry& plan) {
    SagaStepVariantView* variant = ActiveVariantOf(plan.RoadCellIndex);
    if (variant == nullptr) return FIRST_PIECE_TIME;
    SagaStepVariantView* rewardVariant = ActiveVariantOf(plan.RewardCellIndex);
    const SagaStepRewardView* badge = rewardVariant != nullptr ? rewardVariant->GetRewardView(plan.RewardIndexInCell) : nullptr;
    // A hidden badge counts as no reward: the road then grows without a pause and with the plain
    // sound.
    const bool hasReward = badge != nullptr && badge->GetGameObject().ActiveSelf();
    engine::WeakRef<SagaJourneyRoadScrollView> self(this);
    if (!hasReward) {
        sequence.InsertCallback(FIRST_PIECE_TIME, [self] {
            if (SagaJourneyRoadScrollView* view = self.Get()) view->PlaySound(SoundType::SagaRoadEmptyProgress);
        });
    }
    const int count = plan.RoadPieceCount;
    const int middle = count / 2;
    float pause = 0.0f;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* piece = variant->GetRoadPiece(plan.IsTailRoad, plan.RoadPieceStartIndex + i);
        if (piece == nullptr) continue;
        const float time = pause + FIRST_PIECE_TIME + ROAD_PIECE_STAGGER * static_cast<float>(i);
        SoundType sound = SoundType::Undefined;
        if (hasReward && i == 0) sound = SoundType::SagaRoadRewardFirstPiece;
        // With 8 pieces this falls on piece 5, the first after the pause. With 1 or 2 pieces no
        // such piece exists, so this sound is not played.
        if (hasReward && i == middle + 1) sound = SoundType::SagaRoadAfterRewardPiece;
        engine::WeakRef<engine::GameObject> weakPiece(piece);
        sequence.InsertCallback(time, [self, weakPiece, sound] {
            engine::GameObject* object = weakPiece.Get();
            if (object == nullptr) return;
            // The zero scale comes before activation, or the piece could flash at its old size
            // until the tween's first update.
            object->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
            object->SetActive(true);
            if (SagaJourneyRoadScrollView* view = self.Get(); view != nullptr && sound != SoundType::Undefined)
                view->PlaySound(sound);
        });
        engine::Tween grow = engine::Tweens::Virtual(0.0f, 1.0f, ROAD_PIECE_SCALE_DURATION, [weakPiece](float value) {
                                 if (engine::GameObject* object = weakPiece.Get())
                                     object->GetTransform().SetLocalScale({value, value, 1.0f});
                             }).SetEase(engine::Ease::OutBack);
        sequence.Insert(time, grow);
        if (hasReward && i == middle) {
            const int cellIndex = plan.RewardCellIndex;
            const int rewardIndex = plan.RewardIndexInCell;
            sequence.InsertCallback(time, [self, cellIndex, rewardIndex] {
                if (SagaJourneyRoadScrollView* view = self.Get()) view->CollectReward(cellIndex, rewardIndex);
            });
            // Set after the middle piece has taken its own time, so only the pieces behind it
            // shift.
            pause = SagaStepRewardView::GetCollectedFadeEndDuration();
        }
    }
    const int last = std::max(count - 1, 0);
    const float collected = SagaStepRewardView::GetCollectedFadeEndDuration();
    // t1 is the end of the last piece, t2 the end of the badge's fade. With 1 or 2 pieces the
    // middle piece is also the last, so t1 holds no pause and t2 can be the later one.
    const float t1 = FIRST_PIECE_TIME + ROAD_PIECE_STAGGER * static_cast<float>(last) +
                     (hasReward && middle < last ? collected : 0.0f) + ROAD_PIECE_SCALE_DURATION;
    const float t2 = FIRST_PIECE_TIME + ROAD_PIECE_STAGGER * static_cast<float>(middle) + collected;
    return hasReward ? std::max(t1, t2) : t1;
}

void SagaJourneyRoadScrollView::CollectReward(int cellIndex, int rewardIndex) {
    SagaStepVariantView* variant = ActiveVariantOf(cellIndex);
    SagaStepRewardView* badge = variant != nullptr ? variant->GetRewardView(rewardIndex) : nullptr;
    // Checked again at play time, since the badge may have been hidden after the sequence was
    // built.
    if (badge == nullptr || !badge->GetGameObject().ActiveSelf()) return;
    // Lowered before the animation starts, so that even a callback that came at once would leave
    // it true.
    _isRewardAnimationComplete = false;
    engine::WeakRef<SagaJourneyRoadScrollView> self(this);
    badge->PlayCollectedAnimation([self] {
        if (SagaJourneyRoadScrollView* view = self.Get()) {
            view->_isRewardAnimationComplete = true;
            view->CheckProgressComplete();
        }
    });
    if (_rewardCollectedAction) _rewardCollectedAction();
}

// Called by both the sequence and the badge: whichever finishes first stops at the check, and the
// later one gets through.
void SagaJourneyRoadScrollView::CheckProgressComplete() {
    if (!_isProgressSequenceComplete || !_isRewardAnimationComplete) return;
    SetScrollingEnabled(true);
    // Taken out before the call, so a handler that starts another step keeps the action it sets,
    // and a second pass calls nothing. A moved-from std::function has unspecified content, hence
    // the explicit nullptr.
    Action onComplete = std::move(_progressCompleteAction);
    _progressCompleteAction = nullptr;
    if (onComplete) onComplete();
}

// ---- the postcard ----

bool SagaJourneyRoadScrollView::TryTakePostcard(int cellIndex, engine::Vector3& center, float& rotation, float& scale) {
    center = {};
    rotation = 0.0f;
    scale = 1.0f;
    SagaStepCellView* cell = GetCellView(cellIndex);
    if (cell == nullptr || !IsCellOnScreen(*cell)) return false;
    // Read into locals, so a failed lookup leaves the defaults in the caller's variables.
    engine::Vector3 poseCenter;
    float poseRotation = 0.0f;
    float poseScale = 1.0f;
    if (!cell->TryGetPostcardPose(poseCenter, poseRotation, poseScale)) return false;
    center = poseCenter;
    rotation = poseRotation;
    scale = poseScale;
    cell->SetPostcardVisible(false);
    return true;
}

// ---- reset ----

void SagaJourneyRoadScrollView::ResetView() {
    // The routine is stopped first, or it could later scroll and reveal a road that has been
    // cleared.
    if (_showRoutine) StopRoutine(_showRoutine);
    _showRoutine = {};
    // Emptied before the kill below, so a callback it may run finds no action to call.
    _progressCompleteAction = nullptr;
    _rewardCollectedAction = nullptr;
    _currentNodeRevealedAction = nullptr;
    _isProgressSequenceComplete = true;
    _isRewardAnimationComplete = true;
    if (_progressSequence.IsActive()) _progressSequence.Kill(true);
    _progressSequence = {};
    for (auto& [entryIndex, weak] : _cellViewsByEntryIndex) {
        (void)entryIndex;
        SagaStepCellView* cell = weak.Get();
        SagaStepVariantView* variant = cell != nullptr ? cell->GetActiveVariantView() : nullptr;
        // The number of badges is not known here, so the loop runs until GetRewardView returns
        // null. It has to come before the map is cleared, which is the only way to these cells.
        for (int i = 0; variant != nullptr && variant->GetRewardView(i) != nullptr; ++i) variant->GetRewardView(i)->ResetView();
    }
    _cellViewsByEntryIndex.clear();
    _stepEntries = &_emptyEntries;
    _pendingScrollIndex = NO_SCROLL_INDEX;
    SetScrollingEnabled(true);
    SetRoadAlpha(1.0f);
}

// ---- helpers ----

SagaStepCellView* SagaJourneyRoadScrollView::GetCellView(int entryIndex) const {
    const auto it = _cellViewsByEntryIndex.find(entryIndex);
    return it != _cellViewsByEntryIndex.end() ? it->second.Get() : nullptr;
}

SagaStepVariantView* SagaJourneyRoadScrollView::ActiveVariantOf(int entryIndex) const {
    SagaStepCellView* cell = GetCellView(entryIndex);
    return cell != nullptr ? cell->GetActiveVariantView() : nullptr;
}

SagaStepCellView* SagaJourneyRoadScrollView::TemplateCell() const {
    engine::ui::RectTransform* rect = _templateCell.Get();
    return rect != nullptr ? rect->GetGameObject().GetComponent<SagaStepCellView>() : nullptr;
}

// Read from the template, so it can answer before any road is shown, when the entries are still
// being built.
int SagaJourneyRoadScrollView::GetRoadPieceCount(SagaJourneyStepVariant variant, bool isTailRoad) const {
    const SagaStepCellView* cell = TemplateCell();
    return cell != nullptr ? cell->GetRoadPieceCount(variant, isTailRoad) : 0;
}

// Being in the map is not enough, since a bound cell may lie outside the viewport; the rects are
// compared in world space.
bool SagaJourneyRoadScrollView::IsCellOnScreen(const SagaStepCellView& cell) const {
    const engine::ui::RectTransform* viewport = GetViewport();
    const auto* rect = engine::ui::RectTransform::Of(cell.GetGameObject());
    if (viewport == nullptr || rect == nullptr || !cell.GetGameObject().ActiveInHierarchy()) return false;
    return Overlap(rect->WorldRect(), viewport->WorldRect());
}

// Create makes this component's own object the list's viewport.
engine::ui::RectTransform* SagaJourneyRoadScrollView::GetViewport() const {
    return engine::ui::RectTransform::Of(GetGameObject());
}

void SagaJourneyRoadScrollView::SetScrollingEnabled(bool isEnabled) {
    Quellan* list = _scrollRect.Get();
    if (list == nullptr) return;
    // Stopped as well as locked, or leftover momentum could carry the road on during the step.
    if (!isEnabled) list->StopMovement();
    list->SetVertical(isEnabled);
}

bool SagaJourneyRoadScrollView::IsScrollingEnabled() const {
    const Quellan* list = _scrollRect.Get();
    return list != nullptr && list->Vertical();
}

void SagaJourneyRoadScrollView::SetRoadAlpha(float alpha) {
    if (engine::ui::CanvasGroup* group = _fadeGroup.Get()) group->SetAlpha(alpha);
}

float SagaJourneyRoadScrollView::GetRoadAlpha() const {
    const engine::ui::CanvasGroup* group = _fadeGroup.Get();
    return group != nullptr ? group->Alpha() : 1.0f;
}

void SagaJourneyRoadScrollView::PlaySound(SoundType sound) const {
    if (_playSound) _playSound(sound);
}
