#pragma once
#include <string>

#include "Core/UISystem/Panel/BasePanel.h"
#include "GameplayScope/Board/Booster/BoosterType.h"
#include "GameplayScope/UI/InGamePanel/NoThreeLetterNotificationAnimationData.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"

class BonusLevelTimerView;
class CoinHolderView;
class DailyPuzzleProgressView;
class ExtraWordView;
class InGameBoosterView;
class InGamePanelController;
class RewardedBoxView;
class VorelButton;
class VorelText;
class WeekendEventIndicatorView;
struct InGamePanelOpenData;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

// The view of the in-game panel: a top bar (settings, level, coins, dictionary), a bottom bar
// (extra-word meter, hint and firework buttons), a side bar on the right (weekend indicator,
// daily gem progress) and the notice above the grid. Built in code inside the safe area of the
// 1170 x 2532 canvas. The bars slide in at show and out at the level win. Main thread only.
class InGamePanel final : public BasePanel {
public:
    static constexpr const char* VIEW_NAME = "InGamePanel";
    static constexpr float SHOW_ANIMATION_DURATION = 0.4f;
    static constexpr float HIDE_ANIMATION_DURATION = 0.3f;
    static constexpr float TOP_PANEL_MOVE_AMOUNT = 300.0f;
    static constexpr float BOTTOM_PANEL_MOVE_AMOUNT = 500.0f;
    static constexpr float REWARDED_PANEL_MOVE_AMOUNT = 350.0f;
    static constexpr float NO_THREE_LETTER_NOTIFICATION_Y_OFFSET = 30.0f;
    static constexpr float NOTICE_BAND_MARGIN = 12.0f;

    // Registers the view template "Templates/UI/Panels/InGamePanel".
    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- BasePanel ----
    void Initialize(BasePanelController& panelController) override;
    void Reset() override;
    void OnShown(const PanelOpenData& panelOpenData) override;
    void OnHide() override;
    void StartShowAnimation() override;
    engine::Routine StartHideAnimation() override;

    // ---- extra-word meter ----
    void UpdateExtraWordProgress(int current, int total);
    void SetExtraWordViewVisible(bool isVisible);
    void SetExtraWordViewTutorialClickMode(bool enabled);
    engine::ui::RectTransform* GetExtraWordViewRectTransform() const;
    engine::Transform* GetExtraWordViewTransform() const;
    void ShowDuplicateExtraWordTooltip(const std::u16string& word);

    // ---- weekend indicator ----
    void UpdateWeekendEventProgress(int current, int total, bool isInstant);
    void SetWeekendEventIndicatorVisible(bool isVisible);
    void SetWeekendEventIndicatorIcon(const std::string& spriteName);
    engine::Transform* GetWeekendEventIndicatorTransform() const;

    // ---- boosters ----
    void RefreshBoosterView(BoosterType boosterType);
    void SetBoosterViewTutorialClickMode(BoosterType boosterType, bool enabled);
    engine::ui::RectTransform* GetBoosterViewRectTransform(BoosterType boosterType) const;
    InGameBoosterView* GetBoosterView(BoosterType boosterType) const;  // null for an undefined type

    // ---- coin holder ----
    void UpdateInGameCoinAmount(int amount);
    void ToggleCoinHolderNotification(bool isActive);
    CoinHolderView* GetInGameCoinHolder() const;
    engine::Transform* GetInGameCoinHolderImageTransform() const;
    // Lifts the coin holder onto `layer` where it rests on the shown top bar, wherever the bar's
    // slide has taken it: coins paid after the level's end land on it in sight.
    void LiftCoinHolderAtRest(engine::Transform& layer);

    // ---- daily gem progress ----
    void RefreshDailyPuzzleProgressView(bool isVisible, int current, int total, bool shouldDelayProgressTextUpdate);
    engine::Transform* GetDailyPuzzleProgressCurrencyTransform() const;
    void PlayDailyPuzzleCurrencyHitAnimation();
    DailyPuzzleProgressView* GetDailyPuzzleProgressView() const;

