/*
 * Decides what the saga road screen shows and when. Show compares the service's completed and
 * displayed step counts, refreshes the city's art and builds the cell entries for the view. If a
 * won step has not been shown yet, the road is first drawn in its earlier state, the progress
 * animation follows once the road is up, and its completion marks the step as displayed, unlocks
 * the continue button and offers a pending postcard. The entry list, the pending-animation flag,
 * the waiting tasks and the timers are shared between these stages, and CancelWaits stops or
 * clears the waiting ones on Hide and Reset.
 */
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/Tutorial/MenuTutorials.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/SagaJourneyInfoFullScreenPopup/SagaJourneyInfoFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanel.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelOpenData.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupController.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// No task, one not yet started and one already done all count as not running.
bool IsRunning(const std::shared_ptr<VorelTask>& task) { return task != nullptr && task->IsStarted() && !task->IsDone(); }

// Takes the pointer by reference so that the field itself is emptied; a null task is accepted.
void StopTask(std::shared_ptr<VorelTask>& task) {
    if (task != nullptr) task->Stop();
    task.reset();
}
}  // namespace

SagaJourneyPanelController::SagaJourneyPanelController() = default;

void SagaJourneyPanelController::DeclareMembers(InjectionMembers& members) {
    // All three are optional, so the code has to cope with null; the service in particular is
    // checked at the entry points before the helpers use it.
    members.Of<SagaJourneyPanelController, BasePanelController>()
        .InjectOptional(_sagaJourneyService)
        .InjectOptional(_timeManager)
        .InjectOptional(_soundManager);
}

void SagaJourneyPanelController::Initialize(BasePanel* panel) {
    BasePanelController::Initialize(panel);
    _sagaJourneyPanel = dynamic_cast<SagaJourneyPanel*>(panel);
    // With a panel of another type nothing is wired up, and the later null checks on
    // _sagaJourneyPanel keep the controller idle.
    if (_sagaJourneyPanel == nullptr) return;
    _sagaJourneyPanel->Initialize(*this);
    InitializeButtons();
    // Registered last, when the view and its buttons are ready to be used.
    if (_uiManager != nullptr) _uiManager->SetSagaJourneyPanel(this);
}

SagaJourneyRoadEntryBuilder& SagaJourneyPanelController::Builder() {
    // Only asked for once the service is known to be there.
    if (_roadEntryBuilder == nullptr) {
        // The callback needs only the view, so it captures that pointer and not the controller.
        SagaJourneyPanel* view = _sagaJourneyPanel;
        // Created on first use and then kept. The service is dereferenced here, so callers must
        // have checked it.
        _roadEntryBuilder = std::make_unique<SagaJourneyRoadEntryBuilder>(
            *_sagaJourneyService, [view](SagaJourneyStepVariant variant, bool isTailRoad) {
                // The number of road pieces is a property of the view's art, which is why the
                // builder asks for it instead of knowing it.
                return view != nullptr ? view->GetRoadPieceCount(variant, isTailRoad) : 0;
            });
    }
    return *_roadEntryBuilder;
}

engine::Routine SagaJourneyPanelController::Reset() {
    // Tasks and timers are stopped before the state they would touch is cleared.
    CancelWaits();
    _activePostcardSprite = {};
    _activePostcardName.clear();
    // The view lets go of the menu's lock even when the panel is reset while it shows.
    if (_sagaJourneyPanel != nullptr && IsOpen()) _sagaJourneyPanel->OnHide();
    co_await BasePanelController::Reset();
}

// ---- showing ----

void SagaJourneyPanelController::ShowSagaJourneyPanel(const std::string& source) {
    SagaJourneyPanelOpenData openData;
    openData.Source = source;
    Show(openData);
}

