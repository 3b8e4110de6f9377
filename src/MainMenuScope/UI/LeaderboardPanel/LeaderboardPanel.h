/*
 * Declares the view side of the race: weak references to the widgets, the timings of the entrance,
 * and the bookkeeping of one entrance at a time. The controller calls OnShown first and then, on
 * each refresh, either ShowConnectedState followed by ShowEntries, or ShowNoConnectionState alone.
 * An entrance that cannot start yet stays pending until the scroll list reports its first layout
 * through OnListLayoutCompleted. Its data lives in members, so it outlasts the call that gathered
 * it.
 */
#pragma once
#include <array>
#include <string>
#include <vector>

#include "ApplicationScope/DebugOptions/DebugLevelFlags.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardEntryViewData.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardScrollView.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeView.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

class LeaderboardPanelController;
class LeaderboardPlayerCardView;
class LeaderboardScrollView;
class LeaderboardTopThreeView;
class VorelPressEffectButton;
class VorelText;
class VorelTimerText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

// The full-screen race of the running season: the podium of the first three, the list from
// rank 4 with the player's pinned card, the countdown, and the ways out (hide, continue into the
// next level) and to the explanation (info). Offline it shows why there is no ranking. While it
// is open the debug options find it and have it rebuild its rows after a score change.
class LeaderboardPanel final : public BasePanel, public IDebugLeaderboardList {
public:
    // The controller declares the same string under the same name; a change to one does not reach
    // the other.
    static constexpr const char* VIEW_NAME = "LeaderboardPanel";
    // Passed by the controller as the timer prefix, which puts the icon inside the countdown's own
    // text.
    static constexpr const char* TIMER_ICON_SPRITE_TAG = "<sprite=6>";
    static constexpr float OPEN_SOUND_DELAY = 0.1f;
    static constexpr float TOP_THREE_START_TIME = 0.0f;
    static constexpr float TOP_THREE_MOVE_AMOUNT = 1200.0f;
    static constexpr float TOP_THREE_MOVE_DURATION = 0.45f;
    // Spaced by this much from start time 0, three places would begin at 0, 0.07 and 0.14, and the
    // last would settle at 0.14 + 0.45 = 0.59, before CONTINUE_BUTTON_START_TIME.
    static constexpr float TOP_THREE_MOVE_EACH_DELAY = 0.07f;
    static constexpr float TOP_THREE_FADE_DURATION = 0.25f;
    static constexpr float LIST_START_TIME = 0.1f;
    static constexpr float LIST_MOVE_AMOUNT = 1200.0f;
    static constexpr float LIST_MOVE_DURATION = 0.4f;
    // A card n steps into the stagger would begin at 0.1 + n * 0.035: for n = 5 that is 0.275,
    // with its move over at 0.675.
    static constexpr float LIST_MOVE_EACH_DELAY = 0.035f;
    static constexpr float LIST_FADE_DURATION = 0.25f;
    static constexpr int STICKY_CARD_START_INDEX = 5;
    static constexpr float STICKY_OVERLAY_FADE_DURATION = 0.2f;
    static constexpr float STICKY_OVERLAY_FADE_DELAY = 0.4f;
    static constexpr float CONTINUE_BUTTON_START_TIME = 0.75f;
    static constexpr float CONTINUE_BUTTON_FADE_DURATION = 0.3f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePanelController& panelController) override;
    void Reset() override;
    void OnShown(const PanelOpenData& panelOpenData) override;
    void OnHide() override;
    void StartShowAnimation() override;
    // The co_return makes this a coroutine with nothing to wait for, so awaiting it adds no delay.
    engine::Routine StartHideAnimation() override { co_return; }  // no hide animation
    engine::ui::Button* GetBackKeyButton() const override;

    // The podium may hold fewer than three entries, or none, when the ranking is short. The list
    // is taken by value so that the caller can move it in instead of copying.
    void ShowEntries(const std::vector<LeaderboardEntryViewData>& topThreeEntries,
                     std::vector<LeaderboardEntryViewData> listEntries);
    void ShowConnectedState();
    // The controller's refresh passes no entries after this call, so the offline state has to
    // stand without them.
    void ShowNoConnectionState();
    void RefreshEntries();
    // Forwards to the ordinary refresh, so a debug score change has no separate path to maintain.
    void DebugRefreshEntries() override { RefreshEntries(); }
    engine::ui::RectTransform* GetInfoButtonRectTransform() const;
    void SetInfoButtonTutorialClickMode(bool enabled);
    // The list finished its first layout: a pending show animation plays now.
    void OnListLayoutCompleted();

    void OnHideButtonClicked();
    void OnInfoButtonClicked();
    void OnContinueButtonClicked();

    // ---- for tests and the screen check ----
    VorelTimerText* GetTimerText() const { return _timerText.Get(); }
    LeaderboardScrollView* GetScrollView() const { return _scrollView.Get(); }
    LeaderboardTopThreeView* GetTopThreeView() const { return _topThreeView.Get(); }
    VorelPressEffectButton* GetHideButton() const { return _hideButton.Get(); }
    VorelPressEffectButton* GetInfoButton() const { return _infoButton.Get(); }
    VorelPressEffectButton* GetContinueButton() const { return _continueButton.Get(); }
    bool IsOfflineShown() const;
    bool IsShowAnimationPending() const { return _isShowAnimationPending; }
    // Asks the sequence itself, so there is no second flag to keep in step with it.
    bool IsShowAnimationRunning() const { return _showSequence.IsActive(); }
    bool IsInfoTutorialCircleShown() const;
    const std::string& HeaderText() const;

