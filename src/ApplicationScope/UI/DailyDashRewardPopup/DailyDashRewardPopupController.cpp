/*
 * Runs the daily dash popup from opening to the flight of the reward. Show lifts the main panel's
 * coin counter above the popup and fills the view from the open data and the service. A tap on the
 * button starts a level, closes the popup or starts a claim, depending on the flow and on whether
 * a reward is pending. During a claim the view calls CollectReward and then
 * OnRewardClaimCompleted, which hides the popup; once hidden, the counter goes back and the
 * claimed reward flies to the main panel. The claimed type is remembered between these steps and
 * cleared when the flight starts.
 */
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupController.h"

#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopup.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupOpenData.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/GameObject.h"

void DailyDashRewardPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<DailyDashRewardPopupController, BasePopupController>()
        .Inject(_visualFXManager)
        .Inject(_timeManager)
        .Inject(_soundManager);
}

void DailyDashRewardPopupController::Initialize() {
    BasePopupController::Initialize();
    // Null if the popup is of another type; the methods that use the view check for this.
    _dailyDashRewardPopup = dynamic_cast<DailyDashRewardPopup*>(_popup);
    // With no cached value, the first showing sets the bar directly instead of animating from a
    // stale count.
    _hasCachedRewardProgress = false;
}

// The order matters: the timer listener is removed through the view pointer and the counter is put
// back through the holder pointer, so both steps come before those pointers are cleared.
void DailyDashRewardPopupController::Reset() {
    RemoveEventTimerListener();
    // The popup may be reset while coins are still in flight, and the main menu would otherwise
    // stay locked.
    ReleaseCollectFlightLock();
    // Lifts are counted, so only a lift made by this popup is ended; an extra restore could end
    // one that belongs to another popup.
    if (_isCoinHolderLifted && _coinHolderView != nullptr) _coinHolderView->RestoreToPanel();
    _isCoinHolderLifted = false;
    _coinHolderView = nullptr;
    BasePopupController::Reset();
    _dailyDashRewardPopup = nullptr;
    _flow = DailyDashRewardPopupFlow::MainMenu;
    _hasCachedRewardProgress = false;
    _claimedRewardItemType = ItemType::None;
}

// Null when there is no open data or it is of another type. The pointer is borrowed from _openData
// and must not be kept beyond it.
DailyDashRewardPopupOpenData* DailyDashRewardPopupController::Data() const {
    return dynamic_cast<DailyDashRewardPopupOpenData*>(_openData.get());
}

DailyDashService* DailyDashRewardPopupController::Service() const {
    const DailyDashRewardPopupOpenData* data = Data();
    return data != nullptr ? data->DailyDashService : nullptr;
}

void DailyDashRewardPopupController::PlayBarFillSound() {
    if (_soundManager != nullptr) _soundManager->PlaySound(SoundType::BarFill);
}

// ---- opening ----

void DailyDashRewardPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    const auto* data = dynamic_cast<const DailyDashRewardPopupOpenData*>(popupOpenData.get());
    // Read from the argument before it is moved into the base Show below. Missing data counts as
    // the main menu flow.
    _flow = data != nullptr ? data->Flow : DailyDashRewardPopupFlow::MainMenu;
    _coinHolderView = _uiManager != nullptr ? _uiManager->GetMainPanelCoinHolder() : nullptr;
    BasePopupController::Show(std::move(popupOpenData));
    // If the base did not show the popup, the steps below are skipped: the intro is not marked as
    // seen and the counter is not lifted.
    if (!_isShown) return;
    DailyDashService* service = Service();
    if (_flow == DailyDashRewardPopupFlow::Intro && service != nullptr) service->MarkIntroShown();
    // The flag keeps a second Show from adding a lift that Hide, which restores once, would not
    // undo.
    if (_coinHolderView != nullptr && !_isCoinHolderLifted) {
        if (engine::GameObject* layer = _uiManager->GetLayerParent(UISortingLayer::Animation)) {
            _coinHolderView->DetachForAnimation(layer->GetTransform());
            _isCoinHolderLifted = true;
        }
        // Done even when no animation layer was found; the callback in Hide brings the plus button
        // back in both cases.
        _coinHolderView->TogglePlusButton(false);
    }
    // These refreshes read the open data and the service, so they belong after the base Show. The
    // view's OnShown turns the close button on, which is why the level end flow hides it only now.
    ApplyRewardVisuals();
    RefreshDescription();
    if (_dailyDashRewardPopup != nullptr)
        _dailyDashRewardPopup->SetHideButtonVisible(_flow != DailyDashRewardPopupFlow::LevelEnd);
    RefreshRewardProgress();
    RefreshEventTimer();
}