void SagaJourneyPanelController::Show(const PanelOpenData& openData) {
    // The base shows the panel first; without a view or a service the saga part below is skipped.
    BasePanelController::Show(openData);
    if (_sagaJourneyPanel == nullptr || _sagaJourneyService == nullptr) return;
    _sagaJourneyPanel->OnShown(openData);
    _sagaJourneyPanel->SetTitleText(LocalizationSystem::Localize("id_saga_title"));
    RefreshCityVisuals();
    // With 5 steps completed and 4 displayed the last win still has to be animated; with equal
    // counts there is nothing to play.
    _shouldPlayStepProgress = _sagaJourneyService->DisplayedStepCount() < _sagaJourneyService->CompletedStepCount();
    // Also brings a count left from an earlier, longer road down to this one's.
    if (!_shouldPlayStepProgress) _sagaJourneyService->MarkStepsDisplayed();
    // The coins of a step reward still to be collected on the road join the counter then.
    _sagaJourneyPanel->UpdateCoinAmount(CoinAmount() - (_shouldPlayStepProgress ? PendingCoinReward() : 0));
    // May clear _shouldPlayStepProgress when the step cannot be drawn, so the postcard check below
    // has to come after it.
    RefreshRoute();
    // Brings the layout up to date now, because presenting a postcard reads the album button's
    // world position in this same call.
    engine::ui::Canvas::ForceUpdateCanvases();
    // When a step is going to be animated, the postcard waits for OnStepProgressComplete instead.
    if (!_shouldPlayStepProgress) TryPresentPendingPostcard(false);
    if (MenuTutorials* tutorials = Tutorials()) tutorials->TryStartSagaJourneyInfoTutorial();
}

// Applies the city's art at once if it is already loaded; otherwise it shows a placeholder and the
// name, and loads the city in a task that fills in the rest.
void SagaJourneyPanelController::RefreshCityVisuals() {
    const int postcardId = _sagaJourneyService->ActivePostcardId();
    ResourcesScope* resources = GetResourcesScope();
    const std::optional<SagaJourneyCityDefinitionData> city =
        resources != nullptr ? resources->GetSagaJourneyCityDefinition(postcardId) : std::nullopt;
    if (city) {
        _activePostcardSprite = city->PostcardSprite;
    } else {
        // The placeholder stands in for the postcard only. The pattern gets none, so the plain sky
        // stays visible.
        const std::optional<std::string> placeholder =
            resources != nullptr ? resources->GetSagaJourneyPlaceholderPostcardSprite() : std::nullopt;
        _activePostcardSprite = placeholder ? engine::ui::Sprite(*placeholder) : engine::ui::Sprite{};
    }
    // Ids below 1 have no name to look up and give an empty band; id 3, for example, uses the key
    // id_saga_postcard_3_name.
    _activePostcardName =
        postcardId < 1 ? std::string() : LocalizationSystem::Localize(fmt::format("id_saga_postcard_{0}_name", postcardId));
    _sagaJourneyPanel->SetPostcardNameText(_activePostcardName);
    if (city) {
        _sagaJourneyPanel->SetPatternSprite(city->RoadPatternSprite);
        return;
    }
    // A second call while a load is running does not start another.
    if (resources == nullptr || _uiManager == nullptr || IsRunning(_cityVisualsTask)) return;
    // The id is captured by value, so the task can later compare the city it asked for with the
    // one that is active by then.
    _cityVisualsTask = _uiManager->GetNewTask([this, postcardId]() -> engine::Routine {
        ResourcesScope* scope = GetResourcesScope();
        if (scope == nullptr) co_return;
        // Shared between the task and the callback, so the callback still has valid storage even
        // if it runs after the task has ended.
        auto loaded = std::make_shared<std::optional<SagaJourneyCityDefinitionData>>();
        SagaJourneyCityResourcesService::DefinitionCallback onLoaded =
            [loaded](std::optional<SagaJourneyCityDefinitionData> city) { *loaded = std::move(city); };
        co_await scope->LoadSagaJourneyCityDefinitionAsync(postcardId, onLoaded);
        // A city that comes after the panel closed, or for a road that has since changed, is dropped.
        if (!*loaded || !IsOpen() || _sagaJourneyService == nullptr || _sagaJourneyService->ActivePostcardId() != postcardId)
            co_return;
        _activePostcardSprite = (*loaded)->PostcardSprite;
        _sagaJourneyPanel->SetPatternSprite((*loaded)->RoadPatternSprite);
        // Entries that were already built still carry the placeholder, so each one is given the
        // new sprite.
        for (SagaJourneyRoadCellEntry& entry : _stepEntries) entry.PostcardSprite = _activePostcardSprite;
        // A redraw during the step animation is left out. OnStepProgressComplete rebuilds the
        // entries with the new sprite and redraws them anyway.
        if (!_animationLockHold.IsHeld()) _sagaJourneyPanel->RefreshRoad();
    });
    _cityVisualsTask->Start();
}

