#include "ApplicationScope/Managers/TutorialManager.h"

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"

void TutorialManager::DeclareMembers(InjectionMembers& members) {
    members.Of<TutorialManager, VorelManager>().Inject(_popupQueueService);
}

void TutorialManager::Initialize() {
    if (_popupQueueService == nullptr) return;
    _popupShownConnection =
        _popupQueueService->OnPopupShownInitially.Subscribe([this](const std::string&) { _isWrongMoveHintHiddenByPopup = true; });
    _queueEmptiedConnection = _popupQueueService->OnPopupQueueEmptied.Subscribe([this] { _isWrongMoveHintHiddenByPopup = false; });
}

void TutorialManager::Reset() {
    _popupShownConnection.Disconnect();
    _queueEmptiedConnection.Disconnect();
    _isWrongMoveHintHiddenByPopup = false;
}

bool TutorialManager::IsGameplayTutorialPendingForCurrentLevel() const {
    const DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return false;
    const int step = dataScope->GetPlayerConfig(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY);
    if (step == GAMEPLAY_TUTORIAL_FINISHED_STEP) return false;
    const int level = dataScope->GetCurrentLevel();
    if (level == 1) return true;
    if (level == 2) return step == 2;
    return false;
}
