/*
 * Registers the gameplay screens with the UI manager and implements the UIManager methods through
 * which other code reaches them. Install ties each controller type to a view name and a template
 * function; typed getters find the controllers again, and the remaining methods either call a
 * controller directly or put open data in the popup queue under the same view name. A method that
 * needs a controller and finds none drops the request, or answers null or false. The code here
 * keeps no state of its own.
 */
#include "GameplayScope/UI/GameplayScreens.h"

#include <memory>
#include <utility>

#include "Core/UISystem/Data/PopupQueueConstants.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopup.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopupController.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopupOpenData.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopup.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopupController.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopup.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupController.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelOpenData.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopup.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopupController.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopup.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupController.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupOpenData.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopup.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupController.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupOpenData.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopup.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupController.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupOpenData.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupOpenData.h"

// Has to run before the getters below can find these controllers. A new screen needs its entry
// here, with the same VIEW_NAME that its queue call uses, since that name is the link between a
// queued request and its popup.
void GameplayScreens::Install(UIManager& uiManager) {
    ScreenRegistry& screens = uiManager.Screens();
    // The panel is the one screen here whose registration is followed by CreateMembers. The popups
    // are only registered.
    screens.AddPanel<InGamePanelController>(InGamePanel::VIEW_NAME, &InGamePanel::RegisterTemplate).CreateMembers(uiManager);
    screens.AddPopup<ExtraWordsPopupController>(ExtraWordsPopupController::VIEW_NAME, &ExtraWordsPopup::RegisterTemplate);
    screens.AddPopup<InGameDictionaryPopupController>(InGameDictionaryPopupController::VIEW_NAME,
                                                      &InGameDictionaryPopup::RegisterTemplate);
    screens.AddPopup<InGameSettingsPopupController>(InGameSettingsPopupController::VIEW_NAME,
                                                    &InGameSettingsPopup::RegisterTemplate);
    screens.AddPopup<InterstitialRewardPopupController>(InterstitialRewardPopupController::VIEW_NAME,
                                                        &InterstitialRewardPopup::RegisterTemplate);
    screens.AddPopup<TutorialPopupController>(TutorialPopupController::VIEW_NAME, &TutorialPopup::RegisterTemplate);
    screens.AddPopup<SagaWordsCollectedPopupController>(SagaWordsCollectedPopupController::VIEW_NAME,
                                                        &SagaWordsCollectedPopup::RegisterTemplate);
    // Goes in through AddFullScreenPopup and not AddPopup, and is also the one popup here that is
    // later shown through ShowOverActiveSagaJourneyPopup instead of the queue.
    screens.AddFullScreenPopup<SagaJourneyWinFullScreenPopupController>(SagaJourneyWinFullScreenPopupController::VIEW_NAME,
                                                                        &SagaJourneyWinFullScreenPopup::RegisterTemplate);
    screens.AddPopup<BonusLevelIntroPopupController>(BonusLevelIntroPopupController::VIEW_NAME,
                                                     &BonusLevelIntroPopup::RegisterTemplate);
}

// ---- the controllers ----

InGamePanelController* UIManager::GetInGamePanelController() const { return GetScreen<InGamePanelController>(); }
// Like the other getters, this looks the screen up by controller type on each call and stores
// nothing. The result can be null, and callers in this code test it before use.
InGameDictionaryPopupController* UIManager::GetInGameDictionaryPopupController() const {
    return GetScreen<InGameDictionaryPopupController>();
}
SagaWordsCollectedPopupController* UIManager::GetSagaWordsCollectedPopupController() const {
    return GetScreen<SagaWordsCollectedPopupController>();
}
BonusLevelIntroPopupController* UIManager::GetBonusLevelIntroPopupController() const {
    return GetScreen<BonusLevelIntroPopupController>();
}
InGameSettingsPopupController* UIManager::GetInGameSettingsPopupController() const {
    return GetScreen<InGameSettingsPopupController>();
}
InterstitialRewardPopupController* UIManager::GetInterstitialRewardPopupController() const {
    return GetScreen<InterstitialRewardPopupController>();
}
SagaJourneyWinFullScreenPopupController* UIManager::GetSagaJourneyWinFullScreenPopupController() const {
    return GetScreen<SagaJourneyWinFullScreenPopupController>();
}
TutorialPopupController* UIManager::GetTutorialPopupController() const { return GetScreen<TutorialPopupController>(); }
ExtraWordsPopupController* UIManager::GetExtraWordsPopupController() const { return GetScreen<ExtraWordsPopupController>(); }

