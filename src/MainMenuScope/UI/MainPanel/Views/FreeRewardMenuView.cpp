/*
 * Offers a rewarded advertisement through a single button that sits on the same object as the
 * view. Show decides from ad readiness whether the tile appears; a click hides it, raises a keyed
 * count on the main menu input lock and starts the ad, and both callbacks lower that count again.
 * Initialize has to run before a click can do anything, because OnClicked returns early without a
 * controller.
 */
#include "MainMenuScope/UI/MainPanel/Views/FreeRewardMenuView.h"

#include <string>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "engine/scene/GameObject.h"

FreeRewardMenuView& FreeRewardMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    VorelPressEffectButton& button = MenuViewBuilder::CreatePressButton("FreeRewardMenuView", parent, position, {560.0f, 180.0f},
                                                                        MenuViewBuilder::GOLD_COLOR, 64.0f);
    engine::GameObject& root = button.GetGameObject();
    auto& view = root.AddComponent<FreeRewardMenuView>();
    view._button = &button;
    root.SetActive(false);
    return view;
}

void FreeRewardMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    if (VorelPressEffectButton* button = _button.Get()) {
        button->ResetButton();
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        button->AddClickListener([this] { OnClicked(); });
    }
}

void FreeRewardMenuView::Reset() {
    if (VorelPressEffectButton* button = _button.Get()) button->ResetButton();
}

void FreeRewardMenuView::Show() {
    // With no ad ready the tile is actively hidden, so one left visible by an earlier Show
    // disappears and no opportunity event is sent.
    if (!AdvertisementManager::IsRewardedAdReady()) {
        Hide();
        return;
    }
    GetGameObject().SetActive(true);
    if (VorelPressEffectButton* button = _button.Get()) {
        // The amount is read again at each Show; a configured reward of 50 gives "50 <sprite=0> "
        // followed by the localized word.
        button->SetButtonText(std::to_string(RemoteValues::GameEconomyData.LevelEndRewardedReward) + " <sprite=0> " +
                              LocalizationSystem::Localize("id_reward"));
        button->GetGameObject().SetActive(true);
    }
    TavrixAnalytics::SendEvent(OPPORTUNITY_EVENT);
}

void FreeRewardMenuView::Hide() { GetGameObject().SetActive(false); }

bool FreeRewardMenuView::IsRewardedButtonVisible() const { return GetGameObject().ActiveSelf(); }

void FreeRewardMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelPressEffectButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

void FreeRewardMenuView::OnClicked() {
    // Readiness is checked again because it can change between Show and the click. Returning here,
    // before the hide and the lock, leaves nothing to undo.
    if (_controller == nullptr || !AdvertisementManager::IsRewardedAdReady()) return;
    Hide();
    // Raised before the ad is requested, so a callback that ran at once would still find a count
    // to lower.
    InputLock::MainMenuInputLock().Increase(INPUT_LOCK_KEY);
    // The reward callback needs only the controller, so the grant does not depend on this view
    // still existing. The controller must outlive the ad.
    MainPanelController* controller = _controller;
    engine::WeakRef<FreeRewardMenuView> self(this);
    AdvertisementManager::ShowRewardedAd(
        PLACEMENT,
        [controller] {
            controller->GiveLevelEndRewardedAdReward(PLACEMENT);
            controller->ShowRewardPopup(RemoteValues::GameEconomyData.LevelEndRewardedReward, PLACEMENT);
            InputLock::MainMenuInputLock().Decrease(INPUT_LOCK_KEY);
        },
        [self] {
            InputLock::MainMenuInputLock().Decrease(INPUT_LOCK_KEY);
            // Reactivates the tile directly instead of through Show, so the opportunity event is
            // not sent a second time.
            if (FreeRewardMenuView* view = self.Get()) view->GetGameObject().SetActive(true);
        });
}

VorelPressEffectButton* FreeRewardMenuView::GetButton() const { return _button.Get(); }
