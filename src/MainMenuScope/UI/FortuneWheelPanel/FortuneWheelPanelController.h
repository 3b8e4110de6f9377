#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ApplicationScope/Data/ItemType.h"
#include "Core/UISystem/Panel/BasePanelController.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelSliceData.h"
#include "engine/core/Event.h"

class DataScope;
class FortuneWheelPanel;
class ITimerText;
class RandomService;
class SoundManager;
class TimeManager;
class VisualFXManager;
namespace engine {
class Transform;
}

// The daily wheel: free spins, then spins paid by a rewarded ad; a weighted draw in which bigger
// rewards weigh less; the drawn slice pays when the wheel lands and is then multiplied. A new
// local day deals the configured slices again.
//
// A drawn slice is stored with the spin that drew it, in one commit, and paid with the state
// that clears it, in another: a close, a pause or a kill while the wheel turns leaves it waiting,
// and the next show of the same day pays it, once. Main thread only.
class FortuneWheelPanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "FortuneWheelPanel";
    static constexpr const char* TAG = "FortuneWheelPanelController";
    static constexpr int SLICE_COUNT = 6;
    static constexpr int NO_SELECTED_SLICE_INDEX = -1;
    static constexpr const char* REWARD_SOURCE = "fortune_wheel_reward";
    static constexpr const char* REWARDED_SPIN_SOURCE = "fortune_wheel";
    static constexpr const char* FORTUNE_WHEEL_PANEL_TIMER_ID = "FortuneWheelPanelTimer";
    static constexpr float PANEL_OVERLAY_OPACITY = 150.0f / 255.0f;

    using SliceList = std::vector<FortuneWheelSliceData>;
    using ItemValues = std::map<ItemType, float>;

    // The rewarded ads the wheel asks; the advertisement manager unless a test stands in.
    struct RewardedAds {
        std::function<bool()> IsReady;
        std::function<void(std::string_view source, std::function<void()> onCompleted, std::function<void()> onFailed)> Show;
    };

    FortuneWheelPanelController();

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void CreateMembers(UIManager& uiManager) override;
    void Initialize(BasePanel* panel) override;
    void Show(const PanelOpenData& panelOpenData) override;
    engine::Routine Hide(Action onComplete) override;
    engine::Routine Reset() override;

    // ---- commands ----
    void HidePanel();  // then the main panel
    void OnCloseButtonClicked() { HidePanel(); }
    void RefreshDailyState();
    // Free spin, else a rewarded ad and then a spin, else nothing; onSpinFlowComplete always runs once.
    void TrySpin(Action onSpinStarted, Action onSpinFlowComplete);
    int Spin();  // the drawn slice, counted and stored; -1 when no spin is possible
    int SelectSlice(int sliceIndex);
    std::optional<FortuneWheelSliceData> Claim();
    void ShowPanelOverlay();
    void HidePanelOverlay();
    void StartFortuneWheelTimer(ITimerText& timerText);
    void StopFortuneWheelTimer(ITimerText& timerText);
    void PlayCoinCollectAnimation(engine::Transform* startTransform, Action onStart, Action onComplete);

    // ---- queries ----
    const SliceList& SliceData() const { return _sliceData; }
    int GetCompletedSpinCount() const;
    int GetRemainingSpinCount() const;
    bool HasRemainingSpin();
    bool HasFreeSpin();
    bool ShouldShowRewardedLoading();
    bool HasValidSliceConfiguration() const { return static_cast<int>(_sliceData.size()) == SLICE_COUNT; }
    int GetCoinAmount() const;
    int GetSelectedSliceIndex() const { return _selectedSliceIndex; }
    int GetActiveDateKey() const { return _activeDateKey; }
    bool IsSpinning() const { return _isSpinning; }
    FortuneWheelPanel* GetFortuneWheelPanel() const { return _fortuneWheelPanel; }
    SoundManager* GetSoundManager() const { return _soundManager; }
    float EffectiveWeight(const FortuneWheelSliceData& slice) const;  // -1 when its type has no weight

    // The menu's tile reads these: spins of the stored day when it is today, none otherwise.
    static int GetTodayDateKey(const TimeManager* timeManager);
    static int GetStoredCompletedSpinCount(const DataScope* dataScope, int todayDateKey);
    static int GetRemainingSpinCount(int completedSpinCount);
    static bool HasFreeSpin(int completedSpinCount);

    // ---- texts ----
    static std::optional<SliceList> ParseSlices(std::string_view text);
    static std::optional<ItemValues> ParseItemValues(std::string_view text);
    static std::string WriteSlices(const SliceList& slices);

    void SetRewardedAdsForTests(RewardedAds ads) { _rewardedAds = std::move(ads); }
    engine::Event<const FortuneWheelSliceData&> OnSlicePaid;  // after the booking

private:
    void EnsureCurrentDayState();
    void InitializeFortuneWheelState();
    void SaveCurrentState();
    void StartSpin(bool isRewardedSpin, Action onSpinStarted, Action onSpinFlowComplete);
    void FinishSpin(Action onSpinFlowComplete);
    void PayWaitingSlice();  // a slice drawn on an earlier show of the day
    void SetSelectedSliceIndex(int sliceIndex);
    void Subscribe();
    void Unsubscribe();

    RandomService* _randomService = nullptr;      // injected
    TimeManager* _timeManager = nullptr;          // injected
    VisualFXManager* _visualFXManager = nullptr;  // injected
    SoundManager* _soundManager = nullptr;        // injected
    FortuneWheelPanel* _fortuneWheelPanel = nullptr;
    SliceList _sliceData;
    ItemValues _weights;
    ItemValues _dividers;
    int _activeDateKey = 0;
    int _sliceRewardMultiplier = 1;
    int _selectedSliceIndex = NO_SELECTED_SLICE_INDEX;
    bool _isSubscribedToRewardedLoaded = false;
    bool _keepPanelOverlayOnHide = false;
    bool _isSpinning = false;
    RewardedAds _rewardedAds;
    engine::Event<>::Connection _rewardedLoadedConnection;
};
