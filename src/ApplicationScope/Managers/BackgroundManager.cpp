/*
 * Keeps the chapter picture in step with two stored numbers, the displayed index and the progress
 * index. LoadIndexSprite gets a picture from the cache or the resources, and ShowOnParent draws it
 * or the fallback found at start-up. Moving on has two stages: an advance is resolved, either to
 * the next index or to a replay, and is then applied by storing both numbers, with or without a
 * slide. Background work goes through StartTask so that Reset can stop it. Initialize comes first,
 * since showing the stored picture needs the parent it finds.
 */
#include "ApplicationScope/Managers/BackgroundManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ApplicationScope/UI/MainMenuBackgroundView.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// A sprite the registry cannot draw (gone, or never known) counts as no picture.
bool IsDrawable(const engine::ui::Sprite& sprite) { return sprite.IsValid() && sprite.Info() != nullptr; }
}  // namespace

void BackgroundManager::DeclareMembers(InjectionMembers& members) {
    members.Of<BackgroundManager, VorelManager>().Inject(_uiLayerManager);
}

void BackgroundManager::Initialize() {
    // The dedicated background parent is preferred; the Background layer itself serves when there
    // is none.
    engine::GameObject* parent = _uiLayerManager != nullptr ? _uiLayerManager->GetBackgroundParent() : nullptr;
    if (parent == nullptr && _uiLayerManager != nullptr) parent = _uiLayerManager->GetLayerParent(UISortingLayer::Background);
    _backgroundParent = parent;
    ResourcesScope* resources = GetResourcesScope();
    engine::GameObject* view = resources != nullptr ? resources->GetMainMenuBackgroundView() : nullptr;
    if (view != nullptr) {
        engine::GameObject* layer =
            _uiLayerManager != nullptr ? _uiLayerManager->GetLayerParent(UISortingLayer::Background) : nullptr;
        if (layer != nullptr) view->SetParent(layer, false);
        view->SetActive(false);
        _mainMenuBackground = view;
    }
    // The name has to be read before a chapter picture replaces the built-in one on this image.
    // The empty check keeps the first name found if Initialize runs again without a Reset.
    if (_fallbackSprite.empty() && parent != nullptr) {
        if (auto* image = parent->GetComponent<engine::ui::Image>()) _fallbackSprite = image->GetSprite().Name();
    }
    StartBackgroundCacheManagement(GetBackgroundProgressIndex());
}

// Stopping the tasks also ends a running slide routine, whose local guards release the menu lock
// and destroy the half-shown picture. The parent references are dropped only after that.
void BackgroundManager::Reset() {
    _backgroundChangeSequence.Kill(false);
    _backgroundChangeSequence = {};
    for (const auto& task : _tasks) task->Stop();
    _tasks.clear();
    _isMainMenuBackgroundPaused = false;
    _backgroundParent = nullptr;
    _mainMenuBackground = nullptr;
    _fallbackSprite.clear();
    _backgroundSpriteCache.clear();
}

void BackgroundManager::ShowMainMenuBackground() {
    engine::GameObject* view = _mainMenuBackground.Get();
    if (view == nullptr) return;
    view->GetTransform().SetAsLastSibling();
    auto* animation = view->GetComponent<MainMenuBackgroundView>();
    // Set by KeepMainMenuBackgroundForDailyPuzzle: the frozen animation is resumed instead of
    // going through Show. Clearing the flag sends the next call down the normal path again.
    if (_isMainMenuBackgroundPaused) {
        _isMainMenuBackgroundPaused = false;
        if (animation != nullptr) animation->ResumeAnimation();
        view->SetActive(true);
        return;
    }
    if (animation != nullptr) {
        animation->Show();
    } else {
        view->SetActive(true);
    }
}

// Clears the paused flag even when the view is gone, so a later show goes through Show and not
// through resume.
void BackgroundManager::HideMainMenuBackground() {
    _isMainMenuBackgroundPaused = false;
    engine::GameObject* view = _mainMenuBackground.Get();
    if (view == nullptr) return;
    if (auto* animation = view->GetComponent<MainMenuBackgroundView>()) {
        animation->Hide();
    } else {
        view->SetActive(false);
    }
}

// Leaves the view visible and in front but with its animation paused. The flag set at the end
// tells the next ShowMainMenuBackground to resume it.
void BackgroundManager::KeepMainMenuBackgroundForDailyPuzzle() {
    engine::GameObject* view = _mainMenuBackground.Get();
    if (view == nullptr) return;
    view->GetTransform().SetAsLastSibling();
    if (!view->ActiveSelf()) view->SetActive(true);
    if (auto* animation = view->GetComponent<MainMenuBackgroundView>()) animation->PauseAnimation();
    _isMainMenuBackgroundPaused = true;
}

