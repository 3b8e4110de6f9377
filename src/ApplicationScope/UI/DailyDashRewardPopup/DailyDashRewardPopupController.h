#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupFlow.h"
#include "Core/UISystem/Popup/BasePopupController.h"
#include "engine/scene/Vector3.h"

class CoinHolderView;
class DailyDashRewardPopup;
class DailyDashService;
class SoundManager;
class TimeManager;
class VisualFXManager;
struct DailyDashRewardPopupOpenData;

// The daily dash reward popup in its three flows. A claim books the reward through the daily
// dash service at once; the reward flies to the main panel only after the popup has closed,
// as a picture of what is already in the inventory. Main thread only.
class DailyDashRewardPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "DailyDashRewardPopup";
    static constexpr float CLOSE_DELAY_AFTER_CLAIM = 0.35f;
    static constexpr const char* START_LEVEL_INPUT_LOCK_KEY = "DailyDashIntroStartLevelInputLock";
    static constexpr const char* COLLECT_FLIGHT_INPUT_LOCK_KEY = "DailyDashCollectFlightInputLock";

    std::string GetControllerName() const override { return "DailyDashRewardPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;

    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    // ---- handlers ----
    void OnCollectButtonClicked();
    void OnHideButtonClicked() { Hide(nullptr, nullptr); }
    // Claims through the service (granted at once) and calls onComplete in every case.
    void CollectReward(const std::function<void()>& onComplete);
    void OnRewardClaimCompleted();
    void PlayBarFillSound();

    // ---- queries ----
    DailyDashRewardPopupFlow GetFlow() const { return _flow; }
    ItemType GetClaimedRewardItemType() const { return _claimedRewardItemType; }
    bool IsCollectFlightLocked() const { return _isCollectFlightLocked; }
    DailyDashRewardPopup* GetDailyDashRewardPopup() const { return _dailyDashRewardPopup; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }

private:
    DailyDashRewardPopupOpenData* Data() const;
    DailyDashService* Service() const;
    void StartLevelFromIntro();
    void WaitThenHide();
    void TryPlayRewardCollectAnimation(engine::Vector3 rewardStartPosition);
    void PlayCoinRewardAnimation();
    void OnCoinRewardAnimationComplete();
    void AcquireCollectFlightLock();
    void ReleaseCollectFlightLock();
    void RemoveEventTimerListener();
    void RefreshEventTimer();
    void RefreshRewardProgress();
    void RefreshDescription();
    void ApplyRewardVisuals();
    void RefreshOpenDataProgress();

    VisualFXManager* _visualFXManager = nullptr;  // injected
    TimeManager* _timeManager = nullptr;          // injected
    SoundManager* _soundManager = nullptr;        // injected
    DailyDashRewardPopup* _dailyDashRewardPopup = nullptr;
    CoinHolderView* _coinHolderView = nullptr;  // the main panel's, while shown
    bool _isCoinHolderLifted = false;
    DailyDashRewardPopupFlow _flow = DailyDashRewardPopupFlow::MainMenu;
    bool _hasCachedRewardProgress = false;
    int _cachedCurrentProgress = 0;
    int _cachedTotalProgress = 0;
    ItemType _claimedRewardItemType = ItemType::None;
    bool _isCollectFlightLocked = false;
};
