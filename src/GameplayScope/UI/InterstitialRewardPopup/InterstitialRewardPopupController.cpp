/*
 * Takes the coin reward from the opening of the popup to its close. Show borrows the in-game coin
 * holder, PlayRewardCollectAnimation books the coins and starts the flight, and OnCoinsLanded
 * updates the displayed amount and hides the popup, after which the holder goes back to its panel.
 * The inventory changes before the flight, the number on screen after it. _isCollectingReward
 * keeps a second request from granting the reward again while a collection runs.
 */
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupController.h"

#include <utility>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopup.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupOpenData.h"
#include "engine/scene/GameObject.h"

void InterstitialRewardPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<InterstitialRewardPopupController, BasePopupController>().Inject(_visualFXManager);
}

void InterstitialRewardPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    // The flag and the holder are set before the base class shows the popup, so they are ready for
    // anything it starts.
    _isCollectingReward = false;
    _coinHolderView = _uiManager != nullptr ? _uiManager->GetInGameCoinHolder() : nullptr;
    BasePopupController::Show(std::move(popupOpenData));
    if (_coinHolderView != nullptr && _uiManager != nullptr) {
        // The coins fly above the dialog onto the holder, so it is lifted while the popup shows,
        // at its resting place: the level's end has slid the top bar away by now.
        if (engine::GameObject* layer = _uiManager->GetLayerParent(UISortingLayer::Animation)) {
            _uiManager->LiftInGameCoinHolderAtRest(layer->GetTransform());
        }
        _coinHolderView->TogglePlusButton(false);
    }
}

// Wraps the caller's second action, so the holder is back in its panel with its plus button on
// before that action runs. The caller's first action is passed through as it is.
void InterstitialRewardPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    BasePopupController::Hide(std::move(onAnimationComplete), [this, onHideActionComplete = std::move(onHideActionComplete)] {
        if (_coinHolderView != nullptr) {
            _coinHolderView->RestoreToPanel();
            _coinHolderView->TogglePlusButton(true);
        }
        _isCollectingReward = false;
        if (onHideActionComplete) onHideActionComplete();
    });
}

void InterstitialRewardPopupController::PlayRewardCollectAnimation() {
    auto* view = dynamic_cast<InterstitialRewardPopup*>(_popup);
    // Both the opening sequence and a pointer release on the overlay can lead here, so a call
    // during a running collection, or on a closed popup, does nothing.
    if (_isCollectingReward || view == nullptr || !IsOpen()) return;
    _isCollectingReward = true;
    const auto* data = OpenDataAs<InterstitialRewardPopupOpenData>();
    if (DataScope* dataScope = GetDataScope(); data != nullptr && dataScope != nullptr) {
        // Lives to the end of this block, so the claim and the added coins fall within the same
        // booking.
        DataScope::Booking booking(dataScope);
        // No ClaimReward counts as claimed. With an amount of 50 and a ClaimReward that returns
        // false, nothing is added; with an amount of 0 the claim is still asked, but no coins
        // follow.
        const bool claimed = !data->ClaimReward || data->ClaimReward();
        if (claimed && data->RewardAmount > 0) {
            dataScope->UpdateInventoryItemAmount(static_cast<int>(ItemType::Coin), data->RewardAmount, CURRENCY_SOURCE);
        }
    }
    engine::Transform* target = _coinHolderView != nullptr ? _coinHolderView->GetCoinImageTransform() : nullptr;
    engine::Transform* start = view->GetRewardImageTransform();
    if (_visualFXManager == nullptr || target == nullptr || start == nullptr) {
        // No flight to watch: the coins "land" after the usual flight time.
        _uiManager->GetNewTask([]() -> engine::Routine { co_await engine::WaitForSeconds(COIN_FLIGHT_FALLBACK_DURATION); })
            ->Start([this] { OnCoinsLanded(); });
        return;
    }
    // A local copy lets the hit-effect callback capture the holder without this.
    CoinHolderView* holder = _coinHolderView;
    _visualFXManager->PlayCoinCollectAnimation(
        target, start, [] {}, [this] { OnCoinsLanded(); },
        [holder] {
            if (holder != nullptr) holder->StartHitEffect();
        },
        UISortingLayer::Animation, 0, true, true, 0.0f, 0.0f, false);
}

// Both the flight and the plain wait end here. The total is read back from the inventory and not
// added to the number on screen: 120 coins with 30 granted shows 150.
void InterstitialRewardPopupController::OnCoinsLanded() {
    if (_uiManager != nullptr) {
        const DataScope* data = GetDataScope();
        _uiManager->UpdateInGameCoinAmount(data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0);
    }
    _isCollectingReward = false;
    // The popup may have been closed during the flight; then just the displayed amount is
    // refreshed.
    if (IsOpen()) Hide(nullptr, nullptr);
}
