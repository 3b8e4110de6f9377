/*
 * Declares the daily result page with its layout numbers, its animation timings and the state
 * behind them. The controller and the panel call each other: buttons and sequence callbacks go out
 * to the controller, and OnRewardCoinsLanded comes back when coins arrive. Initialize has to come
 * before OnShown, which fills the page and starts the sequence, while OnHide and Reset bring it
 * back to rest. Scene objects are held by weak reference, so code here checks them before use.
 */
#pragma once
#include <array>
#include <string>
#include <vector>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleStatisticView.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"

class DailyPuzzleCompletedPanelController;
class DailyPuzzleCompletedPanelOpenData;
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

// The daily result page: its six parts come in one after another, the gem bar fills (and flies
// its coins in when it fills up) between the gem row and the share button.
class DailyPuzzleCompletedPanel final : public BasePanel {
public:
    static constexpr const char* VIEW_NAME = "DailyPuzzleCompletedPanel";
    // Sizes the gem and separator arrays and is the number of gems the template builds, so a day
    // with more gems needs a larger value.
    static constexpr int MAX_GEM_COUNT = 10;
    // The row is this wide plus RESULT_BASE_EACH_OFFSET for each gem, which leaves 40 free at
    // either end.
    static constexpr float RESULT_BASE_WIDTH = 80.0f;
    static constexpr float RESULT_BASE_EACH_OFFSET = 85.0f;
    // The entrance of a part: it grows from this scale to slightly over full size in 0.3 s and
    // settles in another 0.25 s. The fade takes 0.45 s from the same start, so it ends before the
    // scale does at 0.55 s.
    static constexpr float COMPLETED_PANEL_START_SCALE = 0.5f;
    static constexpr float COMPLETED_PANEL_SCALE_UP_VALUE = 1.05f;
    static constexpr float COMPLETED_PANEL_SCALE_UP_DURATION = 0.3f;
    static constexpr float COMPLETED_PANEL_SCALE_DOWN_DURATION = 0.25f;
    static constexpr float COMPLETED_PANEL_FADE_IN_DURATION = 0.45f;
    static constexpr float COMPLETED_PANEL_PROGRESS_FILL_START_TIME = 1.0f;
    static constexpr float COMPLETED_PANEL_PROGRESS_FILL_DURATION = 0.6f;
    // Added to the entrance times of the share and continue parts when a reward is collected.
    // Check it again when the fill or reward timings change, as it is not derived from them.
    static constexpr float COMPLETED_PANEL_REWARD_COLLECT_BUTTONS_DELAY_OFFSET = 2.1f;
    // This start time and the other start times below count from the end of the fill that collects
    // the reward, not from the start of the show.
    static constexpr float COMPLETED_PANEL_REWARD_IMAGE_SCALE_DOWN_START_TIME = 0.05f;
    static constexpr float COMPLETED_PANEL_REWARD_IMAGE_SCALE_DOWN_VALUE = 0.0f;
    static constexpr float COMPLETED_PANEL_REWARD_IMAGE_SCALE_DOWN_DURATION = 0.2f;
    static constexpr float COMPLETED_PANEL_COIN_COLLECT_START_TIME = 0.17f;
    static constexpr float COMPLETED_PANEL_PROGRESS_RESET_START_TIME = 1.0f;
    static constexpr float COMPLETED_PANEL_PROGRESS_RESET_DURATION = 0.35f;
    static constexpr float COMPLETED_PANEL_REWARD_IMAGE_SCALE_UP_START_TIME = 1.2f;
    static constexpr float COMPLETED_PANEL_REWARD_IMAGE_SCALE_UP_DURATION = 0.25f;
    // Length of the whole reward phase, equal to the icon's regrowth start of 1.2 plus its 0.25
    // duration. A shorter value would let the next step's fill start while the icon is still
    // growing.
    static constexpr float COMPLETED_PANEL_REWARD_RESET_LENGTH = 1.45f;

