#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

class DeleteAccountPopup;

// Confirms erasing the player: every stored key and every file of the player goes, then the game
// quits, so the next start is a first launch. Nothing is sent to any server. Main thread only.
class DeleteAccountPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "DeleteAccountPopup";

    std::string GetControllerName() const override { return "DeleteAccountPopupController"; }
    void Initialize() override;
    void Reset() override;

    void DeleteAccount();
    void OnCloseClicked() { Hide(nullptr, nullptr); }

    DeleteAccountPopup* GetDeleteAccountPopup() const { return _deleteAccountPopup; }

private:
    DeleteAccountPopup* _deleteAccountPopup = nullptr;
};
