#pragma once
#include <memory>
#include <string>

#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/ISceneScope.h"
#include "engine/core/Event.h"
#include "engine/scene/WeakRef.h"

class BackgroundManager;
class DailyPuzzleCompletedPanelOpenData;
class PlayButton;
class VorelText;

// The main-menu scene scope. It holds what start-up hands it, runs the first-launch language
// choice and shows the least menu: the next campaign level and a button that plays it. The
// menu's managers and panels grow here. Main thread only.
class MainMenuScope final : public BaseScope, public ISceneScope {
public:
    static constexpr const char* DEFAULT_SOURCE = "main_menu";
    static constexpr const char* MENU_CANVAS_NAME = "MainMenuCanvas";
    static constexpr const char* PLAY_BUTTON_NAME = "PlayButton";
    static constexpr const char* NOTICE_TEXT_NAME = "NoticeText";
    static constexpr const char* PROGRESS_NOT_SAVED_KEY = "id_progress_not_saved";
    static constexpr const char* LEVEL_COMPLETED_SOURCE = "level_completed";
    static constexpr const char* NEXT_CHAPTER_LOCK_KEY = "NextChapterMenuViewInputLock";

    explicit MainMenuScope(BaseScope* parentScope);

    engine::Routine Initialize(std::shared_ptr<ScopeTransferData> data) override;
    engine::Routine Reset() override;  // destroys the container and with it every task
    void OnApplicationPause(bool pauseStatus) override;
    void Show() override;

    const std::string& Source() const { return _source; }
    bool IsInitialLoading() const { return _isInitialLoading; }
    int PauseCount() const { return _pauseCount; }
    bool IsShown() const { return _isShown; }
    PlayButton* GetPlayButton() const;
    const std::string& GetLevelText() const;
    // The notice under the play button: that progress cannot be saved, else what the opening
    // asked to show; empty when there is none.
    const std::string& GetNoticeText() const;

    // Opens the current campaign level unless the menu is locked or a scene opening runs; a
    // chapter earned by the last win plays the chapters screen first.
    void PlayNextLevel();

private:
    BackgroundManager* FindBackgroundManager() const;
    void RunFirstLaunchLanguageChoice();
    void RunLevelActions();
    engine::Routine StartFirstLevelRoutine();
    void BuildMenuCanvas();
    void RefreshLevelText();
    void RefreshNoticeText();

    std::string _source = DEFAULT_SOURCE;
    std::string _noticeKey;
    bool _isInitialLoading = false;
    std::shared_ptr<DailyPuzzleCompletedPanelOpenData> _dailyPuzzleCompletedPanelOpenData;
    int _pauseCount = 0;
    bool _isShown = false;
    engine::WeakRef<PlayButton> _playButton;
    engine::WeakRef<VorelText> _levelText;
    engine::WeakRef<VorelText> _noticeText;
    engine::Event<>::Connection _playClickedConnection;
    std::shared_ptr<bool> _nextChapterLockHeld;  // the chapters screen's menu lock is still ours
};
