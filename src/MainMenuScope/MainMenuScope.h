#pragma once
#include <memory>
#include <string>

#include "Core/LocalizationSystem/LocalizationKeys.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/ISceneScope.h"
#include "engine/scene/WeakRef.h"

class BackgroundManager;
class DailyPuzzleCompletedPanelOpenData;
class LevelActionsManager;
class MusicManager;
class SafeAreaService;
class TimeManager;
class TutorialManager;
class UIManager;
class UILayerManager;
class VorelText;
namespace engine {
class GameObject;
}

// The main-menu scene scope. It reads why the menu opens from the transfer record, decides which
// screen comes first (the main panel in one of its states, the daily result panel, the saga road,
// or on the very first launch the language choice or the first level) and runs the level-gated
// ad preparations. The screens themselves are application-wide. Main thread only.
class MainMenuScope final : public BaseScope, public ISceneScope {
public:
    static constexpr const char* DEFAULT_SOURCE = "MainMenuScope";
    static constexpr const char* NOTICE_CANVAS_NAME = "MainMenuNoticeCanvas";
    static constexpr const char* NOTICE_TEXT_NAME = "NoticeText";
    static constexpr const char* PROGRESS_NOT_SAVED_KEY = LocalizationKeys::PROGRESS_NOT_SAVED;
    static constexpr const char* LOG_TAG = "MainMenuScope";

    explicit MainMenuScope(BaseScope* parentScope);

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData> data) override;
    // Releases the menu lock, clears the popup queue, closes the main panel at once and destroys
    // the container and with it every task.
    engine::Routine Reset() override;
    void OnApplicationPause(bool pauseStatus) override;
    void Show() override;

    // ---- queries ----
    const std::string& Source() const { return _mainPanelSource; }
    bool IsInitialLoading() const { return _isInitialLoading; }
    int PauseCount() const { return _pauseCount; }
    bool IsShown() const { return _isShown; }
    LevelActionsManager* GetLevelActionsManager() const { return _levelActionsManager; }
    // The notice under the menu: that progress cannot be saved while the store takes no saves,
    // else what the opening asked to show; empty when there is none.
    const std::string& GetNoticeText() const;

    // Opens the current campaign level as the start-level button does.
    void PlayNextLevel();
    // The main panel's button that plays on: the next-chapter button while it shows, else the
    // start-level button; null while the panel is not open.
    engine::GameObject* GetPlayOnButtonObject() const;
    const std::string& GetLevelText() const;  // the start-level button's caption

private:
    void InitializeManagers();
    void ShowFirstLaunch();
    engine::Routine StartFirstLevelRoutine();
    void BuildNoticeCanvas();
    void RefreshNoticeText();
    engine::Routine FollowSaveFailuresRoutine();

    // Injected, each optional. The layer manager, the clock and the safe area belong to the scene
    // too, though nothing of the scope itself reads them yet.
    UIManager* _uiManager = nullptr;
    UILayerManager* _uiLayerManager = nullptr;
    BackgroundManager* _backgroundManager = nullptr;
    MusicManager* _musicManager = nullptr;
    TimeManager* _timeManager = nullptr;
    SafeAreaService* _safeAreaService = nullptr;
    TutorialManager* _tutorialManager = nullptr;
    LevelActionsManager* _levelActionsManager = nullptr;
    std::string _mainPanelSource = DEFAULT_SOURCE;
    std::shared_ptr<DailyPuzzleCompletedPanelOpenData> _dailyPuzzleCompletedPanelOpenData;
    std::string _noticeKey;
    bool _isInitialLoading = false;
    int _pauseCount = 0;
    bool _isShown = false;
    engine::WeakRef<VorelText> _noticeText;
};
