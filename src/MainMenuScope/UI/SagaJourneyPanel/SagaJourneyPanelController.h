#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Data/SoundType.h"
#include "Core/UISystem/Interfaces/ISagaJourneyPanel.h"
#include "Core/UISystem/Panel/BasePanelController.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntries.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntryBuilder.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class MenuTutorials;
class SagaJourneyPanel;
class SagaJourneyService;
class SoundManager;
class TimeManager;
class VorelTask;
class VorelText;
class VorelTimerText;
namespace engine::ui {
class RectTransform;
}

// The saga road map's logic: it draws the committed road one step back while a won step waits,
// animates that step when the win screen has gone, hands a finished road's postcard to the
// collect popup, starts the next step's level and keeps the continue button and the finish
// countdown on the road's clock. The step's reward was booked with the win; the panel only
// shows it, so closing it mid-animation or losing the process loses and repeats nothing: the
// next showing plays the step again. Main thread only.
class SagaJourneyPanelController final : public BasePanelController, public ISagaJourneyPanel {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyPanel";
    static constexpr const char* SOURCE_NAME = "SagaJourneyPanelController";
    static constexpr int NO_SCROLL_INDEX = -1;
    static constexpr int NODES_PER_STEP_CELL = 2;
    static constexpr float POSTCARD_AFTER_REWARD_DELAY = 0.3f;  // seconds
    static constexpr const char* FINISH_TIMER_LINE_BREAK = "\n";
    static constexpr const char* PANEL_EXPIRE_WATCH_TIMER_ID = "saga_journey_timer_panel_expire_watch";
    static constexpr const char* POSTCARD_WAITING_KEY = "id_saga_postcard_waiting";

    SagaJourneyPanelController();

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize(BasePanel* panel) override;
    engine::Routine Reset() override;
    void Show(const PanelOpenData& openData) override;
    engine::Routine Hide(Action onComplete) override;

    // ---- what the UI manager asks ----
    bool IsSagaJourneyPanelOpen() const override { return IsOpen(); }
    void ShowSagaJourneyPanel(const std::string& source) override;
    engine::Routine HideSagaJourneyPanel() override { return Hide({}); }
    void BringToFront() override;
    void SetTransitionInputLocked(bool isLocked) override;
    // The panel's own road timers stop before a saga level starts; the road timer itself runs on.
    void SuspendRoadTimers();
    void UpdateCoinAmount(int coinAmount);
    engine::ui::RectTransform* GetInfoButtonRectTransform() const;
    void SetInfoButtonTutorialClickMode(bool isTutorialActive);

    // ---- for the view ----
    void PlaySound(SoundType sound) const;

    // ---- for tests and the screen check ----
    SagaJourneyPanel* GetSagaJourneyPanel() const { return _sagaJourneyPanel; }
    const std::vector<SagaJourneyRoadCellEntry>& StepEntries() const { return _stepEntries; }
    bool ShouldPlayStepProgress() const { return _shouldPlayStepProgress; }
    bool IsTransitionInputLocked() const { return _isTransitionInputLocked; }
    bool IsAnimationInputLocked() const { return _animationLockHold.IsHeld(); }
    const engine::ui::Sprite& ActivePostcardSprite() const { return _activePostcardSprite; }
    const std::string& ActivePostcardName() const { return _activePostcardName; }
    std::string GetContinueButtonText(int completedStepCount) const;

private:
    void RefreshCityVisuals();
    void RefreshRoute();
    void ApplyContinueButton(int completedStepCount);
    void ApplyContinueButtonInteractable();
    void RefreshExpireWatchTimer();
    void PlayStepProgress(SagaJourneyStepProgressEntry plan);
    void OnStepRewardCollected();
    void OnStepProgressComplete();
    void OnFinishTimerTextShown(VorelText* timerText);
    void RemoveFinishTimerBinding();
    void TryPresentPendingPostcard(bool takeFromRoad);
    void OnPostcardCollectStarted();
    void CancelWaits();
    void InitializeButtons();
    void OnBackButtonClicked();
    void OnInfoButtonClicked();
    void OnCollectionButtonClicked();
    void OnContinueButtonClicked();
    void ShowInfoPopup();
    int CoinAmount() const;
    // The coins the pending step reward adds: shown only once its badge is collected.
    int PendingCoinReward() const;
    MenuTutorials* Tutorials() const;
    bool IsInfoTutorialActive() const;
    SagaJourneyRoadEntryBuilder& Builder();

    SagaJourneyService* _sagaJourneyService = nullptr;   // injected
    TimeManager* _timeManager = nullptr;                 // injected
    SoundManager* _soundManager = nullptr;               // injected when the scope has one
    std::vector<SagaJourneyRoadCellEntry> _stepEntries;  // the road view reads this same list
    SagaJourneyPanel* _sagaJourneyPanel = nullptr;
    std::unique_ptr<SagaJourneyRoadEntryBuilder> _roadEntryBuilder;
    std::shared_ptr<VorelTask> _cityVisualsTask;
    std::shared_ptr<VorelTask> _postcardDelayTask;
    std::shared_ptr<VorelTask> _stepProgressWaitTask;
    engine::WeakRef<VorelTimerText> _finishTimerText;
    bool _hasCollectedStepReward = false;
    engine::ui::Sprite _activePostcardSprite;
    std::string _activePostcardName;
    bool _shouldPlayStepProgress = false;
    bool _isTransitionInputLocked = false;
    VorelLockHold _animationLockHold;  // GameplayUIInputLock while the step animates
};
