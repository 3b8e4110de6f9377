#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// Asks before the back key leaves the game. Quitting saves first, then ends the process the
// normal way (exit status 0). Main thread only.
class QuitGamePopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "QuitGamePopup";

    std::string GetControllerName() const override { return "QuitGamePopupController"; }
    void QuitGame();
    void OnCloseClicked() { Hide(nullptr, nullptr); }

protected:
    void HandleOverlayPointerUp() override { Hide(nullptr, nullptr); }
};