int BackgroundManager::GetActiveBackgroundId() const {
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetPlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY) : 0;
}

// Takes the larger value so that the counter can't fall behind the picture on display: with a
// stored counter of 3 and a displayed index of 5 the result is 5, and the next chapter is 6.
// Without a data scope it is 0.
int BackgroundManager::GetBackgroundProgressIndex() const {
    const DataScope* data = GetDataScope();
    if (data == nullptr) return 0;
    return std::max(data->GetPlayerConfig(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY),
                    data->GetPlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY));
}

engine::ui::Sprite BackgroundManager::CachedSprite(int backgroundId) const {
    const auto it = _backgroundSpriteCache.find(backgroundId);
    return it != _backgroundSpriteCache.end() ? it->second : engine::ui::Sprite{};
}

void BackgroundManager::ChangeBackgroundSprite() {
    if (!_backgroundParent.IsAlive()) return;
    StartTask([this] { return ShowStoredBackground(); });
}

engine::Routine BackgroundManager::PrepareGameplayBackground() {
    if (!_backgroundParent.IsAlive()) co_return;
    // A host that does not answer must not hold the level's start for its download time-outs.
    const double deadline = engine::Time::UnscaledTime() + GAMEPLAY_BACKGROUND_WAIT_LIMIT;
    // The load runs as a task of its own, so giving up the wait below does not cancel it.
    std::shared_ptr<VorelTask> task = StartTask([this] { return ShowStoredBackground(); });
    if (task == nullptr) co_return;
    engine::WaitUntil shownOrLate([task, deadline] { return task->IsDone() || engine::Time::UnscaledTime() >= deadline; });
    co_await shownOrLate;
    // Past the deadline the empty sprite makes ShowOnParent choose the fallback. The task is still
    // running and puts the real picture in its place if the load succeeds.
    if (task->IsDone()) co_return;
    if (engine::GameObject* parent = _backgroundParent.Get()) ShowOnParent(*parent, {});
}

// Writes both numbers, so it can also move progress backwards: from 7, a call with 2 leaves both
// at 2, and a call with -3 stores 0.
void BackgroundManager::SetActiveBackground(int backgroundIndex) {
    if (!_backgroundParent.IsAlive()) return;
    const int index = std::max(backgroundIndex, 0);
    if (DataScope* data = GetDataScope()) {
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY, index);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY, index);
    }
    StartTask([this] { return ShowStoredBackground(); });
}

// The result goes into the caller's variable, which must outlive the routine; callers here await
// it from the frame that owns the sprite. The cache is keyed by background id, not by index, so
// indices that map to the same id share one entry.
engine::Routine BackgroundManager::LoadIndexSprite(int backgroundIndex, engine::ui::Sprite& sprite) {
    sprite = {};
    ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr) co_return;
    const int id = resources->GetBackgroundIdForIndex(backgroundIndex);
    sprite = CachedSprite(id);
    // A cached sprite that can no longer be drawn counts as a miss. It is cleared on the next line
    // so that a failed load returns an empty sprite, not the dead one.
    if (IsDrawable(sprite)) co_return;
    sprite = {};
    engine::ui::Sprite loaded;
    co_await resources->LoadGameplayBackgroundAsync(backgroundIndex,
                                                    [&loaded](engine::ui::Sprite result) { loaded = std::move(result); });
    // A failed load is not cached, so the next request for this index tries again.
    if (!IsDrawable(loaded)) co_return;
    _backgroundSpriteCache[id] = loaded;
    sprite = std::move(loaded);
}