// ---- the route ----

std::string SagaJourneyPanelController::GetContinueButtonText(int completedStepCount) const {
    if (_sagaJourneyService == nullptr) return {};
    // Checked before the expiry, so a road that is both completed and expired shows the completed
    // text.
    if (_sagaJourneyService->IsRoadCompleted()) return LocalizationSystem::Localize("id_saga_completed_button");
    if (_sagaJourneyService->IsExpired()) return LocalizationSystem::Localize("id_saga_expired_button");
    // Only a count of 0 gives the play text; from the first completed step on it is the continue
    // text.
    return LocalizationSystem::Localize(completedStepCount != 0 ? "id_saga_continue_button" : "id_saga_play_button");
}

// Sets text, interactability and visibility together, which also restarts the timer that hides the
// button at the road's end.
void SagaJourneyPanelController::ApplyContinueButton(int completedStepCount) {
    _sagaJourneyPanel->SetContinueButtonText(GetContinueButtonText(completedStepCount));
    ApplyContinueButtonInteractable();
    RefreshExpireWatchTimer();
}

void SagaJourneyPanelController::ApplyContinueButtonInteractable() {
    if (_sagaJourneyPanel == nullptr) return;
    const bool canPlay = _sagaJourneyService != nullptr && _sagaJourneyService->CanPlayStep();
    // Three independent conditions must agree: no transition, no step waiting for its animation,
    // and a step that can be played. Call this after changing any of them, since nothing
    // recomputes it by itself.
    _sagaJourneyPanel->SetContinueButtonInteractable(!_isTransitionInputLocked && !_shouldPlayStepProgress && canPlay);
}

void SagaJourneyPanelController::RefreshExpireWatchTimer() {
    // Removed before it is added, so repeated calls leave at most one such timer.
    if (_timeManager != nullptr) _timeManager->RemoveTimer(PANEL_EXPIRE_WATCH_TIMER_ID);
    const bool isVisible = _sagaJourneyService != nullptr && _sagaJourneyService->CanPlayStep();
    _sagaJourneyPanel->SetContinueButtonVisible(isVisible);
    // A button that is already hidden needs no timer to hide it.
    if (!isVisible || _timeManager == nullptr) return;
    // The road may end while the panel is open: the button goes, its text stays until the next showing.
    SagaJourneyPanel* view = _sagaJourneyPanel;
    _timeManager->AddTimer(
        {PANEL_EXPIRE_WATCH_TIMER_ID, _sagaJourneyService->GetRoadEndTime(), [view] { view->SetContinueButtonVisible(false); }});
}

