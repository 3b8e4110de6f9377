/*
 * Decides what the popup shows and what its button does in each flow, such as intro, in game and
 * level end. Show reads the flow from the open data, lifts the coin holder above the popup and
 * fills the view; Hide puts the holder back. During a claim the view calls in at set times:
 * CollectReward books the reward and moves the open data to the next stage, and the later steps
 * read their texts from that data. The last shown progress is cached, so that the bar animates
 * when the same stage has moved forward.
 */
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupController.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopup.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupOpenData.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Board/Data/WeekendEventItemEntry.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"

namespace {
std::string HexRgb(engine::ui::Color color) {
    auto byte = [](float value) { return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return fmt::format("{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
}
}  // namespace

void WeekendEventRewardPopupController::DeclareMembers(InjectionMembers& members) {
    // The code below tests these managers for null before each use, so a missing one costs its
    // sound, effect or timer and not the popup.
    members.Of<WeekendEventRewardPopupController, BasePopupController>()
        .Inject(_visualFXManager)
        .Inject(_timeManager)
        .Inject(_soundManager);
}

void WeekendEventRewardPopupController::Initialize() {
    BasePopupController::Initialize();
    // Null when the popup is of another type; the methods that touch the view test for it.
    _weekendEventRewardPopup = dynamic_cast<WeekendEventRewardPopup*>(_popup);
    // With no cached progress, the first refresh sets the bar at once instead of animating it.
    _hasCachedRewardProgress = false;
}

void WeekendEventRewardPopupController::Reset() {
    // Has to run before _weekendEventRewardPopup is cleared below, because the listener is
    // identified by the view's time text.
    RemoveEventTimerListener();
    // Covers a reset that comes before the hide animation has finished and put the holder back.
    if (_isCoinHolderLifted && _coinHolderView != nullptr) _coinHolderView->RestoreToPanel();
    _isCoinHolderLifted = false;
    _coinHolderView = nullptr;
    BasePopupController::Reset();
    _weekendEventRewardPopup = nullptr;
    _flow = WeekendEventRewardPopupFlow::InGame;
    _hasCachedRewardProgress = false;
}

// Null when nothing is open or the data is of another type, so callers test the result.
WeekendEventRewardPopupOpenData* WeekendEventRewardPopupController::Data() const {
    return dynamic_cast<WeekendEventRewardPopupOpenData*>(_openData.get());
}

// The service comes with the open data, so it is reached anew on each call rather than kept in a
// member.
WeekendEventService* WeekendEventRewardPopupController::Service() const {
    const WeekendEventRewardPopupOpenData* data = Data();
    return data != nullptr ? data->WeekendEventService : nullptr;
}

void WeekendEventRewardPopupController::PlayBarFillSound() {
    if (_soundManager != nullptr) _soundManager->PlaySound(SoundType::BarFill);
}

// ---- opening ----

void WeekendEventRewardPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    // Looked at before the base class takes the pointer over by move; the flow is needed already
    // to choose the coin holder.
    const auto* data = dynamic_cast<const WeekendEventRewardPopupOpenData*>(popupOpenData.get());
    _flow = data != nullptr ? data->Flow : WeekendEventRewardPopupFlow::InGame;
    if (_uiManager != nullptr)
        _coinHolderView = IsMainPanelFlow() ? _uiManager->GetMainPanelCoinHolder() : _uiManager->GetInGameCoinHolder();
    BasePopupController::Show(std::move(popupOpenData));
    // The base class may not have shown the popup. Then the intro is not marked as seen, no
    // analytics are sent and the coin holder stays in its panel.
    if (!_isShown) return;
    if (WeekendEventService* service = Service()) {
        if (_flow == WeekendEventRewardPopupFlow::Intro) service->MarkIntroShown();
        if (_flow == WeekendEventRewardPopupFlow::LevelEnd) service->SendLevelEndPopupAnalytics();
    }
    // The flag keeps a holder that is already lifted from being detached a second time.
    if (_coinHolderView != nullptr && !_isCoinHolderLifted) {
        if (engine::GameObject* layer = _uiManager->GetLayerParent(UISortingLayer::Animation)) {
            // Moved to the animation layer, the same layer the coin flight is given, so the total
            // can be seen while the popup is up.
            _coinHolderView->DetachForAnimation(layer->GetTransform());
            _isCoinHolderLifted = true;
        }
        // Hidden while the popup is up; Hide shows it again once its animation is over.
        _coinHolderView->TogglePlusButton(false);
    }
    // Goes before the description, which uses the sprite list and the count colour set here.
    ApplyItemVisuals();
    RefreshDescription();
    // At level end there is no close button: the popup is left through the collect button, or
    // closes by itself after a claim.
    if (_weekendEventRewardPopup != nullptr)
        _weekendEventRewardPopup->SetHideButtonVisible(_flow != WeekendEventRewardPopupFlow::LevelEnd);
    RefreshRewardProgress();
    RefreshEventTimer();
}

namespace {
// Item ids are small; a damaged list with a huge id must not size a huge table.
constexpr int MAX_ITEM_SPRITE_INDEX = 63;
}  // namespace

void WeekendEventRewardPopupController::ApplyItemVisuals() {
    WeekendEventService* service = Service();
    const ResourcesScope* resources = GetResourcesScope();
    if (_weekendEventRewardPopup == nullptr || service == nullptr || resources == nullptr) return;
    const int itemId = service->CurrentItemId();
    std::vector<std::string> itemSprites;
    for (const WeekendEventItemEntry& item : resources->GetWeekendEventItemList().Items) {
        // The index is the item id less one, the same sum that SetDescription uses for its tag.
        const int index = item.ItemId - WeekendEventRewardPopup::ITEM_ID_SPRITE_INDEX_OFFSET;
        // Lets ids 1 to 64 through. Others are skipped, not treated as an error, so the rest of
        // the list still works.
        if (index < 0 || index > MAX_ITEM_SPRITE_INDEX) continue;
        // Grows the list just far enough and leaves gaps empty: with ids 1 and 4 it has four
        // places, of which the middle two are empty. The order of the entries does not matter, and
        // for a repeated id the last one wins.
        if (static_cast<int>(itemSprites.size()) <= index) itemSprites.resize(static_cast<size_t>(index) + 1);
        itemSprites[static_cast<size_t>(index)] = item.ItemSprite;
    }
    // Set before the current item is looked up, so the description gets its icons even when that
    // item has no entry.
    _weekendEventRewardPopup->SetDescriptionSpriteAsset(std::move(itemSprites));
    WeekendEventItemEntry entry;
    // Without an entry the popup keeps the look it has and a warning is logged.
    if (!resources->TryGetWeekendEventItemEntry(itemId, entry)) {
        TavrixLog::WarningLog(fmt::format("Missing weekend event item entry for item id: {0}", itemId), LOG_TAG);
        return;
    }
    _weekendEventRewardPopup->ApplyItemVisuals(entry);
}

void WeekendEventRewardPopupController::RefreshDescription() {
    const WeekendEventRewardPopupOpenData* data = Data();
    // What is left to collect: 7 of 10 gives 3. Zero or less switches to the claim text.
    if (data != nullptr) SetDescription(data->TotalProgress - data->CurrentProgress);
}

void WeekendEventRewardPopupController::SetDescription(int remainingItemCount) {
    if (_weekendEventRewardPopup == nullptr) return;
    if (remainingItemCount <= 0) {
        _weekendEventRewardPopup->SetDescriptionText(LocalizationSystem::Localize("id_collect_rush_event_claim"));
        return;
    }
    const WeekendEventService* service = Service();
    const int itemId = service != nullptr ? service->CurrentItemId() : 0;
    // The count goes in as ready-made markup, such as <color=#B03C10>3</color>, so translations
    // need not know about the colour.
    const std::string count =
        fmt::format("<color=#{0}>{1}</color>", HexRgb(_weekendEventRewardPopup->GetDescriptionCountColor()), remainingItemCount);
    const std::string icon = fmt::format("<sprite={0}>", itemId - WeekendEventRewardPopup::ITEM_ID_SPRITE_INDEX_OFFSET);
    std::string text = LocalizationSystem::Localize("id_collect_rush_event_description");
    try {
        // The pattern is a translation known only at run time, so fmt cannot check it while
        // compiling and throws on a bad one. Argument 0 is the count and argument 1 the icon, so a
        // translation can swap them with {1} and {0}.
        text = fmt::format(fmt::runtime(text), count, icon);
    } catch (const fmt::format_error&) {
        // A translation with broken placeholders shows as it is rather than not at all.
    }
    _weekendEventRewardPopup->SetDescriptionText(text);
}

void WeekendEventRewardPopupController::RefreshRewardProgress() {
    const WeekendEventRewardPopupOpenData* data = Data();
    if (_weekendEventRewardPopup == nullptr || data == nullptr) return;
    const int current = data->CurrentProgress;
    const int total = data->TotalProgress;
    // Animates only forward and within one stage. Cached 3 of 10 and now 7 of 10 runs from 3 to 7;
    // cached 8 of 10 and now 2 of 15 is another stage and is set at once, as is unchanged
    // progress.
    const bool animate =
        total > 0 && _hasCachedRewardProgress && _cachedTotalProgress == total && _cachedCurrentProgress < current;
    if (animate) {
        _weekendEventRewardPopup->AnimateRewardProgress(_cachedCurrentProgress, current, total, data->Reward);
    } else {
        _weekendEventRewardPopup->SetRewardProgress(current, total, data->Reward);
    }
    // The button's scale-up is tied to the bar's animation; without a fill to wait for, it is not
    // animated.
    _weekendEventRewardPopup->UpdateCollectButtons(data->CanClaim, animate);
    // Stored after the comparison above, so that the next refresh compares against what is on
    // screen now.
    _hasCachedRewardProgress = true;
    _cachedCurrentProgress = current;
    _cachedTotalProgress = total;
}

void WeekendEventRewardPopupController::RefreshEventTimer() {
    if (_weekendEventRewardPopup == nullptr) return;
    // Has to come before the existence test below, so that a timer the service sets up here is
    // found.
    if (WeekendEventService* service = Service()) service->EnsureEventTimer();
    VorelTimerText* time = _weekendEventRewardPopup->GetTimeText();
    if (_timeManager != nullptr && time != nullptr && _timeManager->DoesTimerExist(WeekendEventService::EVENT_TIMER_ID)) {
        _weekendEventRewardPopup->SetTimeTextVisible(true);
        // From here the time manager holds a pointer to the view's text, which is why Hide and
        // Reset both remove the listener.
        TimerListenerData listener;
        listener.TimerId = WeekendEventService::EVENT_TIMER_ID;
        listener.TimerText = time;
        listener.TimerPrefix = WeekendEventRewardPopup::TIME_ICON_SPRITE_TAG;
        _timeManager->AddTimerListener(listener);
    } else {
        _weekendEventRewardPopup->SetTimeTextVisible(false);
    }
}

void WeekendEventRewardPopupController::RemoveEventTimerListener() {
    // The time text is part of what identifies the listener, so nothing can be removed once the
    // view is unset.
    if (_timeManager == nullptr || _weekendEventRewardPopup == nullptr) return;
    _timeManager->RemoveTimerListener(WeekendEventService::EVENT_TIMER_ID, _weekendEventRewardPopup->GetTimeText());
}

// ---- the button ----

void WeekendEventRewardPopupController::OnCollectButtonClicked() {
    // Clicks during the hide animation are ignored, so one press cannot start a claim or a level
    // while the popup is leaving.
    if (_weekendEventRewardPopup == nullptr || !_isShown || _isHiding) return;
    // In the intro the button starts the level, whether or not a reward is pending.
    if (_flow == WeekendEventRewardPopupFlow::Intro) {
        StartLevelFromIntro();
        return;
    }
    WeekendEventService* service = Service();
    // Nothing to claim makes this a plain continue button that closes the popup.
    if (service == nullptr || !service->HasPendingReward()) {
        Hide(nullptr, nullptr);
        return;
    }
    // A second click during the animation must not restart it: PlayRewardClaimAnimation would kill
    // the running sequence and begin again.
    if (_weekendEventRewardPopup->IsClaimInProgress()) return;
    _weekendEventRewardPopup->LockCollectButton();
    // Read before the claim moves the service on.
    _weekendEventRewardPopup->PlayRewardClaimAnimation(service->NextStageDisplayedCollectedCount(), service->NextStageTarget(),
                                                       service->NextStageReward());
}

void WeekendEventRewardPopupController::StartLevelFromIntro() {
    _weekendEventRewardPopup->LockCollectButton();
    // Both end with the main-menu scope's reset as the scene is left.
    InputLock::MainMenuInputLock().Increase(START_LEVEL_INPUT_LOCK_KEY);
    // Lock and hold are both taken before Hide, because the level starts only in its completion
    // action and they have to cover the time in between.
    if (_uiManager != nullptr) _uiManager->HoldPopupQueue();
    // The completion action captures the manager and not this controller, so it does not depend on
    // the controller's state once the popup has gone.
    UIManager* ui = _uiManager;
    Hide(nullptr, [ui] {
        if (ui != nullptr) ui->PlayNextLevel(true);
    });
}

void WeekendEventRewardPopupController::CollectReward(const std::function<void()>& onComplete) {
    WeekendEventService* service = Service();
    // The claim is made here and not on the click. If it is refused, completion is still reported,
    // or the view would wait for coins that never come.
    if (service == nullptr || !service->ClaimStageReward()) {
        if (onComplete) onComplete();
        return;
    }
    // Must follow the claim at once: the view's later steps take the next stage's goal, reward and
    // progress from the open data.
    RefreshOpenDataProgress();
    if (_uiManager != nullptr) _uiManager->RefreshWeekendEventIndicatorView(true);
    engine::Transform* target = nullptr;
    if (_uiManager != nullptr) {
        target = IsMainPanelFlow() ? _uiManager->GetMainPanelCoinHolderImageTransform()
                                   : _uiManager->GetInGameCoinHolderImageTransform();
    }
    engine::Transform* start =
        _weekendEventRewardPopup != nullptr ? _weekendEventRewardPopup->GetProgressBarRewardImageTransform() : nullptr;
    // Runs when the coins arrive. The reward was booked at the claim, but the shown total rises
    // only now, together with the flight.
    auto landed = [this, onComplete] {
        UpdateCoinAmount();
        // Makes sure the reward icon is switched on again for the next stage; its scale is the
        // view's business.
        if (_weekendEventRewardPopup != nullptr) _weekendEventRewardPopup->ToggleProgressBarRewardIcon(true);
        if (onComplete) onComplete();
    };
    if (_visualFXManager == nullptr || target == nullptr || start == nullptr) {
        // Nothing to fly to: the coins are already booked.
        landed();
        return;
    }
    // Copied so that the hit effect does not read _coinHolderView, which Reset may have cleared by
    // the time the coins land.
    CoinHolderView* holder = _coinHolderView;
    _visualFXManager->PlayCoinCollectAnimation(
        target, start, nullptr, landed,
        [holder] {
            if (holder != nullptr) holder->StartHitEffect();
        },
        UISortingLayer::Animation, 0, true, true, 0.0f, 0.0f, false);
}

void WeekendEventRewardPopupController::UpdateCoinAmount() {
    if (_uiManager == nullptr) return;
    // Shows the total from the inventory rather than adding the reward to the old number, so a
    // repeated call cannot count it twice. Without data the counter shows 0.
    const DataScope* data = GetDataScope();
    const int coins = data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0;
    if (IsMainPanelFlow()) {
        _uiManager->UpdateMainPanelCoinAmount(coins);
    } else {
        _uiManager->UpdateInGameCoinAmount(coins);
    }
}

// Overwrites the open data with the service's present state. After a claim that is the next stage,
// with the carried items as its progress and CanClaim telling whether they already meet the goal.
void WeekendEventRewardPopupController::RefreshOpenDataProgress() {
    WeekendEventRewardPopupOpenData* data = Data();
    if (data == nullptr || data->WeekendEventService == nullptr) return;
    data->CurrentProgress = data->WeekendEventService->DisplayedCollectedCount();
    data->TotalProgress = data->WeekendEventService->CurrentStageTarget();
    data->Reward = data->WeekendEventService->CurrentStageReward();
    data->CanClaim = data->WeekendEventService->HasPendingReward();
}

void WeekendEventRewardPopupController::OnProgressBarStageReset() {
    // The open data already holds the next stage: its whole goal is still to collect.
    const WeekendEventRewardPopupOpenData* data = Data();
    if (data != nullptr) SetDescription(data->TotalProgress);
}

void WeekendEventRewardPopupController::OnRewardClaimCompleted() {
    const WeekendEventRewardPopupOpenData* data = Data();
    if (_weekendEventRewardPopup == nullptr || data == nullptr) return;
    // Sets the bar to the exact final values, whatever the animations left it at.
    _weekendEventRewardPopup->SetRewardProgress(data->CurrentProgress, data->TotalProgress, data->Reward);
    // Caches the new stage, so a later refresh compares with it and not with the stage just
    // claimed.
    _hasCachedRewardProgress = true;
    _cachedCurrentProgress = data->CurrentProgress;
    _cachedTotalProgress = data->TotalProgress;
    RefreshDescription();
    // At level end the button stays locked and the popup closes itself after a short wait, even if
    // the next goal is already met.
    if (_flow == WeekendEventRewardPopupFlow::LevelEnd) {
        _weekendEventRewardPopup->LockCollectButton();
        WaitThenHide();
        return;
    }
    // Items carried over may already meet the next goal: then the button claims again.
    _weekendEventRewardPopup->SetCollectButtonText(LocalizationSystem::Localize(data->CanClaim ? "id_claim" : "id_continue"));
    // Undoes any scale left from the button's earlier animation, so the new text appears at normal
    // size.
    _weekendEventRewardPopup->ResetCollectButtonsScale();
}

void WeekendEventRewardPopupController::WaitThenHide() {
    if (_uiManager == nullptr) return;
    // The coroutine lambda captures nothing, as captures would live in the lambda object, which
    // may be gone before the wait ends. The controller is captured by the callback given to Start
    // instead.
    _uiManager->GetNewTask([]() -> engine::Routine { co_await engine::WaitForSeconds(CLOSE_DELAY_AFTER_CLAIM); })->Start([this] {
        // The popup may have been closed in some other way during the wait.
        if (_isShown) Hide(nullptr, nullptr);
    });
}

// ---- hiding ----

void WeekendEventRewardPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // A call while hidden or already hiding is dropped together with its callbacks, so a caller
    // that relies on them has to check the state first, as OnCollectButtonClicked does.
    if (!_isShown || _isHiding) return;
    // Removed before the animation starts, so the timer no longer writes into the text of a popup
    // that is on its way out.
    RemoveEventTimerListener();
    BasePopupController::Hide(
        [this, onAnimationComplete = std::move(onAnimationComplete)] {
            // Put back in the animation's completion and not earlier, so the coin holder stays
            // above the popup until it has gone.
            if (_coinHolderView != nullptr) {
                if (_isCoinHolderLifted) _coinHolderView->RestoreToPanel();
                _coinHolderView->TogglePlusButton(true);
            }
            // Lets the next Show lift the holder again and keeps Reset from restoring it a second
            // time.
            _isCoinHolderLifted = false;
            // The caller's action runs last, when the coin holder is back in its panel with its
            // plus button showing.
            if (onAnimationComplete) onAnimationComplete();
        },
        std::move(onHideActionComplete));
}
