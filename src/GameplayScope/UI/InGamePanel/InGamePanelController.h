#pragma once
#include <string>
#include <vector>

#include "Core/ScopeSystem/ScopeHandle.h"
#include "Core/UISystem/Interfaces/IPanelIndicators.h"
#include "Core/UISystem/Panel/BasePanelController.h"
#include "GameplayScope/Board/Booster/BoosterType.h"
#include "engine/core/Event.h"

class CameraManager;
class CoinHolderView;
class DailyPuzzleManager;
class ExtraWordService;
class ITimerText;
class InGameBoosterManager;
class InGamePanel;
class ObjectiveService;
class PlayerStatisticsService;
class SafeAreaService;
class SoundManager;
class TutorialManager;
class WeekendEventService;
class WordDefinitionService;
struct InGameDictionaryPopupOpenData;
namespace engine {
class Transform;
}
namespace engine::ui {
class Camera;
class RectTransform;
}  // namespace engine::ui

// The logic half of the in-game panel, the heads-up display of a level: connects the level's
// services to the view, buys and fires boosters and opens the panel's popups. Only the UI
// manager holds it. Main thread only.
class InGamePanelController final : public BasePanelController, public IPanelIndicators {
public:
    static constexpr int REWARD_COIN_STEP = 5;
    static constexpr const char* LOG_TAG = "UI";
    static constexpr const char* SOURCE = "InGamePanelController";

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize(BasePanel* panel) override;
    engine::Routine Reset() override;
    // Takes the level's services (none when the data is not in-game data) and shows the view.
    void Show(const PanelOpenData& openData) override;
    engine::Routine Hide(Action onComplete) override;

    // ---- queries for the view ----
    bool IsStable() const;
    int GetLevel() const;
    int GetCoinAmount() const;
    int GetBoosterAmount(BoosterType boosterType) const;
    int GetBoosterPrice(BoosterType boosterType) const;
    int GetExtraWordCurrentProgress() const;
    int GetExtraWordTotalProgress() const;
    int GetExtraWordReward() const;
    int GetWeekendEventCurrentProgress() const;
    int GetWeekendEventTotalProgress() const;
    int GetWeekendEventReward() const;
    bool ShouldShowExtraWordView() const;
    bool ShouldShowWeekendEventIndicator() const;
    bool IsDictionaryAvailable() const;
    bool IsFreePackAvailable() const;
    bool ShouldSkipShowAnimationForTutorial() const;
    engine::ui::Camera* GetUiCamera() const;
    SafeAreaService* GetSafeAreaService() const { return _safeAreaService; }
    SoundManager* GetSoundManager() const { return _soundManager; }  // null without sound
    // The booster's button may act at the current level.
    bool IsBoosterUnlocked(BoosterType boosterType) const;
    // Coins the rewarded box grants: a multiple of 5 between the remote limits.
    int GetRewardedBoxReward() const;
    int GetRewardedBoxDailyWatchCount() const;  // 0 without the statistics service
    void RegisterRewardedBoxWatch();
    // Books the coins in the inventory and shows the in-game counter's new amount.
    void GiveCoinReward(int amount, const std::string& source);
    // A watched box: its coins and the watch counted against the daily limit, in one commit.
    void GiveRewardedBoxReward(int amount, const std::string& source);
    // The coin reward popup over the level, its coins flying to the in-game counter.
    void ShowRewardPopup(int amount, const std::string& source);
    bool IsAnyPopupOpen() const;
    InGamePanel* GetInGamePanel() const { return _inGamePanel; }
    ExtraWordService* GetExtraWordService() const { return _extraWordService.Get(); }
    InGameBoosterManager* GetInGameBoosterManager() const { return _inGameBoosterManager.Get(); }

    // ---- actions from the view ----
    // A booster button press: fires with stock, buys and fires without.
    void OnBoosterButtonClicked(BoosterType boosterType, engine::Transform* viewTransform);
    void ActivateBooster(BoosterType boosterType, engine::Transform* viewTransform);
    void BuyBooster(BoosterType boosterType, engine::Transform* viewTransform);
    void ShowShopPopup();
    void ShowExtraWordsPopup();
    void ShowWeekendEventRewardPopup();
    void ShowInGameDictionaryPopup();
    void ShowInGameSettingsPopup();
    // The dictionary open data of the level's found words, starting at startIndex (-1: the last).
    InGameDictionaryPopupOpenData BuildDictionaryOpenData(const std::string& source, int startIndex) const;

    // ---- forwarded to the view ----
    void PlayLevelWinOutroAnimation();
    void RefreshExtraWordView();
    void SetExtraWordViewVisible(bool isVisible);
    void SetExtraWordViewTutorialClickMode(bool enabled);
    engine::ui::RectTransform* GetExtraWordViewRectTransform() const;
    engine::Transform* GetExtraWordViewTransform() const;
    void ShowDuplicateExtraWordTooltip(const std::u16string& word);
    void ShowNoThreeLetterNotification(float gridBackgroundTopWorldY);
    void ShowGridTopNotification(float gridBackgroundTopWorldY, const std::string& localizationKey, float holdSeconds = 0.0f);
    void RefreshWeekendEventIndicatorView(bool isInstant) override;
    engine::Transform* GetWeekendEventIndicatorTransform() const;
    void SetBoosterViewTutorialClickMode(BoosterType boosterType, bool enabled);
    engine::ui::RectTransform* GetBoosterViewRectTransform(BoosterType boosterType) const;
    void UpdateInGameCoinAmount(int amount);
    void RefreshInGameBoosterViews();
    CoinHolderView* GetInGameCoinHolder() const;
    engine::Transform* GetInGameCoinHolderImageTransform() const;
    void LiftInGameCoinHolderAtRest(engine::Transform& layer);
    ITimerText* GetBonusLevelTimerText() const;
    void HideBonusLevelTimer();
    void ToggleCoinHolderNotification(bool state) override;
    void RefreshDailyPuzzleProgressView(bool shouldDelayProgressTextUpdate);
    engine::Transform* GetDailyPuzzleProgressCurrencyTransform() const;
    void PlayDailyPuzzleCurrencyHitAnimation();
    void RefreshDictionaryButton();

private:
    void ClearServices();

    CameraManager* _cameraManager = nullptr;                      // injected
    PlayerStatisticsService* _playerStatisticsService = nullptr;  // injected
    TutorialManager* _tutorialManager = nullptr;                  // injected
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;            // injected
    WordDefinitionService* _wordDefinitionService = nullptr;      // injected
    SafeAreaService* _safeAreaService = nullptr;                  // injected
    SoundManager* _soundManager = nullptr;                        // injected when the scope has sound

    // The level's services, set from Show to Hide; null while closed and once their scope resets.
    ScopeHandle<ExtraWordService> _extraWordService;
    ScopeHandle<ObjectiveService> _objectiveService;
    WeekendEventService* _weekendEventService = nullptr;  // the application's
    ScopeHandle<InGameBoosterManager> _inGameBoosterManager;
    engine::Event<>::Connection _extraWordProgressConnection;

    InGamePanel* _inGamePanel = nullptr;
};
