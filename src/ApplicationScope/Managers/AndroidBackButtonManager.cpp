#include "ApplicationScope/Managers/AndroidBackButtonManager.h"

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/ISceneScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "engine/loop/Time.h"
#include "engine/platform/Input.h"

void AndroidBackButtonManager::DeclareMembers(InjectionMembers& members) {
    members.Of<AndroidBackButtonManager, VorelManager>().InjectOptional(_uiManager).InjectOptional(_tutorialManager);
}

void AndroidBackButtonManager::Initialize() {
    if (_listenTask != nullptr) _listenTask->Stop();
    _lastPressTime = -MIN_PRESS_INTERVAL;
    _listenTask = GetNewTask([this] { return ListenRoutine(); });
    _listenTask->Start();
}

void AndroidBackButtonManager::Reset() {
    if (_listenTask != nullptr) _listenTask->Stop();
    _listenTask.reset();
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
    if (data == nullptr || data->GetCurrentLevel() < MIN_CAMPAIGN_LEVEL) return true;
    if (_uiManager->IsNextChapterTransitioning()) return true;
    if (_tutorialManager != nullptr && _tutorialManager->IsAnyTutorialActive()) return true;
    return _uiManager->IsMainOrInGamePanelShowHideAnimating();
}

void AndroidBackButtonManager::HandleBackButton() {
    if (_uiManager == nullptr) return;
    // A held key or a quick double press must not close two screens.
    const double now = engine::Time::UnscaledTime();
    if (now - _lastPressTime < MIN_PRESS_INTERVAL) return;
    _lastPressTime = now;
    if (IsIgnored()) return;

    if (_uiManager->IsAnyPopupOpen()) {
        _uiManager->TryHideActivePopup();
        return;
    }
    if (_uiManager->IsSettingsPanelOpen()) {
        _uiManager->HideSettingsPanel();
        return;
    }
    if (InputLock::GameplayInputLock().IsLocked() || _uiManager->TryHideSagaJourneyOverlayPopup()) return;
    if (_uiManager->CanReturnFromLevelCompletedState()) {
        _uiManager->ReturnToMainMenuState();
        return;
    }
    auto* application = dynamic_cast<ApplicationScope*>(Scope());
    auto* scene = application != nullptr ? dynamic_cast<ISceneScope*>(application->ActiveScope()) : nullptr;
    if (scene != nullptr && scene->TryReturnToMainMenuFromBack()) return;
    if (_uiManager->IsMainPanelMenuState()) _uiManager->QueueQuitGamePopup(SOURCE);
}
