#pragma once
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Panel/BasePanelController.h"

// The controller of the fortune wheel panel. Its view is not built yet: it stays closed until it is.
class FortuneWheelPanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "FortuneWheelPanel";

    // Runs the panel's hide as a task of the UI manager; nothing while it is closed.
    void HidePanel() {
        if (!IsOpen() || _uiManager == nullptr) return;
        _uiManager->GetNewTask([this] { return Hide(nullptr); })->Start();
    }
};
