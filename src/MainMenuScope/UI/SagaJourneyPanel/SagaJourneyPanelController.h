#pragma once
#include "Core/UISystem/Panel/BasePanelController.h"

namespace engine::ui {
class RectTransform;
}

// The controller of the saga journey road panel. Its view is not built yet: it stays closed until it is.
class SagaJourneyPanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyPanel";
    engine::ui::RectTransform* GetInfoButtonRectTransform() const { return nullptr; }
    void SetInfoButtonTutorialClickMode(bool enabled) { (void)enabled; }
};
