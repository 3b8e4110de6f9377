/*
 * Runs the popup's claim and borrows the in-game coin holder while the popup is shown. Show lifts
 * the holder to the animation layer, and Hide or Reset puts it back, with _isCoinHolderLifted
 * recording whether there is anything to undo. A claim goes through the service first, then
 * updates the open data and the view, and ends in OnCoinsLanded with or without a coin flight.
 */
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopupController.h"

#include <utility>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Services/ExtraWordService.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopup.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopupOpenData.h"
#include "engine/scene/GameObject.h"

void ExtraWordsPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<ExtraWordsPopupController, BasePopupController>().Inject(_visualFXManager).Inject(_soundManager);
}

void ExtraWordsPopupController::Initialize() {
    BasePopupController::Initialize();
    // Read only after the base has initialized. The cast gives null for a missing view or one of
    // another type, hence the null checks wherever _extraWordsPopup is used.
    _extraWordsPopup = dynamic_cast<ExtraWordsPopup*>(_popup);
}

void ExtraWordsPopupController::Reset() {
    // Must come before the pointers are cleared, or a holder lifted by Show could no longer be put
    // back.
    if (_isCoinHolderLifted && _coinHolderView != nullptr) _coinHolderView->RestoreToPanel();
    _isCoinHolderLifted = false;
    _coinHolderView = nullptr;
    _extraWordsPopup = nullptr;
    BasePopupController::Reset();
}

void ExtraWordsPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    _coinHolderView = _uiManager != nullptr ? _uiManager->GetInGameCoinHolder() : nullptr;
    BasePopupController::Show(std::move(popupOpenData));
    // The base may return without showing, and then the holder stays untouched. The lifted flag
    // keeps a repeated Show from detaching it twice, and a non-null holder also proves that
    // _uiManager is set for the next line.
    if (!_isShown || _coinHolderView == nullptr || _isCoinHolderLifted) return;
    if (engine::GameObject* layer = _uiManager->GetLayerParent(UISortingLayer::Animation)) {
        _coinHolderView->DetachForAnimation(layer->GetTransform());
        _isCoinHolderLifted = true;
    }
    _coinHolderView->TogglePlusButton(false);
}

void ExtraWordsPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // The holder goes back only in the hide-complete callback, and the caller's own callback runs
    // last, so it finds the holder restored and the plus button on.
    BasePopupController::Hide(std::move(onAnimationComplete), [this, onHideActionComplete = std::move(onHideActionComplete)] {
        if (_coinHolderView != nullptr) {
            if (_isCoinHolderLifted) _coinHolderView->RestoreToPanel();
            _coinHolderView->TogglePlusButton(true);
        }
        _isCoinHolderLifted = false;
        if (onHideActionComplete) onHideActionComplete();
    });
}

void ExtraWordsPopupController::PlayBarFillSound() {
    if (_soundManager != nullptr) _soundManager->PlaySound(SoundType::BarFill);
}

void ExtraWordsPopupController::CollectExtraWordsReward(std::function<void()> onComplete, bool isFromAds) {
    auto* data = dynamic_cast<ExtraWordsPopupOpenData*>(_openData.get());
    if (data == nullptr || data->ExtraWordService == nullptr) return;
    ExtraWordService& service = *data->ExtraWordService;
    if (!service.TryCollectReward(isFromAds)) return;
    // These reads have to follow TryCollectReward, because they fetch the state the claim left
    // behind.
    data->CurrentProgress = service.GetCurrentProgress();
    data->TotalProgress = service.GetTotalProgress();
    data->Reward = service.GetReward();
    if (_extraWordsPopup != nullptr) {
        _extraWordsPopup->AnimateRewardProgress(data->CurrentProgress, data->TotalProgress, data->Reward);
        _extraWordsPopup->UpdateCollectButtons(data->CurrentProgress, data->TotalProgress, false, false);
    }
    engine::Transform* target = _uiManager != nullptr ? _uiManager->GetInGameCoinHolderImageTransform() : nullptr;
    engine::Transform* start = _extraWordsPopup != nullptr ? _extraWordsPopup->GetProgressBarRewardImageTransform() : nullptr;
    if (_visualFXManager == nullptr || target == nullptr || start == nullptr || !IsOpen()) {
        // Nothing to watch fly (or the popup has gone): the coins are already booked.
        OnCoinsLanded(onComplete);
        return;
    }
    // A local copy lets the hit callback do without this and stay usable after Reset clears the
    // member; the holder itself must outlive the flight.
    CoinHolderView* holder = _coinHolderView;
    _visualFXManager->PlayCoinCollectAnimation(
        target, start, nullptr, [this, onComplete] { OnCoinsLanded(onComplete); },
        [holder] {
            if (holder != nullptr) holder->StartHitEffect();
        },
        UISortingLayer::Animation, 0, true, true, 0.0f, 0.0f, false);
}

void ExtraWordsPopupController::OnCoinsLanded(const std::function<void()>& onComplete) {
    if (_uiManager != nullptr) {
        const DataScope* data = GetDataScope();
        // Sets the full balance instead of adding the reward. With 100 coins and 20 booked by the
        // claim, the inventory already says 120, and that is what gets shown. Without a data scope
        // the amount is 0.
        _uiManager->UpdateInGameCoinAmount(data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0);
    }
    if (_extraWordsPopup != nullptr) _extraWordsPopup->ToggleProgressBarRewardIcon(true);
    if (onComplete) onComplete();
}