void DailyDashRewardPopupController::ApplyRewardVisuals() {
    DailyDashService* service = Service();
    if (_dailyDashRewardPopup == nullptr || service == nullptr) return;
    const ItemType type = service->CurrentRewardItemType();
    std::string sprite = UIBuilder::COIN_SPRITE;
    // Only these two types have their sprite looked up. All others, and a missing resources scope,
    // keep the coin.
    if (type == ItemType::Hint || type == ItemType::Firework) {
        if (const ResourcesScope* resources = GetResourcesScope()) sprite = resources->GetItemSprite(type);
    }
    _dailyDashRewardPopup->ApplyRewardVisuals(sprite);
}

void DailyDashRewardPopupController::RefreshDescription() {
    const DailyDashRewardPopupOpenData* data = Data();
    if (_dailyDashRewardPopup == nullptr || data == nullptr) return;
    // At the goal, say 3 of 3, the text invites the player to claim. Below it, the text tells how
    // many wins are left.
    if (data->CurrentProgress == data->TotalProgress) {
        _dailyDashRewardPopup->SetDescriptionText(LocalizationSystem::Localize("id_daily_dash_claim"));
        return;
    }
    const ItemType type = data->DailyDashService != nullptr ? data->DailyDashService->CurrentRewardItemType() : ItemType::Coin;
    const std::string name = LocalizationSystem::Localize(DailyDashRewardPopup::GetRewardNameKey(type));
    std::string text = LocalizationSystem::Localize("id_daily_dash_description");
    try {
        // The arguments are wins left, reward amount and reward name: 1 win of 3 with a reward of
        // 50 passes 2, 50 and the name. fmt::runtime is needed because the translated pattern is
        // known only at run time. If formatting throws, text has not been assigned and still holds
        // the raw pattern.
        text = fmt::format(fmt::runtime(text), data->TotalProgress - data->CurrentProgress, data->RewardValue, name);
    } catch (const fmt::format_error&) {
        // A translation with broken placeholders shows as it is rather than not at all.
    }
    _dailyDashRewardPopup->SetDescriptionText(text);
}

void DailyDashRewardPopupController::RefreshRewardProgress() {
    const DailyDashRewardPopupOpenData* data = Data();
    if (_dailyDashRewardPopup == nullptr || data == nullptr) return;
    const int current = data->CurrentProgress;
    const int total = data->TotalProgress;
    // Animates only when the count rose towards the same goal. A cached 1 of 3 followed by 2 of 3
    // animates; 3 of 3 followed by 1 of 5 does not, as the goal changed, and neither does an
    // unchanged count.
    const bool animate =
        total > 0 && _hasCachedRewardProgress && _cachedTotalProgress == total && _cachedCurrentProgress < current;
    if (animate) {
        _dailyDashRewardPopup->AnimateRewardProgress(_cachedCurrentProgress, current, total, data->RewardValue);
    } else {
        _dailyDashRewardPopup->SetRewardProgress(current, total, data->RewardValue);
    }
    _dailyDashRewardPopup->UpdateCollectButton(data->CanClaim, animate);
    // Remembered for the next showing, and kept until Initialize or Reset clears the flag.
    _hasCachedRewardProgress = true;
    _cachedCurrentProgress = current;
    _cachedTotalProgress = total;
}

void DailyDashRewardPopupController::RefreshEventTimer() {
    if (_dailyDashRewardPopup == nullptr) return;
    // Has to precede the check for the timer below, so that the service can set it up first.
    if (DailyDashService* service = Service()) service->EnsureEventTimer();
    VorelTimerText* time = _dailyDashRewardPopup->GetTimeText();
    if (_timeManager != nullptr && time != nullptr && _timeManager->DoesTimerExist(DailyDashService::EVENT_TIMER_ID)) {
        _dailyDashRewardPopup->SetTimeTextVisible(true);
        // Ties the timer to the view's label. RemoveEventTimerListener has to name the same timer
        // and label to undo it.
        TimerListenerData listener;
        listener.TimerId = DailyDashService::EVENT_TIMER_ID;
        listener.TimerText = time;
        listener.TimerPrefix = DailyDashRewardPopup::TIME_ICON_SPRITE_TAG;
        _timeManager->AddTimerListener(listener);
    } else {
        // Without a timer or a label there is no time to count down, so the text is hidden.
        _dailyDashRewardPopup->SetTimeTextVisible(false);
    }
}

// Called from both Hide and Reset. It needs the view to find the label, so it does nothing once
// the view pointer is cleared.
void DailyDashRewardPopupController::RemoveEventTimerListener() {
    if (_timeManager == nullptr || _dailyDashRewardPopup == nullptr) return;
    _timeManager->RemoveTimerListener(DailyDashService::EVENT_TIMER_ID, _dailyDashRewardPopup->GetTimeText());
}

