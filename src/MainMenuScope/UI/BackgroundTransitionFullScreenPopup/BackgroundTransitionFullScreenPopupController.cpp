/*
 * Runs the chapter change from request to finish. Show keeps the open data and starts a task that
 * settles which chapter comes next, loads the pictures under one shared deadline, hands them to
 * the view, shows it and waits for the cards to end. The task then passes the new background to
 * the background manager, hides the popup and sees that the caller's callback runs.
 */
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupController.h"

#include <utility>

#include "ApplicationScope/Managers/BackgroundManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopup.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

// Optional: a scope with the menu's screens but no chapter backgrounds (tools, tests) still starts.
void BackgroundTransitionFullScreenPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<BackgroundTransitionFullScreenPopupController, BaseFullScreenPopupController>()
        .InjectOptional(_backgroundManager)
        .InjectOptional(_soundManager);
}

void BackgroundTransitionFullScreenPopupController::Initialize() { BaseFullScreenPopupController::Initialize(); }

BackgroundTransitionFullScreenPopup* BackgroundTransitionFullScreenPopupController::GetView() const {
    // Null when there is no popup yet or it is of another class, so callers check the result.
    return dynamic_cast<BackgroundTransitionFullScreenPopup*>(_baseFullPopup);
}

bool BackgroundTransitionFullScreenPopupController::IsTransitionRunning() const {
    return _transitionTask != nullptr && !_transitionTask->IsDone();
}

void BackgroundTransitionFullScreenPopupController::Reset() {
    // Stopped first, because the running routine uses the open data, sprite and advance data that
    // are cleared below.
    if (_transitionTask != nullptr) _transitionTask->Stop();
    _transitionTask.reset();
    BaseFullScreenPopupController::Reset();
    _transitionOpenData.reset();
    _queuedOpenData.reset();
    _incomingSprite = {};
    _advanceData = {0, 0};
}

void BackgroundTransitionFullScreenPopupController::Show(std::shared_ptr<IQueueableOpenData> openData) {
    // Kept twice: as it came, for the base Show that runs later in the task, and cast, for its
    // callback. Data of another class casts to null, and the transition then ends without a
    // callback.
    _queuedOpenData = openData;
    _transitionOpenData = std::dynamic_pointer_cast<BackgroundTransitionFullScreenPopupOpenData>(std::move(openData));
    if (_uiManager == nullptr) return;
    // A new request replaces the running transition instead of playing beside it.
    if (_transitionTask != nullptr) _transitionTask->Stop();
    _transitionTask = _uiManager->GetNewTask([this] { return PrepareAndPlayTransition(); });
    if (_transitionTask != nullptr) _transitionTask->Start();
}

// Ends when the routine is done or the deadline is reached, whichever comes first. The deadline is
// a point in time, not a length, so several calls can share it. A late routine is not stopped
// here.
engine::Routine BackgroundTransitionFullScreenPopupController::WaitAtMost(engine::RoutineFactory routine, double deadline) {
    std::shared_ptr<VorelTask> task = _uiManager != nullptr ? _uiManager->GetNewTask(std::move(routine)) : nullptr;
    if (task == nullptr) co_return;
    task->Start();
    engine::WaitUntil endedOrLate([task, deadline] { return task->IsDone() || engine::Time::UnscaledTime() >= deadline; });
    co_await endedOrLate;
}

engine::Routine BackgroundTransitionFullScreenPopupController::LoadSprite(int backgroundIndex, double deadline,
                                                                          engine::ui::Sprite& sprite) {
    // Emptied first, so the early exits leave the caller with no picture instead of an old one.
    sprite = {};
    // No chapter before the first: nothing to load.
    if (backgroundIndex < 0) co_return;
    ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr) co_return;
    // The load writes into a shared sprite, not the caller's reference: one that ends after the
    // deadline may find the caller's variable gone.
    auto loaded = std::make_shared<engine::ui::Sprite>();
    engine::RoutineFactory load = [resources, backgroundIndex, loaded] {
        return resources->LoadGameplayBackgroundAsync(backgroundIndex,
                                                      [loaded](engine::ui::Sprite result) { *loaded = std::move(result); });
    };
    co_await WaitAtMost(std::move(load), deadline);
    sprite = *loaded;
    // A picture nothing can draw (named by its bundle but never prepared) is no picture: its card
    // stays empty rather than a blank white one, and the menu falls back to the built-in picture.
    if (sprite.Info() == nullptr) sprite = {};
}

engine::Routine BackgroundTransitionFullScreenPopupController::PrepareAndPlayTransition() {
    // One limit covers the next-chapter answer and the pictures together, so slow loads do not add
    // up.
    const double deadline = engine::Time::UnscaledTime() + PICTURES_WAIT_LIMIT;
    const int current = _backgroundManager != nullptr ? _backgroundManager->GetActiveBackgroundId() : 0;
    if (_backgroundManager != nullptr) {
        // No answer in time counts as a next picture that cannot be had.
        co_await _backgroundManager->ResolveNextBackgroundAdvanceBefore(
            deadline, [this](BackgroundAdvanceData advance) { _advanceData = advance; });
    }
    if (_baseFullPopup == nullptr) Initialize();
    // Hidden while the pictures load; the base Show comes after they are set.
    if (_baseFullPopup != nullptr) _baseFullPopup->GetGameObject().SetActive(false);

    // One after the other; past the deadline only pictures already at hand still come.
    engine::ui::Sprite previous;
    engine::ui::Sprite currentSprite;
    engine::ui::Sprite twoNext;
    co_await LoadSprite(current + PREVIOUS_BACKGROUND_OFFSET, deadline, previous);
    co_await LoadSprite(current + CURRENT_BACKGROUND_OFFSET, deadline, currentSprite);
    // Uses the resolved index, so it has to follow the answer above. The sprite goes into a member
    // because it is needed again after the animation.
    co_await LoadSprite(_advanceData.DisplayIndex, deadline, _incomingSprite);
    co_await LoadSprite(_advanceData.DisplayIndex + NEXT_BACKGROUND_OFFSET, deadline, twoNext);
    BackgroundTransitionFullScreenPopup* view = GetView();
    if (view != nullptr) view->SetBackgroundSprites(current, previous, currentSprite, _incomingSprite, twoNext);

    BaseFullScreenPopupController::Show(_queuedOpenData);
    if (view != nullptr) {
        co_await view->WaitForTransitionComplete();
    }
    // Done before Hide: with a view, the grown card still covers the screen while the menu's
    // background changes beneath it.
    if (_backgroundManager != nullptr) _backgroundManager->ApplyNextChapterBackground(_advanceData, _incomingSprite);
    // Copied to a local, so the callback no longer depends on the open data, which Reset drops.
    std::function<void()> onComplete = _transitionOpenData != nullptr ? _transitionOpenData->OnTransitionComplete : nullptr;
    if (_isShown) {
        Hide(nullptr, std::move(onComplete));
    } else if (onComplete) {
        // Without a view the queue was already given back; the caller still goes on.
        onComplete();
    }
}
