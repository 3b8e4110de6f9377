#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class UILayerManager;
class VorelTask;

// The chapter backgrounds: the picture of the displayed chapter on the Background layer (from
// the background service, or the built-in fallback picture when the chapter's bundle cannot be
// had), the sprite cache by background id, prefetching of the next chapters, and the main-menu
// background view. Main thread only.
class BackgroundManager final : public VorelManager {
public:
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // after the UI layers; starts prefetching
    void Reset() override;       // stops its tasks, drops the views and empties the sprite cache

    void ShowMainMenuBackground();
    void HideMainMenuBackground();
    void KeepMainMenuBackgroundForDailyPuzzle();
    // Shows the displayed chapter's picture: as a task, or as a routine that waits for it. Both
    // do nothing without a background parent.
    void ChangeBackgroundSprite();
    engine::Routine PrepareGameplayBackground();
    // Debug: displays and counts the chapter index (clamped to 0 or more), then shows it.
    void SetActiveBackground(int backgroundIndex);

    int GetActiveBackgroundId() const;        // the displayed chapter index
    int GetBackgroundProgressIndex() const;   // the larger of the chapter counter and the displayed index

    engine::GameObject* MainMenuBackground() const { return _mainMenuBackground.Get(); }
    engine::GameObject* BackgroundParent() const { return _backgroundParent.Get(); }
    const std::string& FallbackSprite() const { return _fallbackSprite; }
    // The cached picture of a background id; empty when none.
    engine::ui::Sprite CachedSprite(int backgroundId) const;

private:
    engine::Routine ShowStoredBackground();
    void StartBackgroundCacheManagement(int progressIndex);
    void StartTask(engine::RoutineFactory routine);

    UILayerManager* _uiLayerManager = nullptr;  // injected
    std::map<int, engine::ui::Sprite> _backgroundSpriteCache;
    engine::WeakRef<engine::GameObject> _backgroundParent;
    engine::WeakRef<engine::GameObject> _mainMenuBackground;
    std::string _fallbackSprite;
    std::vector<std::shared_ptr<VorelTask>> _tasks;  // picture changes and prefetch passes still running
    bool _isMainMenuBackgroundPaused = false;
};