// ---- the button ----

void DailyDashRewardPopupController::OnCollectButtonClicked() {
    // Drops taps that arrive before the popup is shown or while it is closing.
    if (_dailyDashRewardPopup == nullptr || !_isShown || _isHiding) return;
    // Checked before the reward, because in the intro the button means play, whatever the service
    // reports.
    if (_flow == DailyDashRewardPopupFlow::Intro) {
        StartLevelFromIntro();
        return;
    }
    DailyDashService* service = Service();
    // With nothing to claim, the button simply closes the popup.
    if (service == nullptr || !service->HasPendingReward()) {
        Hide(nullptr, nullptr);
        return;
    }
    // A claim already under way ignores further taps.
    if (_dailyDashRewardPopup->IsClaimInProgress()) return;
    _dailyDashRewardPopup->LockCollectButton();
    // From here the view leads: it calls CollectReward during the sequence and
    // OnRewardClaimCompleted at the end.
    _dailyDashRewardPopup->PlayRewardClaimAnimation();
}

void DailyDashRewardPopupController::StartLevelFromIntro() {
    _dailyDashRewardPopup->LockCollectButton();
    // Released by the main-menu scope's reset as the scene is left.
    InputLock::MainMenuInputLock().Increase(START_LEVEL_INPUT_LOCK_KEY);
    // The callback captures this copy instead of the controller, so starting the level does not
    // depend on the controller's state after hiding.
    UIManager* ui = _uiManager;
    Hide(nullptr, [ui] {
        if (ui != nullptr) ui->PlayNextLevel(true);
    });
}

void DailyDashRewardPopupController::CollectReward(const std::function<void()>& onComplete) {
    DailyDashService* service = Service();
    // Read before ClaimReward, since claiming may move the service on to the next reward, and the
    // flight has to show the one just won.
    const ItemType type = service != nullptr ? service->CurrentRewardItemType() : ItemType::None;
    if (service != nullptr && service->ClaimReward()) {
        // Only after the claim, so that the open data takes the service's new count, goal and
        // reward.
        RefreshOpenDataProgress();
        if (_uiManager != nullptr) _uiManager->RefreshDailyDashMenuView();
        // Set only when the claim succeeded; this is what later makes the popup close and the
        // reward fly.
        _claimedRewardItemType = type;
    }
    // Called even when the claim failed. The view waits for it and would otherwise stay in its
    // claiming state, ignoring every further tap.
    if (onComplete) onComplete();
}

void DailyDashRewardPopupController::RefreshOpenDataProgress() {
    DailyDashRewardPopupOpenData* data = Data();
    if (data == nullptr || data->DailyDashService == nullptr) return;
    data->CurrentProgress = data->DailyDashService->DisplayedWinCount();
    data->TotalProgress = data->DailyDashService->CurrentTarget();
    data->RewardValue = data->DailyDashService->CurrentRewardValue();
    data->CanClaim = data->DailyDashService->HasPendingReward();
}

// Brings the view up to date after a claim and picks the ending. A claimed reward closes the popup
// at once; without one, the level end flow closes after a delay, and the other flows stay open
// with the button relabelled.
void DailyDashRewardPopupController::OnRewardClaimCompleted() {
    const DailyDashRewardPopupOpenData* data = Data();
    if (_dailyDashRewardPopup == nullptr || data == nullptr) return;
    _dailyDashRewardPopup->SetRewardProgress(data->CurrentProgress, data->TotalProgress, data->RewardValue);
    // Stores the count after the claim, so the next refresh does not compare with the one before
    // it.
    _hasCachedRewardProgress = true;
    _cachedCurrentProgress = data->CurrentProgress;
    _cachedTotalProgress = data->TotalProgress;
    RefreshDescription();
    if (_claimedRewardItemType != ItemType::None) {
        _dailyDashRewardPopup->LockCollectButton();
        Hide(nullptr, nullptr);
    } else if (_flow == DailyDashRewardPopupFlow::LevelEnd) {
        _dailyDashRewardPopup->LockCollectButton();
        WaitThenHide();
    } else {
        _dailyDashRewardPopup->SetCollectButtonText(LocalizationSystem::Localize(data->CanClaim ? "id_claim" : "id_continue"));
        // The popup stays open in this branch, so the button needs its normal scale back for the
        // next tap.
        _dailyDashRewardPopup->ResetCollectButtonScale();
    }
}

