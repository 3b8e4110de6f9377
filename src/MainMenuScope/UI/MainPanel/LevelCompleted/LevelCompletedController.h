#pragma once
#include <functional>
#include <string>

#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/CompletedLevelWordFeedback.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelEndPopupChain.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlights.h"

class BackgroundManager;
class DataScope;
class ILevelCompletedPanel;
class ResourcesScope;
class SoundManager;
class TutorialManager;
class UIManager;
class VisualFXManager;
class WeekendEventService;
class WordDefinitionService;
namespace engine {
class Transform;
}

// The main panel controller's share of the level-completed screen: the level-end bar's
// numbers and its reward, the coin flight, the weekend indicator, the completed level's
// dictionary, its word feedback, the win flights and the popup chain. The main panel controller owns one and forwards to it. Main thread only.
class LevelCompletedController {
public:
    static constexpr const char* LEVEL_END_PROGRESS_REWARD_SOURCE = "level_end_progress_reward";
    static constexpr const char* LOG_TAG = "MainPanelController";
    static constexpr float COIN_FLIGHT_FALLBACK_DURATION = 0.6f;  // coins "land" without an effect

    struct Dependencies {
        UIManager* Ui = nullptr;
        DataScope* Data = nullptr;
        ResourcesScope* Resources = nullptr;
        VisualFXManager* VisualFX = nullptr;
        SoundManager* Sound = nullptr;
        TutorialManager* Tutorial = nullptr;
        WordDefinitionService* Definitions = nullptr;
        WeekendEventService* WeekendEvent = nullptr;
        DailyDashService* DailyDash = nullptr;
        LeaderboardManager* Leaderboard = nullptr;
        ConnectivityManager* Connectivity = nullptr;
        BackgroundManager* Background = nullptr;
    };
    struct Rules : LevelEndPopupChain::Rules {
        std::function<void()> TryStartLeaderboardIconTutorial;
        std::function<void()> TryStartMainMenuForceShowFlow;
    };

    void Bind(Dependencies dependencies, ILevelCompletedPanel* panel, Rules rules = {});

    // ---- the panel's show and hide ----
    // isLevelCompletedEntry: the source is "level_completed" or "return_to_level_completed".
    void OnPanelShown(bool isLevelCompletedEntry);
    void OnPanelHidden();  // sends the word feedback and gives every flight lock back
    // The back button's way to the menu, around the panel's change of state: first the menu
    // background and the new day's dash, afterwards the expired weekend reward and the forced
    // popups.
    void BeforeMenuStateFromLevelCompleted();
    void AfterMenuStateFromLevelCompleted();

    // ---- the level-end bar ----
    int GetLevelEndProgress() const;
    int GetLevelEndProgressTotal() const;
    int GetLevelEndProgressReward() const;
    bool CanCollectLevelEndProgressReward() const;
    bool TryCollectLevelEndProgressReward();
    bool ShouldShowNextChapter() const;
    // Coins from start to the main panel's counter, which then shows the inventory.
    void PlayCoinCollectAnimation(engine::Transform* start, std::function<void()> onComplete);

    // ---- screen parts ----
    void ShowWeekendEventIndicator();
    bool ShouldShowCompletedLevelDictionaryButton() const;
    void ShowCompletedLevelDictionaryPopup();
    void TryStartLeaderboardIconTutorial();
    void PlaySound(SoundType soundType) const;

    LevelWinFlights& Flights() { return _flights; }
    const LevelWinFlights& Flights() const { return _flights; }
    LevelEndPopupChain& PopupChain() { return _popupChain; }
    CompletedLevelWordFeedback& WordFeedback() { return _wordFeedback; }
    SoundManager* GetSoundManager() const { return _deps.Sound; }
    UIManager* GetUIManager() const { return _deps.Ui; }

private:
    void RefreshCoinCounter();

    Dependencies _deps;
    Rules _rules;
    ILevelCompletedPanel* _panel = nullptr;
    LevelWinFlights _flights;
    LevelEndPopupChain _popupChain;
    CompletedLevelWordFeedback _wordFeedback;
};