// Draws the road for the current progress, scrolls to the current node and, for a won step,
// arranges the animation to start when the road is shown.
void SagaJourneyPanelController::RefreshRoute() {
    const int completed = _sagaJourneyService->CompletedStepCount();
    ApplyContinueButton(completed);
    // A won step that waits for its animation is first drawn as not yet won.
    const int displayCount = _shouldPlayStepProgress ? completed - 1 : completed;
    // Fills _stepEntries and returns how many steps can be drawn. With 5 completed steps and a
    // pending animation displayCount is 4, so the fifth still looks open.
    const int drawable = Builder().BuildRoadCellEntries(_stepEntries, displayCount, _activePostcardSprite, _activePostcardName);
    auto onFinishText = [this](VorelText* text) { OnFinishTimerTextShown(text); };
    // With nothing to draw there is no animation that could finish later, so the pending step is
    // settled here; otherwise the flag would keep the continue button disabled.
    if (drawable == 0) {
        _shouldPlayStepProgress = false;
        _sagaJourneyService->MarkStepsDisplayed();
        ApplyContinueButtonInteractable();
        _sagaJourneyPanel->ShowRoad(_stepEntries, NO_SCROLL_INDEX, 0, onFinishText, {});
        return;
    }
    // On a finished road the count lies one past the last node: 10 completed of 10 drawable steps
    // gives 10, which is clamped to index 9.
    const int current = std::clamp(displayCount, 0, drawable - 1);
    std::optional<SagaJourneyStepProgressEntry> plan;
    // Steps are indexed from 0, so the one just won is completed - 1. A count beyond the drawn
    // road gets no plan.
    if (_shouldPlayStepProgress && completed <= drawable) plan = Builder().BuildProgressEntry(completed - 1, drawable);
    if (!plan && _shouldPlayStepProgress) {
        // A won step beyond the drawn road is not animated.
        _shouldPlayStepProgress = false;
        _sagaJourneyService->MarkStepsDisplayed();
        ApplyContinueButtonInteractable();
    }
    // Writing N for NODES_PER_STEP_CELL, nodes 0 to N fall into cell 0 and node N + 1 is the first
    // of cell 1. Subtracting one puts node N in the lower cell, and max keeps node 0 from going
    // negative.
    const int cell = std::max(current - 1, 0) / NODES_PER_STEP_CELL;
    // The position within the cell: slot 0 occurs only for node 0, and every later cell starts at
    // slot 1. Node N + 1, for example, gives N + 1 - N = 1.
    const int slot = current - NODES_PER_STEP_CELL * cell;
    // The list runs opposite to the cell count, with the first cell last: among 4 entries cell 0
    // is index 3 and cell 2 is index 1.
    const int listIndex = static_cast<int>(_stepEntries.size()) - 1 - cell;
    std::function<void()> onShown;
    // The plan is copied into the callback, because the local one is gone by the time the road has
    // been shown.
    if (plan) onShown = [this, progress = *plan] { PlayStepProgress(progress); };
    _sagaJourneyPanel->ShowRoad(_stepEntries, listIndex, slot, onFinishText, std::move(onShown));
}

// ---- the won step ----

void SagaJourneyPanelController::PlayStepProgress(SagaJourneyStepProgressEntry plan) {
    // Taken before the wait below and not just for the animation, so input stays blocked while the
    // win screen is closing. OnStepProgressComplete or CancelWaits releases it.
    _animationLockHold.Take(InputLock::GameplayUIInputLock(), SOURCE_NAME);
    // An earlier wait must not go on, or two animations could start on the same road.
    StopTask(_stepProgressWaitTask);
    if (_uiManager == nullptr) return;
    _stepProgressWaitTask = _uiManager->GetNewTask([this, plan]() -> engine::Routine {
        // The road shows the state before the win until the win screen has gone.
        while (_uiManager->IsSagaJourneyWinFullScreenPopupOpen()) co_await engine::NextFrame();
        // Checked after the wait, right before the view is used.
        if (_sagaJourneyPanel == nullptr) co_return;
        _sagaJourneyPanel->PlayStepProgress(
            plan, [this] { OnStepRewardCollected(); }, [this] { OnStepProgressComplete(); });
    });
    _stepProgressWaitTask->Start();
}

