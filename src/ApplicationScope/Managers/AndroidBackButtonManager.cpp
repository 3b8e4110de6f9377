/*
 * Listens for the Android back key, which arrives as Escape, and lets each accepted press do one
 * thing. A routine polls the key every frame and passes a press to HandleBackButton, which tries
 * the open screens in a fixed order from popups down to the main menu and stops at the first that
 * takes it. The quit popup comes last.
 */
#include "ApplicationScope/Managers/AndroidBackButtonManager.h"

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Services/ToastTextService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/ISceneScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "engine/platform/Input.h"

void AndroidBackButtonManager::DeclareMembers(InjectionMembers& members) {
    members.Of<AndroidBackButtonManager, VorelManager>()
        .InjectOptional(_uiManager)
        .InjectOptional(_tutorialManager)
        .InjectOptional(_toastTextService);
}

void AndroidBackButtonManager::Initialize() {
    // Stops an earlier routine first; two listeners would handle the same press twice.
    if (_backButtonTask != nullptr) _backButtonTask->Stop();
    _backButtonTask = GetNewTask([this] { return ListenRoutine(); });
    _backButtonTask->Start();
}

void AndroidBackButtonManager::Reset() {
    if (_backButtonTask != nullptr) _backButtonTask->Stop();
    _backButtonTask.reset();
    _lastBackButtonRealtime = 0.0;
}

engine::Routine AndroidBackButtonManager::ListenRoutine() {
    while (true) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            // Subscribers are told of every press, including those the cooldown or IsIgnored then
            // drops.
            OnBackButtonPressed.Invoke();
            HandleBackButton();
        }
        co_await engine::NextFrame();
    }
}

// Uses _uiManager without a null check, so it relies on HandleBackButton having checked it.
// Missing player data counts as ignored.
bool AndroidBackButtonManager::IsIgnored() const {
    const DataScope* data = GetDataScope();
    if (data == nullptr || data->GetCurrentLevel() < BACK_BUTTON_UNLOCK_LEVEL) return true;
    if (_uiManager->IsNextChapterTransitioning()) return true;
    if (_tutorialManager != nullptr && _tutorialManager->IsAnyTutorialActive()) return true;
    return _uiManager->IsMainOrInGamePanelShowHideAnimating();
}

void AndroidBackButtonManager::HandleBackButton() {
    if (_uiManager == nullptr) return;
    // A held key or a quick double press must not close two screens; a dropped press still counts.
    const double now = engine::Time::RealtimeSinceStartup();
    // A press inside the cooldown returns before the time is updated, so repeated presses don't
    // extend the wait. An ignored press does update it.
    if (now - _lastBackButtonRealtime < BACK_BUTTON_COOLDOWN_SECONDS) return;
    _lastBackButtonRealtime = now;
    if (IsIgnored()) return;

    if (_uiManager->IsAnyVisiblePopupOpen()) {
        _uiManager->TryHideActivePopup();
        // The press is used up here even if the popup didn't hide, so nothing beneath it closes.
        return;
    }
    // A side panel on top (the wheel, the leaderboard, the language list, the saga road, the daily
    // result) goes as its own close button takes it; the settings under a language list stay.
    if (_uiManager->PressTopPanelBackKeyButton()) return;
    if (_uiManager->IsSettingsPanelOpen()) {
        _uiManager->HideSettingsPanel();
        return;
    }
    // Checked only now, so popups and panels can still be closed while input is locked; the steps
    // below, which leave a level or the game, can't run.
    if (InputLock::GameplayInputLock().IsLocked() || InputLock::GameplayUIInputLock().IsLocked()) return;
    if (_uiManager->TryHideSagaJourneyOverlayPopup()) return;
    if (_uiManager->CanReturnFromLevelCompletedState()) {
        _uiManager->ReturnToMainMenuState();
        return;
    }
    auto* application = dynamic_cast<ApplicationScope*>(Scope());
    // If either cast fails, scene is null and the press falls through to the quit check.
    auto* scene = application != nullptr ? dynamic_cast<ISceneScope*>(application->ActiveScope()) : nullptr;
    if (scene != nullptr && scene->TryReturnToMainMenuFromBack()) return;
    // Outside the main menu state an unclaimed press does nothing.
    if (_uiManager->IsMainPanelMenuState()) ShowQuitGamePopup();
}

void AndroidBackButtonManager::ShowQuitGamePopup() { _uiManager->QueueQuitGamePopup(SOURCE); }