// With neither a drawable sprite nor a fallback the image keeps what it shows. Position and scale
// are reset in every case, because a slide moves and shrinks the objects it works on.
void BackgroundManager::ShowOnParent(engine::GameObject& parent, const engine::ui::Sprite& sprite) const {
    if (auto* image = parent.GetComponent<engine::ui::Image>()) {
        if (IsDrawable(sprite)) {
            image->SetSprite(sprite);
        } else if (!_fallbackSprite.empty()) {
            image->SetSprite(_fallbackSprite);
        }
    }
    parent.GetTransform().SetLocalPosition({});
    parent.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

engine::Routine BackgroundManager::ShowStoredBackground() {
    engine::ui::Sprite sprite;
    co_await LoadIndexSprite(GetActiveBackgroundId(), sprite);
    // The parent may have gone while the bundle loaded.
    engine::GameObject* parent = _backgroundParent.Get();
    if (parent == nullptr) co_return;
    ShowOnParent(*parent, sprite);
    // Prefetching follows the progress index, not the displayed one: during a replay the display
    // lies behind, while the pictures to fetch are those after the counter.
    StartBackgroundCacheManagement(GetBackgroundProgressIndex());
}

// ---- the next chapter ----

engine::Routine BackgroundManager::ResolveNextBackgroundAdvanceAsync(AdvanceCallback onResolved) {
    const int current = GetBackgroundProgressIndex();
    const int next = current + 1;
    // Stays false without a resources scope, so that case resolves to a replay as well.
    bool isAvailable = false;
    if (ResourcesScope* resources = GetResourcesScope()) {
        co_await resources->IsBackgroundIndexAvailableAsync(next, [&isAvailable](bool available) { isAvailable = available; });
    }
    // With a current index of 4 and the picture at hand the advance is {5, 5}. Otherwise the
    // counter still becomes 5, but the display comes from GetReplayAdvance.
    const BackgroundAdvanceData advance = isAvailable ? BackgroundAdvanceData{next, next} : GetReplayAdvance();
    if (onResolved) onResolved(advance);
}

engine::Routine BackgroundManager::ResolveNextBackgroundAdvanceBefore(double deadline, AdvanceCallback onResolved) {
    // Shared with the task, because the check may answer after this routine has returned.
    // Resolving stores nothing in the player's data, so a late answer has no effect.
    auto resolved = std::make_shared<std::optional<BackgroundAdvanceData>>();
    std::shared_ptr<VorelTask> task = StartTask([this, resolved] {
        return ResolveNextBackgroundAdvanceAsync([resolved](BackgroundAdvanceData advance) { *resolved = advance; });
    });
    engine::WaitUntil answeredOrLate(
        [resolved, deadline] { return resolved->has_value() || engine::Time::UnscaledTime() >= deadline; });
    if (task != nullptr) {
        co_await answeredOrLate;
    } else {
        // Nowhere to run it alone: ask in line.
        AdvanceCallback keep = [resolved](BackgroundAdvanceData advance) { *resolved = advance; };
        co_await ResolveNextBackgroundAdvanceAsync(std::move(keep));
    }
    // Still empty means the deadline came first, which is treated like a missing picture.
    const BackgroundAdvanceData advance = resolved->has_value() ? **resolved : GetReplayAdvance();
    if (onResolved) onResolved(advance);
}

BackgroundAdvanceData BackgroundManager::GetReplayAdvance() const {
    // Replay the chapters already seen, one further each time, from the first once caught up.
    const int current = GetBackgroundProgressIndex();
    const int displayed = GetActiveBackgroundId();
    // With both indices at 6 this gives {7, 0}; once that is stored, the next call gives {8, 1},
    // then {9, 2}. The displayed index therefore stays below the new counter, which is how
    // ApplyNextChapterBackground recognises a replay.
    return {current + 1, displayed < current ? displayed + 1 : 0};
}

void BackgroundManager::ApplyBackgroundAdvance(BackgroundAdvanceData advanceData) {
    DataScope* data = GetDataScope();
    if (data == nullptr) return;
    // Both numbers are written before the pending flag is cleared, or that save would hold the old
    // ones.
    data->UpdatePlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY, advanceData.DisplayIndex);
    data->UpdatePlayerConfig(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY, advanceData.ProgressIndex);
    data->SetPendingNextChapter(false);  // saves the store with the counters
}

// Draws on _backgroundParent, so after a slide the incoming object must already have been made the
// parent.
void BackgroundManager::ApplyNextChapterBackground(BackgroundAdvanceData advanceData, engine::ui::Sprite incomingSprite) {
    if (engine::GameObject* parent = _backgroundParent.Get()) ShowOnParent(*parent, incomingSprite);
    ApplyBackgroundAdvance(advanceData);
    ResourcesScope* resources = GetResourcesScope();
    if (resources != nullptr) {
        const int displayId = resources->GetBackgroundIdForIndex(advanceData.DisplayIndex);
        if (IsDrawable(incomingSprite) && displayId > 0) _backgroundSpriteCache[displayId] = incomingSprite;
        // Replaying keeps every picture: they are the ones shown in turn. A passed chapter whose
        // picture is the one shown now (a short or repeating list) keeps it too.
        const int passedIndex = advanceData.ProgressIndex - 2;
        if (advanceData.DisplayIndex == advanceData.ProgressIndex && passedIndex >= 0) {
            const int passedId = resources->GetBackgroundIdForIndex(passedIndex);
            if (passedId != displayId) {
                // The bundle and the cached sprite go together, so the next request for this id
                // loads it afresh.
                resources->CleanupPassedBackground(passedId);
                _backgroundSpriteCache.erase(passedId);
            }
        }
    }
    StartBackgroundCacheManagement(advanceData.ProgressIndex);
}

