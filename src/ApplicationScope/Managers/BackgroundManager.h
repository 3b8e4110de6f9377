#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationScope/Managers/BackgroundAdvanceData.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/SpriteRegistry.h"

class UILayerManager;
class VorelTask;

// The chapter backgrounds: the picture of the displayed chapter on the Background layer (from
// the background service, or the built-in fallback picture when the chapter's bundle cannot be
// had), the sprite cache by background id, prefetching of the next chapters, and the main-menu
// background view. Main thread only.
class BackgroundManager final : public VorelManager {
public:
    using AdvanceCallback = std::function<void(BackgroundAdvanceData)>;
    static constexpr float BACKGROUND_CHANGE_DURATION = 1.5f;  // seconds per step of the in-place slide
    static constexpr float EXIT_SCALE_VALUE = 0.5f;
    static constexpr const char* NEXT_CHAPTER_ANIMATION_LOCK_KEY = "NextChapterAnimation";
    // The longest a level's start waits for its chapter picture (unscaled seconds); a picture
    // later than that shows when it lands, the built-in one until then.
    static constexpr double GAMEPLAY_BACKGROUND_WAIT_LIMIT = 5.0;
    // The same for the next chapter's question at menu entry.
    static constexpr double NEXT_CHAPTER_WAIT_LIMIT = 5.0;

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

    int GetActiveBackgroundId() const;       // the displayed chapter index
    int GetBackgroundProgressIndex() const;  // the larger of the chapter counter and the displayed index

    // ---- the next chapter ----
    // The chapter counter always moves on; the display follows it when the next picture can be
    // had, else replays the chapters already seen, from the first once it has caught up.
    engine::Routine ResolveNextBackgroundAdvanceAsync(AdvanceCallback onResolved);
    // The same, but a question still open at the deadline (unscaled seconds) is answered as a
    // picture that cannot be had; the check itself goes on alone.
    engine::Routine ResolveNextBackgroundAdvanceBefore(double deadline, AdvanceCallback onResolved);
    // The advance when the next chapter's picture cannot be had: counted on, its display replaying.
    BackgroundAdvanceData GetReplayAdvance() const;
    // Shows the incoming picture (the fallback when none), stores the advance, forgets the
    // chapter two behind (not while replaying) and prefetches from the new counter.
    void ApplyNextChapterBackground(BackgroundAdvanceData advanceData, engine::ui::Sprite incomingSprite);
    // At menu entry: a chapter earned but not yet opened is stored as advanced, without a picture change.
    engine::Routine ResolvePendingNextChapterIfNeeded();
    // Slides the next chapter's picture in over 4.5 s with the menu locked; onComplete after applying.
    void StartNextChapterAnimation(std::function<void()> onComplete);
    bool IsBackgroundChangeRunning() const { return _backgroundChangeSequence.IsActive(); }

    engine::GameObject* MainMenuBackground() const { return _mainMenuBackground.Get(); }
    engine::GameObject* BackgroundParent() const { return _backgroundParent.Get(); }
    const std::string& FallbackSprite() const { return _fallbackSprite; }
    // The cached picture of a background id; empty when none.
    engine::ui::Sprite CachedSprite(int backgroundId) const;

private:
    engine::Routine ShowStoredBackground();
    // The cached picture of an index, else loaded (and cached when drawable); empty when none.
    engine::Routine LoadIndexSprite(int backgroundIndex, engine::ui::Sprite& sprite);
    void ApplyBackgroundAdvance(BackgroundAdvanceData advanceData);
    void ShowOnParent(engine::GameObject& parent, const engine::ui::Sprite& sprite) const;
    engine::Routine NextChapterAnimationRoutine(std::function<void()> onComplete);
    void StartBackgroundCacheManagement(int progressIndex);
    std::shared_ptr<VorelTask> StartTask(engine::RoutineFactory routine);

    UILayerManager* _uiLayerManager = nullptr;  // injected
    std::map<int, engine::ui::Sprite> _backgroundSpriteCache;
    engine::WeakRef<engine::GameObject> _backgroundParent;
    engine::WeakRef<engine::GameObject> _mainMenuBackground;
    std::string _fallbackSprite;
    std::vector<std::shared_ptr<VorelTask>> _tasks;  // picture changes and prefetch passes still running
    engine::Sequence _backgroundChangeSequence;
    bool _isMainMenuBackgroundPaused = false;
};