void SagaJourneyPanelController::OnStepRewardCollected() {
    // Tells OnStepProgressComplete that a reward was just shown, so a postcard should follow after
    // a pause.
    _hasCollectedStepReward = true;
    // The reward went into the inventory with the win; this only shows it.
    _sagaJourneyService->ConsumePendingReward();
    // Reads the full inventory amount, which Show had reduced on screen. With 120 coins including
    // a reward of 20 the counter goes from 100 to 120 here.
    const int coins = CoinAmount();
    if (_uiManager != nullptr) {
        // The main panel and this road show the same balance, so both are updated.
        _uiManager->UpdateMainPanelCoinAmount(coins);
        _uiManager->UpdateSagaJourneyCoinAmount(coins);
    }
}

void SagaJourneyPanelController::OnStepProgressComplete() {
    // Cleared before ApplyContinueButtonInteractable reads it below; otherwise the button would
    // stay disabled.
    _shouldPlayStepProgress = false;
    _sagaJourneyService->MarkStepsDisplayed();
    // The entries were built for one step fewer, so they are rebuilt with the real count before
    // the road is redrawn.
    Builder().BuildRoadCellEntries(_stepEntries, _sagaJourneyService->CompletedStepCount(), _activePostcardSprite,
                                   _activePostcardName);
    _sagaJourneyPanel->RefreshRoad();
    ApplyContinueButtonInteractable();
    // Released only after the entries and the road show the final state.
    _animationLockHold.Release();
    // The coins are shown whatever the road's art let the animation show.
    _sagaJourneyPanel->UpdateCoinAmount(CoinAmount());
    // A reward and a postcard in the same step are kept apart by a short delay. In the other cases
    // the postcard is offered immediately, or nothing is pending.
    if (_hasCollectedStepReward && _sagaJourneyService->HasPendingPostcard() && _uiManager != nullptr) {
        // Used up here, so a later step without a reward does not inherit the delay.
        _hasCollectedStepReward = false;
        StopTask(_postcardDelayTask);
        _postcardDelayTask = _uiManager->GetNewTask([this]() -> engine::Routine {
            co_await engine::WaitForSeconds(POSTCARD_AFTER_REWARD_DELAY);
            TryPresentPendingPostcard(true);
        });
        _postcardDelayTask->Start();
        return;
    }
    _hasCollectedStepReward = false;
    TryPresentPendingPostcard(true);
}

// ---- the finish countdown ----

void SagaJourneyPanelController::OnFinishTimerTextShown(VorelText* timerText) {
    // The countdown component is expected on the same object as the text it fills.
    VorelTimerText* timer = timerText != nullptr ? timerText->GetGameObject().GetComponent<VorelTimerText>() : nullptr;
    // Runs even when the new text has no timer, so at most one finish text listens to the road's
    // timer.
    RemoveFinishTimerBinding();
    if (timer == nullptr) return;
    _finishTimerText = timer;
    const std::string prefix = LocalizationSystem::Localize("id_saga_next_journey_in") + FINISH_TIMER_LINE_BREAK;
    // Shown at once, before the listener has delivered its first time.
    timerText->SetText(prefix);
    if (_timeManager != nullptr) {
        _timeManager->AddTimerListener({SagaJourneyService::ROAD_TIMER_ID, timer, prefix, {}, TimeFormatType::DayHourMinute});
    }
}

void SagaJourneyPanelController::RemoveFinishTimerBinding() {
    // The text is held weakly: if its cell has been destroyed there is no component left to
    // unsubscribe, and only the reference is cleared.
    if (VorelTimerText* earlier = _finishTimerText.Get(); earlier != nullptr && _timeManager != nullptr)
        _timeManager->RemoveTimerListener(SagaJourneyService::ROAD_TIMER_ID, earlier);
    _finishTimerText = nullptr;
}

// ---- the postcard ----

