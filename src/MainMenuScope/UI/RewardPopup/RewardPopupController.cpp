/*
 * Takes the reward popup from opening to closing itself. Show picks the coin counter and lifts the
 * in-game one; the view's animation or a tap on the overlay starts the flight, and
 * _isCollectingReward lets only one run at a time. The flight and the timed wait that replaces it
 * both end in OnCoinsLanded, which refreshes the counter and hides the popup.
 */
#include "MainMenuScope/UI/RewardPopup/RewardPopupController.h"

#include <utility>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopup.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupOpenData.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"

void RewardPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<RewardPopupController, BasePopupController>().Inject(_visualFXManager);
}

void RewardPopupController::Initialize() {
    BasePopupController::Initialize();
    _rewardPopup = dynamic_cast<RewardPopup*>(_popup);
}

void RewardPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    _isCollectingReward = false;
    // Everything needed from the open data is read before the pointer is moved into the base call
    // below.
    const auto* data = dynamic_cast<const RewardPopupOpenData*>(popupOpenData.get());
    _useInGameCoinHolder = data != nullptr && data->UseInGameCoinHolder;
    _coinHolderView = _useInGameCoinHolder && _uiManager != nullptr ? _uiManager->GetInGameCoinHolder() : nullptr;
    BasePopupController::Show(std::move(popupOpenData));
    if (_coinHolderView != nullptr && _uiManager != nullptr) {
        // Above the dimmed level while the coins fly in.
        if (engine::GameObject* layer = _uiManager->GetLayerParent(UISortingLayer::Animation)) {
            _coinHolderView->DetachForAnimation(layer->GetTransform());
        }
        _coinHolderView->TogglePlusButton(false);
    }
}

void RewardPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // The counter goes back to its panel only when the hide action completes, so it stays lifted
    // until then. The caller's callback runs last and finds the state already cleared.
    BasePopupController::Hide(std::move(onAnimationComplete), [this, onHideActionComplete = std::move(onHideActionComplete)] {
        if (_coinHolderView != nullptr) {
            _coinHolderView->RestoreToPanel();
            _coinHolderView->TogglePlusButton(true);
        }
        _coinHolderView = nullptr;
        _useInGameCoinHolder = false;
        _isCollectingReward = false;
        if (onHideActionComplete) onHideActionComplete();
    });
}

CoinHolderView* RewardPopupController::TargetCoinHolder() const {
    // Does not fall back to the main panel: if no in-game counter was found the result is null,
    // and the popup closes after the timed wait.
    if (_useInGameCoinHolder) return _coinHolderView;
    return _uiManager != nullptr ? _uiManager->GetMainPanelCoinHolder() : nullptr;
}

void RewardPopupController::PlayRewardCollectAnimation() {
    if (_isCollectingReward || _rewardPopup == nullptr || !IsOpen()) return;
    // Set before the flight or the wait begins, so a tap during either returns at the check above.
    _isCollectingReward = true;
    CoinHolderView* holder = TargetCoinHolder();
    engine::Transform* target = holder != nullptr ? holder->GetCoinImageTransform() : nullptr;
    engine::Transform* start = _rewardPopup->GetCoinImageTransform();
    if (_visualFXManager == nullptr || target == nullptr || start == nullptr) {
        // Nothing to fly to: the popup still closes after the usual flight time.
        _uiManager->GetNewTask([]() -> engine::Routine { co_await engine::WaitForSeconds(COIN_FLIGHT_FALLBACK_DURATION); })
            ->Start([this] { OnCoinsLanded(); });
        return;
    }
    UIManager* ui = _uiManager;
    auto onStart = [ui] {
        if (ui != nullptr)
            ui->ActivateOverlay(false, nullptr, nullptr, OVERLAY_FADE_OUT_DURATION, 150.0f / 255.0f, SoundType::Undefined, false);
    };
    auto onHit = [holder] {
        if (holder != nullptr) holder->StartHitEffect();
    };
    _visualFXManager->PlayCoinCollectAnimation(
        target, start, std::move(onStart), [this] { OnCoinsLanded(); }, std::move(onHit), UISortingLayer::Animation, 0, true,
        true, 0.0f, 0.0f, false);
}

void RewardPopupController::OnCoinsLanded() {
    if (CoinHolderView* holder = TargetCoinHolder()) {
        const DataScope* data = GetDataScope();
        // Shows the full inventory amount instead of adding the reward. The coins were granted
        // before the popup opened, so adding them here would count them twice.
        holder->SetCoinAmount(data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0);
    }
    _isCollectingReward = false;
    // The popup may have been closed while the coins were in the air; hiding it a second time is
    // avoided.
    if (IsOpen()) Hide(nullptr, nullptr);
}
