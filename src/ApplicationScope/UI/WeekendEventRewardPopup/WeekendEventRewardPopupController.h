#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupFlow.h"
#include "Core/UISystem/Popup/BasePopupController.h"

class CoinHolderView;
class SoundManager;
class TimeManager;
class VisualFXManager;
class WeekendEventRewardPopup;
class WeekendEventService;
struct WeekendEventRewardPopupOpenData;

// The weekend event reward popup in its four flows. A claim books the stage's coins through the
// weekend event service before they fly to the flow's coin holder, so an interrupted flight
// loses nothing. Main thread only.
class WeekendEventRewardPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "WeekendEventRewardPopup";
    static constexpr const char* LOG_TAG = "WeekendEventRewardPopupController";
    static constexpr float CLOSE_DELAY_AFTER_CLAIM = 0.35f;
    static constexpr const char* START_LEVEL_INPUT_LOCK_KEY = "WeekendEventIntroStartLevelInputLock";

    std::string GetControllerName() const override { return "WeekendEventRewardPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;

    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    // ---- handlers ----
    void OnCollectButtonClicked();
    void OnHideButtonClicked() { Hide(nullptr, nullptr); }
    // Claims through the service and flies the coins; onComplete when they land, or at once
    // when the claim is refused.
    void CollectReward(const std::function<void()>& onComplete);
    void OnRewardClaimCompleted();
    void OnProgressBarStageReset();
    void RefreshDescription();
    void SetDescription(int remainingItemCount);
    void PlayBarFillSound();

    // ---- queries ----
    WeekendEventRewardPopupFlow GetFlow() const { return _flow; }
    bool IsMainPanelFlow() const { return _flow != WeekendEventRewardPopupFlow::InGame; }
    WeekendEventRewardPopup* GetWeekendEventRewardPopup() const { return _weekendEventRewardPopup; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }

private:
    WeekendEventRewardPopupOpenData* Data() const;
    WeekendEventService* Service() const;
    void StartLevelFromIntro();
    void WaitThenHide();
    void UpdateCoinAmount();
    void ApplyItemVisuals();
    void RefreshRewardProgress();
    void RefreshEventTimer();
    void RemoveEventTimerListener();
    void RefreshOpenDataProgress();

    VisualFXManager* _visualFXManager = nullptr;  // injected
    TimeManager* _timeManager = nullptr;          // injected
    SoundManager* _soundManager = nullptr;        // injected
    WeekendEventRewardPopup* _weekendEventRewardPopup = nullptr;
    CoinHolderView* _coinHolderView = nullptr;  // the flow's, while shown
    bool _isCoinHolderLifted = false;
    WeekendEventRewardPopupFlow _flow = WeekendEventRewardPopupFlow::InGame;
    bool _hasCachedRewardProgress = false;
    int _cachedCurrentProgress = 0;
    int _cachedTotalProgress = 0;
};