engine::Routine BackgroundManager::ResolvePendingNextChapterIfNeeded() {
    DataScope* data = GetDataScope();
    if (data == nullptr || !data->ShouldShowNextChapter()) co_return;
    // A level-end reward still open is collected while the chapter is pending;
    // ApplyBackgroundAdvance clears that mark below.
    if (data->CanCollectLevelEndProgressReward()) data->TryCollectLevelEndProgressReward();
    BackgroundAdvanceData advance;
    const double deadline = engine::Time::UnscaledTime() + NEXT_CHAPTER_WAIT_LIMIT;
    // The resolver calls back before it finishes, deadline or not, so the default {0, 0} is never
    // what gets stored.
    co_await ResolveNextBackgroundAdvanceBefore(deadline, [&advance](BackgroundAdvanceData resolved) { advance = resolved; });
    ApplyBackgroundAdvance(advance);
    StartBackgroundCacheManagement(advance.ProgressIndex);
}

// The lock is taken here, not in the routine, so the menu is already locked when this call
// returns. LockRelease in the routine makes the matching decrease.
void BackgroundManager::StartNextChapterAnimation(std::function<void()> onComplete) {
    InputLock::MainMenuInputLock().Increase(NEXT_CHAPTER_ANIMATION_LOCK_KEY);
    // The closure moves onComplete into the routine, which then owns it for its whole run. It is
    // good for one call, since a second would pass on a moved-from callback.
    auto routine = [this, onComplete = std::move(onComplete)]() mutable {
        return NextChapterAnimationRoutine(std::move(onComplete));
    };
    StartTask(std::move(routine));
}