void SagaJourneyPanelController::TryPresentPendingPostcard(bool takeFromRoad) {
    // Also reached from a delayed task, so the view and the service are checked again here.
    if (_sagaJourneyPanel == nullptr || _sagaJourneyService == nullptr) return;
    // Clears the old notice first, so the early returns below leave none behind.
    _sagaJourneyPanel->SetPostcardNoticeText({});
    if (!_sagaJourneyService->HasPendingPostcard() || _uiManager == nullptr) return;
    if (!_uiManager->CanOpenPopup(SagaJourneyPostcardPopupController::VIEW_NAME)) {
        // No collect screen on this build: the postcard stays pending, and the road says it waits.
        _sagaJourneyPanel->SetPostcardNoticeText(LocalizationSystem::Localize(POSTCARD_WAITING_KEY));
        return;
    }
    SagaJourneyPostcardPopupOpenData openData;
    openData.Source = SOURCE_NAME;
    openData.PostcardId = _sagaJourneyService->PendingPostcardId();
    // The popup reports back in two stages: the start of the collecting redraws the road, and the
    // impact bounces the album button.
    openData.OnCollectStarted = [this] { OnPostcardCollectStarted(); };
    SagaJourneyPanel* view = _sagaJourneyPanel;
    openData.OnCollectImpact = [view] { view->PlayCollectionButtonImpact(); };
    // Gives the popup the target for the postcard's flight, in world space, as the two screens do
    // not share coordinates.
    view->GetCollectionButtonPose(openData.CollectionButtonWorldCenter, openData.CollectionButtonWorldSize);
    // Only the path after a step animation passes true. When the panel opens with a postcard
    // already pending, no pose is taken from the road.
    if (takeFromRoad && !_stepEntries.empty()) {
        openData.HasSourcePostcardPose =
            view->TryTakeRoadPostcard(static_cast<int>(_stepEntries.size()) - 1, openData.SourcePostcardWorldCenter,
                                      openData.SourcePostcardWorldRotation, openData.SourcePostcardWorldScale);
    }
    _uiManager->ShowSagaJourneyPostcardPopup(openData);
}

void SagaJourneyPanelController::OnPostcardCollectStarted() {
    if (_sagaJourneyPanel == nullptr || _sagaJourneyService == nullptr) return;
    // The top cell turns into the finish view with its countdown.
    Builder().BuildRoadCellEntries(_stepEntries, _sagaJourneyService->CompletedStepCount(), _activePostcardSprite,
                                   _activePostcardName);
    // The entries were rebuilt just above; without this call the visible cells would keep their
    // old content.
    _sagaJourneyPanel->RefreshRoad();
}

// ---- hiding ----

void SagaJourneyPanelController::CancelWaits() {
    // Shared by Hide and Reset: ends whatever could still call back into the panel, then clears
    // the flags those callbacks depend on.
    StopTask(_postcardDelayTask);
    StopTask(_stepProgressWaitTask);
    RemoveFinishTimerBinding();
    if (_timeManager != nullptr) _timeManager->RemoveTimer(PANEL_EXPIRE_WATCH_TIMER_ID);
    // A step still to animate stays below the displayed count: the next showing plays it.
    _shouldPlayStepProgress = false;
    _isTransitionInputLocked = false;
    _hasCollectedStepReward = false;
    // A hide during the step animation would otherwise leave the whole interface locked, since the
    // completion callback is not certain to come.
    _animationLockHold.Release();
}

engine::Routine SagaJourneyPanelController::Hide(Action onComplete) {
    // Done before the base hides the panel, so no delayed postcard or animation starts on a
    // closing screen.
    CancelWaits();
    co_await BasePanelController::Hide(std::move(onComplete));
}

void SagaJourneyPanelController::BringToFront() {
    // The last sibling is drawn above the others.
    if (_panel != nullptr) _panel->GetGameObject().SetAsLastSibling();
}

// The flag is stored even without a view, and the continue button's later updates take it into
// account.
void SagaJourneyPanelController::SetTransitionInputLocked(bool isLocked) {
    _isTransitionInputLocked = isLocked;
    if (_sagaJourneyPanel == nullptr) return;
    _sagaJourneyPanel->SetNavigationButtonsInteractable(!isLocked);
    // Unlocking does not simply enable the continue button, because a pending animation or an
    // expired road may still forbid it.
    ApplyContinueButtonInteractable();
}