void DailyDashRewardPopupController::WaitThenHide() {
    if (_uiManager == nullptr) return;
    _uiManager->GetNewTask([]() -> engine::Routine { co_await engine::WaitForSeconds(CLOSE_DELAY_AFTER_CLAIM); })->Start([this] {
        // The popup may have been closed during the wait, so the state is checked again before
        // hiding.
        if (_isShown) Hide(nullptr, nullptr);
    });
}

// ---- hiding and the reward flight ----

void DailyDashRewardPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // Makes a second call harmless: the counter is restored and the reward flown once per showing.
    if (!_isShown || _isHiding) return;
    RemoveEventTimerListener();
    // Taken before the hide begins, so the flight starts where the artwork stood while the popup
    // was open.
    const engine::Vector3 start =
        _dailyDashRewardPopup != nullptr ? _dailyDashRewardPopup->GetArtworkCenterWorldPosition() : engine::Vector3{};
    BasePopupController::Hide(
        [this, start, onAnimationComplete = std::move(onAnimationComplete)] {
            if (_coinHolderView != nullptr) {
                // The counter returns to its panel before the reward flight is started, so the
                // flight is set up with the counter already in place.
                if (_isCoinHolderLifted) _coinHolderView->RestoreToPanel();
                _coinHolderView->TogglePlusButton(true);
            }
            _isCoinHolderLifted = false;
            TryPlayRewardCollectAnimation(start);
            if (onAnimationComplete) onAnimationComplete();
        },
        std::move(onHideActionComplete));
}

void DailyDashRewardPopupController::TryPlayRewardCollectAnimation(engine::Vector3 rewardStartPosition) {
    if (_claimedRewardItemType == ItemType::None) return;
    const ItemType type = _claimedRewardItemType;
    // Cleared before the flight starts, so a later hide cannot play the same reward again.
    _claimedRewardItemType = ItemType::None;
    if (type == ItemType::Coin) {
        PlayCoinRewardAnimation();
        return;
    }
    if (_uiManager == nullptr) return;
    const ResourcesScope* resources = GetResourcesScope();
    _uiManager->PlayMainPanelBoosterCollectAnimation(resources != nullptr ? resources->GetItemSprite(type) : std::string(),
                                                     rewardStartPosition, 0.0f, 0.0f);
}

void DailyDashRewardPopupController::PlayCoinRewardAnimation() {
    // Taken before the checks below, because both ways out end in OnCoinRewardAnimationComplete,
    // which releases it.
    AcquireCollectFlightLock();
    engine::Transform* target = _uiManager != nullptr ? _uiManager->GetMainPanelCoinHolderImageTransform() : nullptr;
    engine::GameObject* layer = _uiManager != nullptr ? _uiManager->GetLayerParent(UISortingLayer::Animation) : nullptr;
    if (_visualFXManager == nullptr || target == nullptr || layer == nullptr) {
        // No coin holder to fly to: the coins are booked, so the counter is simply brought up to date.
        OnCoinRewardAnimationComplete();
        return;
    }
    CoinHolderView* holder = _uiManager->GetMainPanelCoinHolder();
    _visualFXManager->PlayCoinCollectAnimation(
        target, &layer->GetTransform(), nullptr, [this] { OnCoinRewardAnimationComplete(); },
        [holder] {
            // Plays the sparkle on the main panel's counter. The holder is captured on its own, as
            // _coinHolderView may be null by then after a Reset.
            if (holder != nullptr) holder->StartHitEffect();
        },
        UISortingLayer::Animation, 0, true, true, 0.0f, 0.0f, true);
}

// Sets the counter to the amount in the inventory, whatever it showed during the flight, and then
// unlocks the main menu. It is also the direct route when no flight can be played.
void DailyDashRewardPopupController::OnCoinRewardAnimationComplete() {
    if (_uiManager != nullptr) {
        const DataScope* data = GetDataScope();
        _uiManager->UpdateMainPanelCoinAmount(data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin))
                                                              : 0);
    }
    ReleaseCollectFlightLock();
}

void DailyDashRewardPopupController::AcquireCollectFlightLock() {
    // The flag pairs each Increase with one Decrease, even if the lock is asked for twice.
    if (_isCollectFlightLocked) return;
    _isCollectFlightLocked = true;
    InputLock::MainMenuInputLock().Increase(COLLECT_FLIGHT_INPUT_LOCK_KEY);
}

void DailyDashRewardPopupController::ReleaseCollectFlightLock() {
    // Both the end of the flight and Reset come here. Whichever is second finds the flag down and
    // leaves the lock count alone.
    if (!_isCollectFlightLocked) return;
    _isCollectFlightLocked = false;
    InputLock::MainMenuInputLock().Decrease(COLLECT_FLIGHT_INPUT_LOCK_KEY);
}