    // The values serve as indexes into _panels, _fadeGroups and _entranceTimes, so their order
    // must match the order in which the template creates the parts.
    enum class Part { Description, Statistics, Result, Progress, Share, Buttons };

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePanelController& panelController) override;
    void Reset() override;
    void OnShown(const PanelOpenData& panelOpenData) override;
    void OnHide() override;
    // Ends at once, so hiding has no animation of its own to wait for.
    engine::Routine StartHideAnimation() override { co_return; }
    engine::ui::Button* GetBackKeyButton() const override;

    // Called by the controller when a full bar's coins have landed on the counter.
    void OnRewardCoinsLanded(int rewardAmount);
    CoinHolderView* GetCoinHolderView() const { return _coinHolderView.Get(); }
    engine::Transform* GetRewardIconTransform() const;

    // ---- for tests and the screen check ----
    const std::string& HeaderText() const;
    const std::string& DescriptionText() const;
    DailyPuzzleStatisticView* GetStatisticView(int index) const;  // played, diamonds, streak, best
    float ResultRowWidth() const;
    int ShownGemCount() const;
    int ShownSeparatorCount() const;
    bool IsGemFound(int index) const;
    ProgressBar* GetProgressBar() const { return _progressBar.Get(); }
    float PartAlpha(Part part) const;
    // Planned time in seconds from the start of the sequence, 0 for a page that was never shown.
    // Hiding does not clear it.
    float PartEntranceTime(Part part) const { return _entranceTimes[static_cast<size_t>(part)]; }
    int PendingRewardCoins() const { return _pendingRewardCoins; }
    VorelButton* GetShareButton() const { return _shareButton.Get(); }
    VorelPressEffectButton* GetContinueButton() const { return _continueButton.Get(); }
    VorelButton* GetBackToMenuButton() const { return _backToMenuButton.Get(); }
    const std::string& ShareButtonText() const;
    bool IsShowSequenceRunning() const { return _showSequence.IsActive(); }

private:
    void RestoreVisualState();
    void SetUpGemRow(int maxGemCount, const std::vector<bool>& flags);
    void BuildShowSequence(const DailyPuzzleCompletedPanelOpenData& data);
    float AppendGemBarAnimation(const DailyPuzzleCompletedPanelOpenData& data, bool& collected);
    // Needs _showSequence to be created first; soundDelay counts from time, not from the start of
    // the show.
    void AddEntrance(Part part, float time, int sound, float soundDelay);
    void ShowCoinAmount();

    // Set by Initialize and cleared by Reset. Not owned, and null if the controller is of another
    // type.
    DailyPuzzleCompletedPanelController* _panelController = nullptr;
    std::array<engine::WeakRef<engine::ui::RectTransform>, 6> _panels;
    std::array<engine::WeakRef<engine::ui::CanvasGroup>, 6> _fadeGroups;
    std::array<float, 6> _entranceTimes{};
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<VorelText> _statisticsText;
    engine::WeakRef<VorelText> _resultText;
    engine::WeakRef<VorelButton> _backToMenuButton;
    engine::WeakRef<VorelButton> _shareButton;
    engine::WeakRef<VorelPressEffectButton> _continueButton;
    engine::WeakRef<CoinHolderView> _coinHolderView;
    std::array<engine::WeakRef<DailyPuzzleStatisticView>, 4> _statisticViews;
    engine::WeakRef<engine::ui::RectTransform> _resultObjectsParent;
    std::array<engine::WeakRef<engine::ui::Image>, MAX_GEM_COUNT> _resultImages;
    // One fewer than the gems: entry i stands between gem i and gem i + 1.
    std::array<engine::WeakRef<engine::GameObject>, MAX_GEM_COUNT - 1> _resultSeparatorTransforms;
    engine::WeakRef<ProgressBar> _progressBar;
    engine::AnimationCurve _rewardImageScaleDownCurve;
    engine::AnimationCurve _rewardImageScaleUpCurve;
    engine::AnimationCurve _progressResetCurve;
    engine::Sequence _showSequence;
    // Coins of this show's rewards that have not landed yet; the counter shows the controller's
    // amount less this. It is never negative after a landing, and goes back to 0 when the page is
    // hidden or reset.
    int _pendingRewardCoins = 0;
};
