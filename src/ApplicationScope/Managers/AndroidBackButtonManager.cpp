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

namespace {
constexpr const char* QUIT_GAME_POPUP_VIEW_NAME = "QuitGamePopup";
}  // namespace

void AndroidBackButtonManager::DeclareMembers(InjectionMembers& members) {
    members.Of<AndroidBackButtonManager, VorelManager>()
        .InjectOptional(_uiManager)
        .InjectOptional(_tutorialManager)
        .InjectOptional(_toastTextService);
}

void AndroidBackButtonManager::Initialize() {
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
            OnBackButtonPressed.Invoke();
            HandleBackButton();
        }
        co_await engine::NextFrame();
    }
}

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
    if (now - _lastBackButtonRealtime < BACK_BUTTON_COOLDOWN_SECONDS) return;
    _lastBackButtonRealtime = now;
    if (IsIgnored()) return;

    if (_uiManager->IsAnyVisiblePopupOpen()) {
        _uiManager->TryHideActivePopup();
        return;
    }
    if (_uiManager->IsSettingsPanelOpen()) {
        _uiManager->HideSettingsPanel();
        return;
    }
    if (InputLock::GameplayInputLock().IsLocked() || InputLock::GameplayUIInputLock().IsLocked()) return;
    if (_uiManager->TryHideSagaJourneyOverlayPopup()) return;
    if (_uiManager->CanReturnFromLevelCompletedState()) {
        _uiManager->ReturnToMainMenuState();
        return;
    }
    auto* application = dynamic_cast<ApplicationScope*>(Scope());
    auto* scene = application != nullptr ? dynamic_cast<ISceneScope*>(application->ActiveScope()) : nullptr;
    if (scene != nullptr && scene->TryReturnToMainMenuFromBack()) return;
    if (_uiManager->IsMainPanelMenuState()) ShowQuitGamePopup();
}

void AndroidBackButtonManager::ShowQuitGamePopup() {
    if (_uiManager->HasPopupView(QUIT_GAME_POPUP_VIEW_NAME)) {
        _uiManager->QueueQuitGamePopup(SOURCE);
        return;
    }
    // The quit popup is not built yet: the key says so rather than doing nothing.
    TavrixLog::WarningLog(fmt::format("The {0} has no view yet; the menu stays.", QUIT_GAME_POPUP_VIEW_NAME), SOURCE);
    if (_toastTextService != nullptr) _toastTextService->ShowToastText(LocalizationSystem::Localize("id_coming_soon"));
}
