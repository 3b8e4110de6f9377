#pragma once
#include "Core/UISystem/Panel/BasePanelController.h"

class CoinHolderView;
namespace engine { class Transform; }

// The controller of the main panel. Its view is not built yet: it stays closed until it is.
class MainPanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "MainPanel";
    // None until the panel's view is built.
    CoinHolderView* GetCoinHolderView() const { return nullptr; }
    engine::Transform* GetCoinImageTransform() const { return nullptr; }
};