// Stops both timers that act on the road's view, but leaves waiting tasks, flags and locks alone,
// unlike CancelWaits.
void SagaJourneyPanelController::SuspendRoadTimers() {
    RemoveFinishTimerBinding();
    if (_timeManager != nullptr) _timeManager->RemoveTimer(PANEL_EXPIRE_WATCH_TIMER_ID);
}

void SagaJourneyPanelController::UpdateCoinAmount(int coinAmount) {
    if (_sagaJourneyPanel != nullptr) _sagaJourneyPanel->UpdateCoinAmount(coinAmount);
}

// ---- buttons ----

void SagaJourneyPanelController::InitializeButtons() {
    // All buttons here share the lock that PlayStepProgress takes, so the step animation blocks
    // them together.
    VorelLock* lock = &InputLock::GameplayUIInputLock();
    if (VorelPressEffectButton* back = _sagaJourneyPanel->GetBackButton()) {
        back->Initialize(lock, SoundType::UIClickNoSlide);
        back->AddClickListener([this] { OnBackButtonClicked(); });
    }
    // Uses the same routine the tutorial uses to switch modes, so the info button's set-up lives
    // in one place.
    SetInfoButtonTutorialClickMode(false);
    if (VorelPressEffectButton* album = _sagaJourneyPanel->GetCollectionButton()) {
        album->Initialize(lock, SoundType::UIClickNoSlide);
        album->AddClickListener([this] { OnCollectionButtonClicked(); });
    }
    if (VorelPressEffectButton* play = _sagaJourneyPanel->GetContinueButton()) {
        play->Initialize(lock, SoundType::UIClickNoSlide);
        play->AddClickListener([this] { OnContinueButtonClicked(); });
    }
    if (CoinHolderView* coins = _sagaJourneyPanel->GetCoinHolderView()) {
        // The current level falls back to 0 when there is no data.
        const DataScope* data = GetDataScope();
        coins->Initialize(
            lock,
            [this] {
                if (_uiManager != nullptr) _uiManager->ShowShopPopup(false);
            },
            data != nullptr ? data->GetCurrentLevel() : 0);
    }
}

void SagaJourneyPanelController::OnBackButtonClicked() {
    // While the info tutorial runs, only the info button may react, so the other handlers return
    // early.
    if (IsInfoTutorialActive() || _uiManager == nullptr) return;
    UIManager* ui = _uiManager;
    // Hide is a routine and needs a task to run in. The main panel is opened from its completion
    // callback, so it follows the hide instead of overlapping it.
    _uiManager->GetNewTask([this, ui]() { return Hide([ui] { ui->ShowMainPanel(""); }); })->Start();
}

void SagaJourneyPanelController::OnInfoButtonClicked() {
    if (MenuTutorials* tutorials = Tutorials(); tutorials != nullptr && tutorials->IsSagaJourneyInfoTutorialActive()) {
        // The tutorial has to finish its own step first, so it receives the popup's opening as a
        // callback instead of being bypassed.
        tutorials->CompleteSagaJourneyInfoTutorialInteraction([this] { ShowInfoPopup(); });
        return;
    }
    ShowInfoPopup();
}

void SagaJourneyPanelController::ShowInfoPopup() {
    if (_uiManager == nullptr) return;
    SagaJourneyInfoFullScreenPopupOpenData openData;
    openData.Source = SOURCE_NAME;
    _uiManager->ShowSagaJourneyInfoFullScreenPopup(openData);
}

void SagaJourneyPanelController::OnCollectionButtonClicked() {
    if (IsInfoTutorialActive() || _uiManager == nullptr) return;
    SagaJourneyCollectionFullScreenPopupOpenData openData;
    openData.Source = SOURCE_NAME;
    _uiManager->ShowSagaJourneyCollectionFullScreenPopup(openData);
}