    // ---- bonus timer ----
    BonusLevelTimerView* GetBonusLevelTimerView() const;
    void HideBonusLevelTimer();

    // ---- notices ----
    void ShowNoThreeLetterNotification(float gridBackgroundTopWorldY, bool isLevelStart);
    // A request while a notice plays is dropped.
    // holdSeconds: how much longer than the tuned timing it stays before it fades (a long text).
    void ShowGridTopNotification(float gridBackgroundTopWorldY, const std::string& localizationKey, bool isLevelStart,
                                 float holdSeconds = 0.0f);
    void HideNoThreeLetterNotificationInstant();
    bool IsNoThreeLetterNotificationVisible() const { return _isNoThreeLetterNotificationVisible; }
    const std::string& GetNoticeText() const;

    // ---- others ----
    void SetDictionaryButtonVisible(bool isVisible);
    bool IsDictionaryButtonVisible() const;
    void PlayLevelWinOutroAnimation();
    bool HasPlayedLevelWinOutroAnimation() const { return _hasPlayedLevelWinOutroAnimation; }
    const std::string& GetLevelText() const;
    ExtraWordView* GetExtraWordView() const;
    WeekendEventIndicatorView* GetWeekendEventIndicatorView() const;
    RewardedBoxView* GetRewardedBoxView() const;
    VorelButton* GetSettingsButton() const;
    VorelButton* GetDictionaryButton() const;

private:
    void PlayOutroAnimation();
    void RestoreBarPositions();
    void RefreshHintBoosterHorizontalLayout();
    // Sets the notice's place above the grid (clear of the play area) as its initial position.
    void PlaceGridTopNotification(float gridBackgroundTopWorldY);

    InGamePanelController* _panelController = nullptr;

    engine::WeakRef<engine::ui::RectTransform> _topPanelRectTransform;
    engine::WeakRef<engine::ui::RectTransform> _bottomPanelRectTransform;
    engine::WeakRef<engine::ui::RectTransform> _rewardedPanelRectTransform;
    engine::WeakRef<CoinHolderView> _coinHolderView;
    engine::WeakRef<VorelText> _levelText;
    engine::WeakRef<VorelButton> _settingsButton;
    engine::WeakRef<VorelButton> _dictionaryButton;
    engine::WeakRef<DailyPuzzleProgressView> _dailyPuzzleProgressView;
    engine::WeakRef<BonusLevelTimerView> _bonusLevelTimerView;
    engine::WeakRef<engine::GameObject> _noThreeLetterNotificationObject;
    engine::WeakRef<VorelText> _noThreeLetterNotificationText;
    engine::WeakRef<engine::ui::CanvasGroup> _noThreeLetterNotificationCanvasGroup;
    engine::WeakRef<ExtraWordView> _extraWordView;
    engine::WeakRef<WeekendEventIndicatorView> _weekendEventIndicatorView;
    engine::WeakRef<InGameBoosterView> _hintBoosterView;
    engine::WeakRef<InGameBoosterView> _fireworkBoosterView;
    engine::WeakRef<RewardedBoxView> _rewardedBoxView;
    NoThreeLetterNotificationAnimationData _noThreeLetterNotificationAnimationData;
    engine::AnimationCurve _showAnimationCurve;
    engine::AnimationCurve _hideAnimationCurve;

    engine::Sequence _noThreeLetterNotificationSequence;
    engine::Vector2 _topPanelInitialPosition{};
    engine::Vector2 _bottomPanelInitialPosition{};
    engine::Vector2 _rewardedPanelInitialPosition{};
    engine::Vector3 _noThreeLetterNotificationInitialPosition{};
    bool _hasPlayedLevelWinOutroAnimation = false;
    bool _isNoThreeLetterNotificationVisible = false;
};
