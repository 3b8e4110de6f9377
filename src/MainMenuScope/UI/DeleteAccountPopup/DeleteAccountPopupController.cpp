/*
 * Connects the popup with the data scope: it finds its typed view in Initialize, drops it in
 * Reset, and carries out the deletion.
 */
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopupController.h"

#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopup.h"
#include "engine/platform/Application.h"

void DeleteAccountPopupController::Initialize() {
    BasePopupController::Initialize();
    _deleteAccountPopup = dynamic_cast<DeleteAccountPopup*>(_popup);
}

void DeleteAccountPopupController::Reset() {
    BasePopupController::Reset();
    _deleteAccountPopup = nullptr;
}

void DeleteAccountPopupController::DeleteAccount() {
    if (DataScope* data = GetDataScope()) data->DeleteAccount();  // quits as well
    // Called here too, so the game also ends when there is no data scope.
    engine::Application::Quit();
}