engine::Routine BackgroundManager::NextChapterAnimationRoutine(std::function<void()> onComplete) {
    // Released however the routine ends: completed, stopped by a reset or never started.
    struct LockRelease {
        ~LockRelease() { InputLock::MainMenuInputLock().Decrease(NEXT_CHAPTER_ANIMATION_LOCK_KEY); }
    } release;
    BackgroundAdvanceData advance;
    // Resolving and loading both finish before anything is put on screen, so the slide starts with
    // its picture ready or with the fallback.
    co_await ResolveNextBackgroundAdvanceAsync([&advance](BackgroundAdvanceData resolved) { advance = resolved; });
    engine::ui::Sprite incoming;
    co_await LoadIndexSprite(advance.DisplayIndex, incoming);

    ResourcesScope* resources = GetResourcesScope();
    engine::GameObject* layer =
        _uiLayerManager != nullptr ? _uiLayerManager->GetLayerParent(UISortingLayer::Background) : nullptr;
    // This routine is responsible for the object from here on: it is destroyed on the early exit
    // or by the guard below, or adopted as the new background parent at the end.
    engine::GameObject* incomingParent = resources != nullptr ? resources->GetBackgroundParent() : nullptr;
    engine::GameObject* oldParent = _backgroundParent.Get();
    if (incomingParent == nullptr || layer == nullptr) {
        // Nothing to slide: the advance still counts.
        if (incomingParent != nullptr) engine::GameObject::Destroy(*incomingParent);
        ApplyNextChapterBackground(advance, incoming);
        if (onComplete) onComplete();
        co_return;
    }
    // A slide stopped before its end takes its half-shown picture with it.
    struct IncomingRelease {
        // Weak, so an object already destroyed elsewhere is not destroyed a second time.
        engine::WeakRef<engine::GameObject> object;
        bool adopted = false;
        ~IncomingRelease() {
            if (engine::GameObject* orphan = adopted ? nullptr : object.Get()) engine::GameObject::Destroy(*orphan);
        }
    } incomingRelease{incomingParent};
    // A non-null layer can only have come from _uiLayerManager, so it needs no check here.
    const float width = _uiLayerManager->GetCanvasSize().x;
    incomingParent->SetParent(layer);
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&incomingParent->GetTransform())) rect->Stretch();
    ShowOnParent(*incomingParent, incoming);
    // The main-menu view stays in front of the pictures.
    if (oldParent != nullptr) incomingParent->GetTransform().SetSiblingIndex(oldParent->GetTransform().GetSiblingIndex() + 1);
    // Has to follow ShowOnParent, which resets scale and position. The picture starts at half
    // size, one canvas width to the right and so out of view.
    incomingParent->GetTransform().SetLocalScale({EXIT_SCALE_VALUE, EXIT_SCALE_VALUE, EXIT_SCALE_VALUE});
    incomingParent->GetTransform().SetLocalPosition({width, 0.0f, 0.0f});

    _backgroundChangeSequence.Kill(false);
    _backgroundChangeSequence = engine::Tweens::CreateSequence();
    if (oldParent != nullptr) {
        // Three steps of 1.5 s make 4.5 s: the old picture shrinks to 0.5, both move left
        // together, then the new one grows to 1. On a canvas 1080 wide the old one goes from 0 to
        // -1080 while the new one goes from 1080 to 0.
        _backgroundChangeSequence.Append(
            engine::Tweens::Scale(oldParent->GetTransform(), EXIT_SCALE_VALUE, BACKGROUND_CHANGE_DURATION)
                .SetEase(engine::Ease::InOutQuad));
        _backgroundChangeSequence.Append(engine::Tweens::LocalMoveX(oldParent->GetTransform(), -width, BACKGROUND_CHANGE_DURATION)
                                             .SetEase(engine::Ease::InOutQuad));
        _backgroundChangeSequence.Join(
            engine::Tweens::LocalMoveX(incomingParent->GetTransform(), 0.0f, BACKGROUND_CHANGE_DURATION)
                .SetEase(engine::Ease::InOutQuad));
    } else {
        // Takes the place of the shrinking step, so the slide lasts 4.5 s with or without an old
        // picture.
        _backgroundChangeSequence.AppendInterval(BACKGROUND_CHANGE_DURATION);
        _backgroundChangeSequence.Append(
            engine::Tweens::LocalMoveX(incomingParent->GetTransform(), 0.0f, BACKGROUND_CHANGE_DURATION)
                .SetEase(engine::Ease::InOutQuad));
    }
    _backgroundChangeSequence.Append(
        engine::Tweens::Scale(incomingParent->GetTransform(), 1.0f, BACKGROUND_CHANGE_DURATION).SetEase(engine::Ease::InOutQuad));
    // Shared: a reset kills the slide and may end this routine before the flag is read.
    auto isDone = std::make_shared<bool>(false);
    _backgroundChangeSequence.OnComplete([isDone] { *isDone = true; });
    // The object may be destroyed during the wait, so after it only this weak reference is used,
    // not the raw pointer.
    engine::WeakRef<engine::GameObject> incomingRef = incomingParent;
    auto slideEnded = [isDone] { return *isDone; };
    co_await engine::WaitUntil(slideEnded);
    _backgroundChangeSequence = {};
    // Read again from the member, because the pointer taken before the wait may be stale.
    if (engine::GameObject* old = _backgroundParent.Get()) engine::GameObject::Destroy(*old);
    _backgroundParent = incomingRef.Get();
    // Without this the guard would destroy the picture now on display when the routine ends.
    incomingRelease.adopted = true;
    ApplyNextChapterBackground(advance, incoming);
    // Runs while the menu is still locked; the lock is released when the routine's locals are
    // destroyed after this call.
    if (onComplete) onComplete();
}

// The index is captured by value, so a pass already running keeps the one it was started with.
// Each call adds a new pass and does not stop earlier ones.
void BackgroundManager::StartBackgroundCacheManagement(int progressIndex) {
    ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr) return;
    StartTask([resources, progressIndex] { return resources->EnsureUpcomingBackgroundsPrefetched(progressIndex); });
}

// Finished tasks are dropped here, which keeps the list from growing between resets. A new task is
// listed before it starts, so Reset can reach it from its first step. The result is null when no
// task could be made, and callers that wait on it must check.
std::shared_ptr<VorelTask> BackgroundManager::StartTask(engine::RoutineFactory routine) {
    std::erase_if(_tasks, [](const std::shared_ptr<VorelTask>& task) { return task->IsDone(); });
    std::shared_ptr<VorelTask> task = GetNewTask(std::move(routine));
    if (task == nullptr) return nullptr;
    _tasks.push_back(task);
    task->Start();
    return task;
}