void SagaJourneyPanelController::OnContinueButtonClicked() {
    // Asks the service again at the moment of the click, since the road may have ended after the
    // button was last refreshed. The null checks come first because the conditions are evaluated
    // from left to right.
    if (IsInfoTutorialActive() || _sagaJourneyService == nullptr || !_sagaJourneyService->CanPlayStep() ||
        _uiManager == nullptr || _sagaJourneyPanel == nullptr)
        return;
    // Both calls come before the level starts, so a second tap cannot start it twice or leave the
    // screen. RestoreViewState enables the buttons again when the panel is hidden.
    _sagaJourneyPanel->SetNavigationButtonsInteractable(false);
    _sagaJourneyPanel->SetContinueButtonInteractable(false);
    _uiManager->PlaySagaJourneyLevel();
}

engine::ui::RectTransform* SagaJourneyPanelController::GetInfoButtonRectTransform() const {
    const VorelPressEffectButton* info = _sagaJourneyPanel != nullptr ? _sagaJourneyPanel->GetInfoButton() : nullptr;
    // Null without a view or a button, so the caller has to check it.
    return info != nullptr ? engine::ui::RectTransform::Of(info->GetGameObject()) : nullptr;
}

// Sets the button up from scratch for either mode; it runs once at initialization and again when
// the mode changes.
void SagaJourneyPanelController::SetInfoButtonTutorialClickMode(bool isTutorialActive) {
    VorelPressEffectButton* info = _sagaJourneyPanel != nullptr ? _sagaJourneyPanel->GetInfoButton() : nullptr;
    if (info == nullptr) return;
    info->RefreshPressEffectStartingPosition();
    info->ResetButton();
    // While the tutorial holds the interface's lock the button answers without it.
    info->Initialize(isTutorialActive ? nullptr : &InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
    info->AddClickListener([this] { OnInfoButtonClicked(); });
    // An earlier navigation lock may have disabled the button, and the tutorial could not go on if
    // it did not answer.
    if (isTutorialActive) info->SetInteractable(true);
}

// ---- helpers ----

void SagaJourneyPanelController::PlaySound(SoundType sound) const {
    if (_soundManager != nullptr) _soundManager->PlaySound(sound);
}

int SagaJourneyPanelController::CoinAmount() const {
    const DataScope* data = GetDataScope();
    // The inventory amount already includes rewards that the road has yet to show.
    return data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0;
}

// The part of the balance to hold back from the counter until the road animation collects it. The
// caller has checked the service.
int SagaJourneyPanelController::PendingCoinReward() const {
    const int step = _sagaJourneyService->PendingRewardStepIndex();
    if (step == SagaJourneyService::NO_PENDING_STEP) return 0;
    const std::optional<SagaJourneyStepRewardData> reward = _sagaJourneyService->GetStepReward(step);
    // Rewards of other kinds do not affect the coin counter and count as 0.
    if (!reward || reward->ItemType != static_cast<int>(ItemType::Coin)) return 0;
    // The result is subtracted from the balance, so a negative value would raise the counter; it
    // is treated as 0.
    return std::max(reward->Value, 0);
}

// The tutorials belong to the main panel, so without a UI manager or a main panel there are none
// and callers get null.
MenuTutorials* SagaJourneyPanelController::Tutorials() const {
    MainPanelController* mainPanel = _uiManager != nullptr ? _uiManager->GetMainPanelController() : nullptr;
    return mainPanel != nullptr ? &mainPanel->GetMenuTutorials() : nullptr;
}

bool SagaJourneyPanelController::IsInfoTutorialActive() const {
    const MenuTutorials* tutorials = Tutorials();
    // Missing tutorials count as inactive, so the buttons work normally without them.
    return tutorials != nullptr && tutorials->IsSagaJourneyInfoTutorialActive();
}