// ---- queued popups ----

void UIManager::ShowSagaWordsCollectedPopup(const SagaWordsCollectedPopupOpenData& openData) {
    // The queue receives its own heap copy of the open data. The caller may therefore pass a
    // temporary, and later changes to the caller's object don't reach the popup.
    AddPopupQueue(SagaWordsCollectedPopupController::VIEW_NAME, std::make_shared<SagaWordsCollectedPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowInGameDictionaryPopup(const InGameDictionaryPopupOpenData& openData) {
    const DataScope* data = GetDataScope();
    // A missing data scope counts the same as an unavailable dictionary. The request is dropped
    // here and not kept for later, so the caller has to ask again once the dictionary is there.
    if (data == nullptr || !data->IsDictionaryAvailable()) return;
    AddPopupQueue(InGameDictionaryPopupController::VIEW_NAME, std::make_shared<InGameDictionaryPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

// Takes no look at the controller or the data scope, so any condition for showing this popup has
// to be checked by the caller.
void UIManager::ShowInterstitialRewardPopup(const InterstitialRewardPopupOpenData& openData) {
    AddPopupQueue(InterstitialRewardPopupController::VIEW_NAME, std::make_shared<InterstitialRewardPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

// Queued without conditions, at the same default priority as the other popups queued here.
void UIManager::ShowBonusLevelIntroPopup(const BonusLevelIntroPopupOpenData& openData) {
    AddPopupQueue(BonusLevelIntroPopupController::VIEW_NAME, std::make_shared<BonusLevelIntroPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

// Queued only where the popup is installed.
void UIManager::ShowTutorialPopup(const TutorialPopupOpenData& openData) {
    TutorialPopupController* controller = GetTutorialPopupController();
    if (controller == nullptr) return;
    // Comes before the queue call so that the controller already knows of the request if the queue
    // acts on it at once.
    controller->NotifyQueued();
    AddPopupQueue(TutorialPopupController::VIEW_NAME, std::make_shared<TutorialPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

// The callback runs here when there is no tutorial controller, so a caller waiting for the hide
// still goes on. Otherwise it is moved into HideTutorial, which then has charge of it. Just one of
// the two branches touches it.
void UIManager::HideTutorialPopup(Action onHideComplete) {
    if (TutorialPopupController* controller = GetTutorialPopupController()) {
        controller->HideTutorial(std::move(onHideComplete));
    } else if (onHideComplete) {
        onHideComplete();
    }
}

// Goes straight to the controller and not through the queue, so it changes the existing tutorial
// and never asks for a new one. Without a controller the new target word is lost.
void UIManager::UpdateTutorialPopupTargetWord(const std::u16string& targetWord, int forcedWordIndex, bool isDailyPuzzleSwipe) {
    if (TutorialPopupController* controller = GetTutorialPopupController()) {
        controller->UpdateTargetWord(targetWord, forcedWordIndex, isDailyPuzzleSwipe);
    }
}

// Also acts on the controller directly, and does nothing where the tutorial popup isn't installed.
void UIManager::ShowTutorialUsageCountStep() {
    if (TutorialPopupController* controller = GetTutorialPopupController()) controller->ShowUsageCountStep();
}

// ---- the in-game panel ----

void UIManager::ShowInGamePanel(const InGamePanelOpenData& openData) {
    // The panel is shown at once, outside the popup queue, and gets the caller's open data by
    // reference, with no copy made here.
    if (InGamePanelController* panel = GetInGamePanelController()) panel->Show(openData);
}

// A coroutine: the caller awaits it to learn that the panel's hide has finished. That is why Hide
// gets a null callback, as the await already marks the end.
engine::Routine UIManager::HideInGamePanel() {
    InGamePanelController* panel = GetInGamePanelController();
    // Ends the routine straight away, so whoever awaits it isn't held up by a panel that doesn't
    // exist.
    if (panel == nullptr) co_return;
    co_await panel->Hide(nullptr);
}

// A missing panel counts as closed, so false doesn't tell whether the panel exists.
bool UIManager::IsInGamePanelOpen() const {
    InGamePanelController* panel = GetInGamePanelController();
    return panel != nullptr ? panel->IsOpen() : false;
}

// A missing panel counts as not stable. Code that waits for true would wait for as long as there
// is no panel.
bool UIManager::IsInGamePanelStable() const {
    InGamePanelController* panel = GetInGamePanelController();
    return panel != nullptr ? panel->IsStable() : false;
}

// Gives no sign of when the animation ends, or of whether there was a panel to play it.
void UIManager::PlayLevelWinOutroAnimation() {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->PlayLevelWinOutroAnimation();
}

void UIManager::RefreshInGameDictionaryButton() {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->RefreshDictionaryButton();
}

void UIManager::ShowDuplicateExtraWordTooltip(const std::u16string& extraWord) {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->ShowDuplicateExtraWordTooltip(extraWord);
}

// The height is a world-space y and is passed on unchanged, so the caller must not convert it to
// panel coordinates first.
void UIManager::ShowNoThreeLetterNotification(float gridBackgroundTopWorldY) {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->ShowNoThreeLetterNotification(gridBackgroundTopWorldY);
}

// Takes a localization key and not finished text, together with a world-space height and a hold
// time in seconds.
void UIManager::ShowGridTopNotification(float gridBackgroundTopWorldY, const std::string& localizationKey, float holdSeconds) {
    if (InGamePanelController* panel = GetInGamePanelController())
        panel->ShowGridTopNotification(gridBackgroundTopWorldY, localizationKey, holdSeconds);
}

// Null when there is no panel. The transform belongs to the panel's view, so fetch it when needed
// instead of keeping it across screens.
engine::Transform* UIManager::GetExtraWordViewTransform() const {
    InGamePanelController* panel = GetInGamePanelController();
    return panel != nullptr ? panel->GetExtraWordViewTransform() : nullptr;
}

engine::ui::RectTransform* UIManager::GetExtraWordViewRectTransform() const {
    InGamePanelController* panel = GetInGamePanelController();
    return panel != nullptr ? panel->GetExtraWordViewRectTransform() : nullptr;
}

void UIManager::SetExtraWordViewVisible(bool isVisible) {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->SetExtraWordViewVisible(isVisible);
}

// A mode that stays with the panel's view and not with the tutorial popup: whoever turns it on has
// to call again with false.
void UIManager::SetExtraWordViewTutorialClickMode(bool enabled) {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->SetExtraWordViewTutorialClickMode(enabled);
}

void UIManager::RefreshExtraWordView() {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->RefreshExtraWordView();
}

// Works for one booster type per call, so each type switched on needs its own call to switch it
// off.
void UIManager::SetBoosterViewTutorialClickMode(BoosterType boosterType, bool enabled) {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->SetBoosterViewTutorialClickMode(boosterType, enabled);
}

// Null stands for a missing panel, so a caller that wants to point at a booster has to test the
// result.
engine::ui::RectTransform* UIManager::GetBoosterViewRectTransform(BoosterType boosterType) const {
    InGamePanelController* panel = GetInGamePanelController();
    return panel != nullptr ? panel->GetBoosterViewRectTransform(boosterType) : nullptr;
}

void UIManager::RefreshInGameBoosterViews() {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->RefreshInGameBoosterViews();
}

// The flag concerns the progress text alone, going by its name, and is handed to the panel as it
// is.
void UIManager::RefreshDailyPuzzleProgressView(bool shouldDelayProgressTextUpdate) {
    if (InGamePanelController* panel = GetInGamePanelController())
        panel->RefreshDailyPuzzleProgressView(shouldDelayProgressTextUpdate);
}

engine::Transform* UIManager::GetDailyPuzzleProgressCurrencyTransform() const {
    InGamePanelController* panel = GetInGamePanelController();
    return panel != nullptr ? panel->GetDailyPuzzleProgressCurrencyTransform() : nullptr;
}

void UIManager::PlayDailyPuzzleCurrencyHitAnimation() {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->PlayDailyPuzzleCurrencyHitAnimation();
}

// Null without a panel, so a timer that writes to this text has to cope with having no target.
ITimerText* UIManager::GetBonusLevelTimerText() const {
    InGamePanelController* panel = GetInGamePanelController();
    return panel != nullptr ? panel->GetBonusLevelTimerText() : nullptr;
}

void UIManager::HideBonusLevelTimer() {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->HideBonusLevelTimer();
}

engine::Transform* UIManager::GetWeekendEventIndicatorTransform() const {
    InGamePanelController* panel = GetInGamePanelController();
    return panel != nullptr ? panel->GetWeekendEventIndicatorTransform() : nullptr;
}

// ExtraWordsPopupController fetches this anew on each Show and takes null to mean that there is no
// holder to lift.
CoinHolderView* UIManager::GetInGameCoinHolder() const {
    InGamePanelController* panel = GetInGamePanelController();
    return panel != nullptr ? panel->GetInGameCoinHolder() : nullptr;
}

// The layer is a reference, so the caller must find it and rule out null before calling.
// ExtraWordsPopupController doesn't come this way: it detaches the holder itself and keeps its own
// flag for putting it back.
void UIManager::LiftInGameCoinHolderAtRest(engine::Transform& layer) {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->LiftInGameCoinHolderAtRest(layer);
}

// Target of the coin flight after an extra-word claim. Null makes that claim skip the flight and
// update the amount at once.
engine::Transform* UIManager::GetInGameCoinHolderImageTransform() const {
    InGamePanelController* panel = GetInGamePanelController();
    return panel != nullptr ? panel->GetInGameCoinHolderImageTransform() : nullptr;
}

// Expects the whole balance and not the change. After a claim of 20 on top of 100 coins the right
// argument is 120, as OnCoinsLanded passes it.
void UIManager::UpdateInGameCoinAmount(int amount) {
    if (InGamePanelController* panel = GetInGamePanelController()) panel->UpdateInGameCoinAmount(amount);
}

// ---- saga journey win ----

void UIManager::ShowSagaJourneyWinFullScreenPopup(const SagaJourneyWinFullScreenPopupOpenData& openData) {
    SagaJourneyWinFullScreenPopupController* controller = GetSagaJourneyWinFullScreenPopupController();
    // Needed because the call below takes the controller by reference, so null must be ruled out
    // first.
    if (controller == nullptr) return;
    ShowOverActiveSagaJourneyPopup(*controller, std::make_shared<SagaJourneyWinFullScreenPopupOpenData>(openData));
}

// False covers both a missing controller and a closed popup.
bool UIManager::IsSagaJourneyWinFullScreenPopupOpen() const {
    const SagaJourneyWinFullScreenPopupController* controller = GetSagaJourneyWinFullScreenPopupController();
    return controller != nullptr && controller->IsOpen();
}

// The callback is run on both paths: handed to the fade when the popup is open, or called directly
// when there is nothing to hide. Callers can chain their next step on it without asking first
// whether the popup is open.
void UIManager::HideSagaJourneyWinFullScreenPopup(Action onCompleted) {
    SagaJourneyWinFullScreenPopupController* controller = GetSagaJourneyWinFullScreenPopupController();
    if (controller != nullptr && controller->IsOpen()) {
        controller->HideWithFade(std::move(onCompleted));
        // Without this return the code would go on to test and perhaps call a callback that has
        // just been moved away.
        return;
    }
    if (onCompleted) onCompleted();
}