private:
    void PlayShowSequence();
    void CompleteShowSequence();
    // The rect is required, while the group is a pointer and can be null. The fade has its own
    // duration so that it can end before the move, as with the podium's 0.25 against 0.45.
    void InsertMoveIn(engine::ui::RectTransform& rect, engine::ui::CanvasGroup* group, float at, float amount, float duration,
                      const engine::AnimationCurve& curve, float fadeDuration);
    void HideShowAnimationTargets();
    void ShowShowAnimationTargets();
    void SetupInfoButton(bool tutorialMode);

    // Not owned, and null until a controller is set.
    LeaderboardPanelController* _panelController = nullptr;
    engine::WeakRef<VorelPressEffectButton> _hideButton;
    engine::WeakRef<VorelPressEffectButton> _infoButton;
    engine::WeakRef<VorelPressEffectButton> _continueButton;
    engine::WeakRef<engine::GameObject> _infoButtonTutorialCircle;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelTimerText> _timerText;
    engine::WeakRef<VorelText> _offlineDescriptionText;
    engine::WeakRef<engine::GameObject> _listContainer;
    engine::WeakRef<engine::GameObject> _offlineContainer;
    engine::WeakRef<LeaderboardTopThreeView> _topThreeView;
    engine::WeakRef<LeaderboardScrollView> _scrollView;
    // Index 0 is the first place; a place uses the same index here and in the fade groups.
    std::array<engine::WeakRef<engine::ui::RectTransform>, 3> _topThreeRects;  // first, second, third
    std::array<engine::WeakRef<engine::ui::CanvasGroup>, 3> _topThreeFadeGroups;
    engine::WeakRef<engine::ui::CanvasGroup> _continueButtonFadeGroup;
    engine::AnimationCurve _topThreeMoveCurve;
    engine::AnimationCurve _listMoveCurve;

    engine::Sequence _showSequence;
    engine::Tween _openSoundSequence;
    bool _isShowAnimationPending = false;
    // Raw pointers, unlike the weak references around them: an entry must not be used once its
    // card is destroyed.
    std::vector<LeaderboardPlayerCardView*> _showAnimationCards;
    std::vector<engine::WeakRef<engine::ui::RectTransform>> _showAnimationRects;
    // Bare numbers that mean something only beside the rect they were read from, so this has to
    // change together with _showAnimationRects.
    std::vector<float> _showAnimationInitialXs;
    std::vector<engine::WeakRef<engine::ui::CanvasGroup>> _showAnimationFadeGroups;
    std::vector<engine::WeakRef<engine::ui::CanvasGroup>> _showAnimationOverlayFadeGroups;
};
