#pragma once
#include "engine/routine/Routine.h"
#include <string>

#include "Core/ScopeSystem/VorelManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class UILayerManager;

// The chapter backgrounds: the main-menu background view on the Background layer, and the
// sprite the gameplay background falls back on. Main thread only.
class BackgroundManager final : public VorelManager {
public:
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // after the UI layers
    void Reset() override;

    void ShowMainMenuBackground();
    void HideMainMenuBackground();
    void KeepMainMenuBackgroundForDailyPuzzle();
    // The level's chapter background behind the board; ends at once without a background parent.
    engine::Routine PrepareGameplayBackground();
    void ChangeBackgroundSprite();
    int GetActiveBackgroundId() const;

    engine::GameObject* MainMenuBackground() const { return _mainMenuBackground.Get(); }
    const std::string& FallbackSprite() const { return _fallbackSprite; }

private:
    UILayerManager* _uiLayerManager = nullptr;  // injected
    engine::WeakRef<engine::GameObject> _backgroundParent;
    engine::WeakRef<engine::GameObject> _mainMenuBackground;
    std::string _fallbackSprite;
    bool _isMainMenuBackgroundPaused = false;
};
