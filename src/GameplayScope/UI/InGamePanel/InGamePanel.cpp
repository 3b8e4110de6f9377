/*
 * Builds the level's in-game panel in code and runs it: the top and bottom bars, the right-hand
 * side bar, the bonus timer and a notice that appears above the grid. BuildTemplate makes the
 * tree, Initialize records where the bars rest and wires buttons and views to the controller,
 * OnShown fills them with level data, and OnHide and Reset put the panel back. The show and hide
 * slides share one sequence, and RestoreBarPositions undoes what they move or switch off. The
 * notice has its own sequence and a visible flag that turns away a second request while the first
 * plays. Child views are held by references that may be empty, so they are tested before use.
 */
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"

#include <fmt/format.h>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WeekendEventIndicatorView.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelOpenData.h"
#include "GameplayScope/UI/InGamePanel/Views/BonusLevelTimerView.h"
#include "GameplayScope/UI/InGamePanel/Views/DailyPuzzleProgressView.h"
#include "GameplayScope/UI/InGamePanel/Views/ExtraWordView.h"
#include "GameplayScope/UI/InGamePanel/Views/InGameBoosterView.h"
#include "GameplayScope/UI/InGamePanel/Views/RewardedBoxView.h"
#include "GameplayScope/UI/Layout/PlayAreaBands.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {
using engine::ui::Color;
// Alpha 170 of 255 leaves the plate about two thirds opaque, so the scene shows through. The
// notice's 230 is about 90 percent, for text that has to be read over the board.
constexpr Color BAR_COLOR = Color::FromBytes(16, 28, 58, 170);
constexpr Color ROUND_BUTTON_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color NOTICE_COLOR = Color::FromBytes(20, 34, 66, 230);
// Used twice: BuildTemplate gives the child this name and OnShown finds it by the same name, so
// both must go through this constant.
constexpr const char* SAFE_AREA_NAME = "SafeArea";
constexpr float TOP_BAR_SIDE_MARGIN = 25.0f;
constexpr const char* NO_THREE_LETTER_KEY = "id_no_three_letter";
constexpr const char* DAILY_PUZZLE_LEVEL_TEXT_KEY = "id_daily_button";

// Gives null both for a null object and for one whose transform is not a RectTransform. The cast
// is made on a pointer so that a mismatch yields null; a cast to a reference would throw
// std::bad_cast.
engine::ui::RectTransform* RectOf(engine::GameObject* object) {
    return object != nullptr ? dynamic_cast<engine::ui::RectTransform*>(&object->GetTransform()) : nullptr;
}

// With withPlate false the bar has no image and serves purely as a parent that positions and
// slides its children together. The bottom and side bars are made that way; the top bar has the
// plate.
engine::ui::RectTransform& CreateBar(const char* name, engine::GameObject& parent, engine::Vector2 anchor,
                                     engine::Vector2 position, engine::Vector2 size, bool withPlate) {
    engine::ui::RectTransform& bar = UIBuilder::CreateRect(name, parent, anchor, position, size);
    if (withPlate) UIBuilder::AddImage(bar.GetGameObject(), UIBuilder::PANEL_SPRITE, BAR_COLOR);
    return bar;
}
}  // namespace

// ---- the template ----

void InGamePanel::RegisterTemplate() {
    // Ties the view name in the panels folder to BuildTemplate, so the panel's object tree comes
    // from the code below.
    TemplateRegistry::RegisterView(UIResourcesManager::PANELS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Creates the whole tree under parent and stores the parts in the new panel's fields. The bars'
// positions set here are the ones Initialize later reads as their resting places, so a layout
// change here also moves where the slides end.
engine::GameObject& InGamePanel::BuildTemplate(engine::GameObject* parent) {
    // Comes before the images below, which name the shared panel and pill sprites.
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& panel = root.AddComponent<InGamePanel>();
    engine::ui::RectTransform& safeArea = UIBuilder::CreateStretched(SAFE_AREA_NAME, root);
    engine::GameObject& area = safeArea.GetGameObject();

    // Top bar: settings and dictionary on the left, the level in the middle, coins on the right.
    engine::ui::RectTransform& top = CreateBar("TopPanel", area, {0.5f, 1.0f}, {0.0f, -80.0f}, {1120.0f, 130.0f}, true);
    // Across the whole width on any phone (a 16:9 one is wider than the reference canvas), its
    // buttons at the edges as the menu's are.
    top.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // With the anchors at both side edges, the width in the size delta is added to the parent's
    // width. A parent 1080 units wide gives 1080 - 50 = 1030, which leaves 25 on each side. The
    // height is still a plain 130.
    top.SetSizeDelta({-2.0f * TOP_BAR_SIDE_MARGIN, 130.0f});
    top.SetAnchoredPosition({0.0f, -80.0f});
    panel._topPanelRectTransform = &top;
    // Settings and dictionary are both 100 wide and anchored to the bar's left edge, at 70 and
    // 185. Their positions are 115 apart, so a gap of 15 remains between them.
    VorelPressEffectButton& settings =
        VorelPressEffectButton::Create("SettingsButton", top.GetGameObject(), {0.0f, 0.5f}, {70.0f, 0.0f}, {100.0f, 100.0f},
                                       ROUND_BUTTON_COLOR, "\u2699", 64.0f);
    panel._settingsButton = &settings;
    VorelPressEffectButton& dictionary = VorelPressEffectButton::Create(
        "DictionaryButton", top.GetGameObject(), {0.0f, 0.5f}, {185.0f, 0.0f}, {100.0f, 100.0f}, ROUND_BUTTON_COLOR, "Aa", 52.0f);
    panel._dictionaryButton = &dictionary;
    engine::ui::RectTransform& level =
        UIBuilder::CreateRect("LevelText", top.GetGameObject(), {0.5f, 0.5f}, {-20.0f, 0.0f}, {420.0f, 100.0f});
    panel._levelText = &WidgetBuilder::AddLabel(level.GetGameObject(), 64.0f);
    CoinHolderView& coins = CoinHolderView::Create(top.GetGameObject());
    if (auto* coinRect = coins.GetRectTransform()) {
        // Anchored to the bar's right edge, so the holder keeps its 185 units from that edge
        // whatever width the stretched bar takes.
        coinRect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
        coinRect->SetAnchoredPosition({-185.0f, 0.0f});
    }
    panel._coinHolderView = &coins;

    // The bonus countdown stands at the left edge under the top bar, across from the side bar:
    // the word rows start right under the bar and a full objective area reaches its middle.
    BonusLevelTimerView& timer = BonusLevelTimerView::Create(area);
    panel._bonusLevelTimerView = &timer;

    // Bottom bar: the extra-word meter on the left, the boosters on the right.
    engine::ui::RectTransform& bottom = CreateBar("BottomPanel", area, {0.5f, 0.0f}, {0.0f, 95.0f}, {1120.0f, 160.0f}, false);
    panel._bottomPanelRectTransform = &bottom;
    ExtraWordView& extraWords = ExtraWordView::Create(bottom.GetGameObject());
    panel._extraWordView = &extraWords;
    // Both boosters get a fixed place here, 190 units apart. RefreshHintBoosterHorizontalLayout
    // moves the hint to the centre when it stands alone.
    panel._hintBoosterView = &InGameBoosterView::Create(bottom.GetGameObject(), BoosterType::Hint, {250.0f, 0.0f});
    panel._fireworkBoosterView = &InGameBoosterView::Create(bottom.GetGameObject(), BoosterType::Firework, {440.0f, 0.0f});

    // Side bar on the right edge: the weekend indicator and the daily gems.
    engine::ui::RectTransform& side = CreateBar("RewardedPanel", area, {1.0f, 1.0f}, {-95.0f, -330.0f}, {170.0f, 320.0f}, false);
    panel._rewardedPanelRectTransform = &side;
    panel._weekendEventIndicatorView = &WeekendEventIndicatorView::Create(side.GetGameObject());
    panel._dailyPuzzleProgressView = &DailyPuzzleProgressView::Create(side.GetGameObject());
    panel._rewardedBoxView = &RewardedBoxView::Create(side.GetGameObject());

    // The notice above the grid, placed on demand in the panel's own space.
    engine::ui::RectTransform& notice =
        UIBuilder::CreateRect("NoThreeLetterNotification", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 110.0f});
    UIBuilder::AddImage(notice.GetGameObject(), UIBuilder::PILL_SPRITE, NOTICE_COLOR);
    panel._noThreeLetterNotificationText = &WidgetBuilder::AddLabel(notice.GetGameObject(), 52.0f);
    // The text may shrink from 52 down to the readable minimum, so a long translation can still
    // fit the 900 unit pill.
    panel._noThreeLetterNotificationText->SetFontAutoSize(
        engine::ui::CanvasScaler::ReadableMinimum(52.0f, PopupCardLook::BODY_SHRINK), 52.0f);
    // The group fades plate and text as one. ShowGridTopNotification needs it as well as the
    // object and gives up if either is gone.
    panel._noThreeLetterNotificationCanvasGroup = &notice.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    panel._noThreeLetterNotificationObject = &notice.GetGameObject();
    panel._noThreeLetterNotificationAnimationData = NoThreeLetterNotificationAnimationData::Load();

    // Both curves run from value 0 at time 0 to value 1 at time 1, slow at the ends, and are
    // passed as the ease of the bar slides.
    panel._showAnimationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    panel._hideAnimationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return root;
}

// ---- BasePanel ----

void InGamePanel::Initialize(BasePanelController& panelController) {
    BasePanel::Initialize(panelController);
    // A controller of another type leaves this null. The resting places are still recorded and the
    // notice hidden, but no view or button is wired, and OnShown stops early.
    _panelController = dynamic_cast<InGamePanelController*>(&panelController);
    if (auto* top = _topPanelRectTransform.Get()) _topPanelInitialPosition = top->AnchoredPosition();
    if (auto* bottom = _bottomPanelRectTransform.Get()) _bottomPanelInitialPosition = bottom->AnchoredPosition();
    if (auto* side = _rewardedPanelRectTransform.Get()) _rewardedPanelInitialPosition = side->AnchoredPosition();
    // Must be read before the hide call below, because hiding writes this stored position back to
    // the notice.
    if (auto* notice = _noThreeLetterNotificationObject.Get())
        _noThreeLetterNotificationInitialPosition = notice->GetTransform().LocalPosition();
    HideNoThreeLetterNotificationInstant();
    if (_panelController == nullptr) return;
    // The local copy lets the listeners capture the controller pointer itself rather than the
    // panel. It is a raw pointer, so the controller must outlive the listeners that hold it.
    InGamePanelController* controller = _panelController;
    if (CoinHolderView* coins = _coinHolderView.Get()) {
        coins->Initialize(
            &InputLock::GameplayUIInputLock(), [controller] { controller->ShowShopPopup(); }, controller->GetLevel());
    }
    if (ExtraWordView* extraWords = _extraWordView.Get()) extraWords->Initialize(*controller);
    if (WeekendEventIndicatorView* weekend = _weekendEventIndicatorView.Get()) {
        weekend->Initialize(&InputLock::GameplayUIInputLock(), [controller] { controller->ShowWeekendEventRewardPopup(); });
    }
    if (InGameBoosterView* hint = _hintBoosterView.Get())
        hint->Initialize(*controller, BoosterType::Hint, controller->GetBoosterAmount(BoosterType::Hint));
    if (InGameBoosterView* firework = _fireworkBoosterView.Get()) {
        firework->Initialize(*controller, BoosterType::Firework, controller->GetBoosterAmount(BoosterType::Firework));
    }
    if (DailyPuzzleProgressView* daily = _dailyPuzzleProgressView.Get()) {
        daily->Initialize(controller->GetSoundManager());
        // Starts hidden and appears when RefreshDailyPuzzleProgressView is called with isVisible
        // true.
        daily->SetVisible(false);
    }
    if (RewardedBoxView* box = _rewardedBoxView.Get()) box->Initialize(*controller);
    if (VorelButton* settings = _settingsButton.Get()) {
        // The reset comes before the lock, sound and listener are set, so that a repeated
        // Initialize starts from a reset button. The dictionary button below follows the same
        // order.
        settings->ResetButton();
        settings->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        settings->AddListener([controller] { controller->ShowInGameSettingsPopup(); });
    }
    if (VorelButton* dictionary = _dictionaryButton.Get()) {
        dictionary->ResetButton();
        dictionary->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        dictionary->AddListener([controller] { controller->ShowInGameDictionaryPopup(); });
    }
    // The dictionary button starts out hidden and needs a call with true to appear. Reset and
    // OnHide hide it again.
    SetDictionaryButtonVisible(false);
}

// Brings the panel back to its resting state. Running animation is stopped first, then the bars
// and the notice are put in place, then the child views and buttons are reset, and the base class
// comes last.
void InGamePanel::Reset() {
    // The slide must be stopped before the bars are restored, or it could go on moving them away
    // from the positions just set.
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = {};
    // Runs before the coin holder's own reset, because it also brings a holder that was lifted to
    // another layer back to the panel.
    RestoreBarPositions();
    _hasPlayedLevelWinOutroAnimation = false;
    _isNoThreeLetterNotificationVisible = false;
    HideNoThreeLetterNotificationInstant();
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->Reset();
    if (ExtraWordView* extraWords = _extraWordView.Get()) extraWords->Reset();
    if (WeekendEventIndicatorView* weekend = _weekendEventIndicatorView.Get()) weekend->Reset();
    if (InGameBoosterView* hint = _hintBoosterView.Get()) hint->Reset();
    if (InGameBoosterView* firework = _fireworkBoosterView.Get()) firework->Reset();
    if (DailyPuzzleProgressView* daily = _dailyPuzzleProgressView.Get()) daily->Reset();
    if (BonusLevelTimerView* timer = _bonusLevelTimerView.Get()) timer->Reset();
    if (RewardedBoxView* box = _rewardedBoxView.Get()) box->Reset();
    if (VorelButton* settings = _settingsButton.Get()) settings->ResetButton();
    if (VorelButton* dictionary = _dictionaryButton.Get()) dictionary->ResetButton();
    SetDictionaryButtonVisible(false);
    BasePanel::Reset();
}

// Fills the panel for the level about to be played. Without a controller it stops after the base
// call and the reading of the open data, so texts, views and the banner are left as they were.
void InGamePanel::OnShown(const PanelOpenData& panelOpenData) {
    // The panel layer is fitted to the safe area (and refitted when a banner comes or goes), so the
    // page only stretches over it; fitting it again would shift it by the safe area's offset twice.
    if (engine::GameObject* area = GetGameObject().FindChild(SAFE_AREA_NAME)) {
        if (auto* rect = RectOf(area)) rect->Stretch();
    }
    BasePanel::OnShown(panelOpenData);
    // Open data of another type gives null, and the defaults then describe an ordinary level: no
    // three-letter rule, no bonus timer, the firework on offer and a grid top of 0.
    const auto* data = dynamic_cast<const InGamePanelOpenData*>(&panelOpenData);
    const bool isNo3LetterLevel = data != nullptr && data->IsNo3LetterLevel;
    const bool isBonusLevel = data != nullptr && data->IsBonusLevel;
    const bool isFireworkAvailable = data == nullptr || data->IsFireworkBoosterAvailable;
    const float gridTop = data != nullptr ? data->GridBackgroundTopWorldY : 0.0f;
    if (_panelController == nullptr) return;

    VorelText* level = _levelText.Get();
    if (level != nullptr && data != nullptr && data->Mode == GameMode::DailyPuzzle) {
        // The day's puzzle goes by the name its menu tile gives it, not by the campaign's number.
        level->SetText(LocalizationSystem::Localize(DAILY_PUZZLE_LEVEL_TEXT_KEY));
    } else if (level != nullptr) {
        const std::string pattern = LocalizationSystem::Localize("id_level_number");
        // The pattern comes from the translations, so it can be checked only at run time, and fmt
        // throws if it is malformed. With the pattern "Level {0}" and level 12 the text reads
        // "Level 12".
        try {
            level->SetText(fmt::format(fmt::runtime(pattern), _panelController->GetLevel()));
        } catch (const fmt::format_error&) {
            // A damaged translation must not take the panel down; the number still shows.
            TavrixLog::ErrorLog(fmt::format("Level text '{0}' cannot be formatted; the bare number is shown.", pattern),
                                "InGamePanel");
            level->SetText(std::to_string(_panelController->GetLevel()));
        }
    }
    if (CoinHolderView* coins = _coinHolderView.Get()) {
        coins->SetCoinAmount(_panelController->GetCoinAmount());
        coins->ToggleNotificationIcon(_panelController->IsFreePackAvailable());
    }
    if (VorelText* notice = _noThreeLetterNotificationText.Get())
        notice->SetText(LocalizationSystem::Localize(NO_THREE_LETTER_KEY));
    if (ExtraWordView* extraWords = _extraWordView.Get()) extraWords->SetNo3LetterLevelState(isNo3LetterLevel);
    if (BonusLevelTimerView* timer = _bonusLevelTimerView.Get()) {
        if (isBonusLevel) {
            timer->Show();
        } else {
            timer->Hide();
        }
    }
    if (isNo3LetterLevel) {
        // True marks a level start, which delays the notice by GameStartDelay and leaves its
        // placing until that moment.
        ShowNoThreeLetterNotification(gridTop, true);
    } else {
        HideNoThreeLetterNotificationInstant();
    }
    if (ExtraWordView* extraWords = _extraWordView.Get()) {
        // The last argument is true here because the panel is being filled for the first time in
        // this level; UpdateExtraWordProgress passes false for changes during play.
        extraWords->UpdateProgress(_panelController->GetExtraWordCurrentProgress(), _panelController->GetExtraWordTotalProgress(),
                                   true);
        extraWords->SetVisible(_panelController->ShouldShowExtraWordView());
    }
    if (WeekendEventIndicatorView* weekend = _weekendEventIndicatorView.Get()) {
        weekend->UpdateProgress(_panelController->GetWeekendEventCurrentProgress(),
                                _panelController->GetWeekendEventTotalProgress(), true);
        weekend->SetVisible(_panelController->ShouldShowWeekendEventIndicator());
    }
    if (InGameBoosterView* hint = _hintBoosterView.Get()) hint->Show();
    if (InGameBoosterView* firework = _fireworkBoosterView.Get()) {
        if (isFireworkAvailable) {
            firework->Show();
        } else {
            firework->Hide();
        }
    }
    // Must follow the booster calls above, since the hint's place depends on which of the two is
    // visible by now.
    RefreshHintBoosterHorizontalLayout();
    _panelController->RefreshDailyPuzzleProgressView(false);
    // Switched on here and off again in OnHide, so the banner goes with the panel.
    AdvertisementManager::ToggleBanner(true);
}

// Leaves the panel ready for another showing without a new Initialize: the bars are active and at
// rest, the notice is hidden and both animation flags are cleared.
void InGamePanel::OnHide() {
    BasePanel::OnHide();
    HideNoThreeLetterNotificationInstant();
    if (DailyPuzzleProgressView* daily = _dailyPuzzleProgressView.Get()) daily->Reset();
    if (WeekendEventIndicatorView* weekend = _weekendEventIndicatorView.Get()) weekend->Hide();
    if (BonusLevelTimerView* timer = _bonusLevelTimerView.Get()) timer->Hide();
    // Also switches the bars on again, since a finished outro leaves them inactive.
    RestoreBarPositions();
    _hasPlayedLevelWinOutroAnimation = false;
    _isNoThreeLetterNotificationVisible = false;
    if (RewardedBoxView* box = _rewardedBoxView.Get()) box->Hide();
    SetDictionaryButtonVisible(false);
    AdvertisementManager::ToggleBanner(false);
}

// Slides the top bar down and the bottom bar up to their resting places, then shows the rewarded
// box. The side bar does not slide in. Where the slide is skipped, for a tutorial or a missing
// bar, the box is shown at once, as no completion will follow to do it.
void InGamePanel::StartShowAnimation() {
    BasePanel::StartShowAnimation();
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = {};
    RewardedBoxView* box = _rewardedBoxView.Get();
    if (_panelController != nullptr && _panelController->ShouldSkipShowAnimationForTutorial()) {
        if (box != nullptr) box->Show();
        return;
    }
    engine::ui::RectTransform* top = _topPanelRectTransform.Get();
    engine::ui::RectTransform* bottom = _bottomPanelRectTransform.Get();
    if (top == nullptr || bottom == nullptr) {
        if (box != nullptr) box->Show();
        return;
    }
    // The bars come in to their resting places, wherever an interrupted animation left them.
    const engine::Vector2 topRest = _topPanelInitialPosition;
    const engine::Vector2 bottomRest = _bottomPanelInitialPosition;
    // The start is counted from the resting place, not from the current one. The top bar rests at
    // y = -80, so it begins at -80 + TOP_PANEL_MOVE_AMOUNT and ends at -80 however often the
    // animation is restarted.
    top->SetAnchoredPosition({topRest.x, topRest.y + TOP_PANEL_MOVE_AMOUNT});
    bottom->SetAnchoredPosition({bottomRest.x, bottomRest.y - BOTTOM_PANEL_MOVE_AMOUNT});
    _showHideSequence = engine::Tweens::CreateSequence();
    _showHideSequence.Append(engine::Tweens::AnchorPosY(*top, topRest.y, SHOW_ANIMATION_DURATION).SetEase(_showAnimationCurve));
    // Join runs this slide alongside the one just appended, so both bars arrive together.
    _showHideSequence.Join(
        engine::Tweens::AnchorPosY(*bottom, bottomRest.y, SHOW_ANIMATION_DURATION).SetEase(_showAnimationCurve));
    // The callback holds a weak reference because the box may be gone by the time the slide ends.
    engine::WeakRef<RewardedBoxView> boxRef = box;
    _showHideSequence.OnComplete([boxRef] {
        if (RewardedBoxView* shown = boxRef.Get()) shown->Show();
    });
}

// A coroutine that ends when the bars have slid out. After a level win the slide has already been
// played, so it ends at once and clears the flag, which lets the next hide animate normally.
engine::Routine InGamePanel::StartHideAnimation() {
    if (_hasPlayedLevelWinOutroAnimation) {
        // The level-win outro already slid the bars away.
        _hasPlayedLevelWinOutroAnimation = false;
        co_return;
    }
    PlayOutroAnimation();
    // The awaitable is kept in a named local, so it lives in the coroutine's frame for the whole
    // wait.
    engine::WaitWhile outro = _showHideSequence.AwaitCompletion();
    co_await outro;
}

// Slides the top bar up, the bottom bar down and the side bar to the right, all at once, and then
// switches them off. A missing bar is left out and the others still move.
void InGamePanel::PlayOutroAnimation() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    engine::ui::RectTransform* top = _topPanelRectTransform.Get();
    engine::ui::RectTransform* bottom = _bottomPanelRectTransform.Get();
    engine::ui::RectTransform* side = _rewardedPanelRectTransform.Get();
    _showHideSequence = engine::Tweens::CreateSequence();
    if (top != nullptr) {
        _showHideSequence.Join(
            engine::Tweens::AnchorPosY(*top, top->AnchoredPosition().y + TOP_PANEL_MOVE_AMOUNT, HIDE_ANIMATION_DURATION)
                .SetEase(_hideAnimationCurve));
    }
    if (bottom != nullptr) {
        _showHideSequence.Join(
            engine::Tweens::AnchorPosY(*bottom, bottom->AnchoredPosition().y - BOTTOM_PANEL_MOVE_AMOUNT, HIDE_ANIMATION_DURATION)
                .SetEase(_hideAnimationCurve));
    }
    if (side != nullptr) {
        _showHideSequence.Join(
            engine::Tweens::AnchorPosX(*side, side->AnchoredPosition().x + REWARDED_PANEL_MOVE_AMOUNT, HIDE_ANIMATION_DURATION)
                .SetEase(_hideAnimationCurve));
    }
    // Captures the panel itself, so the sequence must not outlive it. The bars stay inactive until
    // RestoreBarPositions switches them on.
    _showHideSequence.OnComplete([this] {
        for (auto* bar : {_topPanelRectTransform.Get(), _bottomPanelRectTransform.Get(), _rewardedPanelRectTransform.Get()}) {
            if (bar != nullptr) bar->GetGameObject().SetActive(false);
        }
    });
}

void InGamePanel::PlayLevelWinOutroAnimation() {
    // Repeated calls do nothing, as another outro would add the move amounts again to bars that
    // have already left. The flag also tells StartHideAnimation to skip its own slide.
    if (_hasPlayedLevelWinOutroAnimation) return;
    _hasPlayedLevelWinOutroAnimation = true;
    PlayOutroAnimation();
}

// Undoes the slides, the outro's switching off and the lifting of the coin holder. It relies on
// the positions Initialize recorded and can be called again at any time after that with the same
// result.
void InGamePanel::RestoreBarPositions() {
    // The holder returns to its place before the top bar is set, so that it rests with the bar.
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->ForceRestoreToPanel();
    const std::pair<engine::ui::RectTransform*, engine::Vector2> bars[] = {
        {_topPanelRectTransform.Get(), _topPanelInitialPosition},
        {_bottomPanelRectTransform.Get(), _bottomPanelInitialPosition},
        {_rewardedPanelRectTransform.Get(), _rewardedPanelInitialPosition},
    };
    for (const auto& [bar, position] : bars) {
        if (bar == nullptr) continue;
        // Tweens on the bar are killed before the position is written; one still running would
        // overwrite it on its next step.
        engine::Tweens::KillTweensOf(*bar);
        bar->SetAnchoredPosition(position);
        bar->GetGameObject().SetActive(true);
    }
}

// ---- extra-word meter ----

void InGamePanel::UpdateExtraWordProgress(int current, int total) {
    // The view reference may be empty, in which case the call does nothing. The other forwarding
    // methods of the panel work the same way, and the getters return null.
    if (ExtraWordView* view = _extraWordView.Get()) view->UpdateProgress(current, total, false);
}
void InGamePanel::SetExtraWordViewVisible(bool isVisible) {
    if (ExtraWordView* view = _extraWordView.Get()) view->SetVisible(isVisible);
}
void InGamePanel::SetExtraWordViewTutorialClickMode(bool enabled) {
    if (ExtraWordView* view = _extraWordView.Get()) view->SetTutorialClickMode(enabled);
}
engine::ui::RectTransform* InGamePanel::GetExtraWordViewRectTransform() const {
    ExtraWordView* view = _extraWordView.Get();
    return view != nullptr ? view->GetRectTransform() : nullptr;
}
engine::Transform* InGamePanel::GetExtraWordViewTransform() const {
    ExtraWordView* view = _extraWordView.Get();
    return view != nullptr ? view->GetHitTargetTransform() : nullptr;
}
void InGamePanel::ShowDuplicateExtraWordTooltip(const std::u16string& word) {
    if (ExtraWordView* view = _extraWordView.Get()) view->ShowDuplicateExtraWordTooltip(word);
}
ExtraWordView* InGamePanel::GetExtraWordView() const { return _extraWordView.Get(); }

// ---- weekend indicator ----

void InGamePanel::UpdateWeekendEventProgress(int current, int total, bool isInstant) {
    if (WeekendEventIndicatorView* view = _weekendEventIndicatorView.Get()) view->UpdateProgress(current, total, isInstant);
}
void InGamePanel::SetWeekendEventIndicatorVisible(bool isVisible) {
    if (WeekendEventIndicatorView* view = _weekendEventIndicatorView.Get()) view->SetVisible(isVisible);
}
void InGamePanel::SetWeekendEventIndicatorIcon(const std::string& spriteName) {
    if (WeekendEventIndicatorView* view = _weekendEventIndicatorView.Get()) view->SetIconSprite(spriteName);
}
engine::Transform* InGamePanel::GetWeekendEventIndicatorTransform() const {
    WeekendEventIndicatorView* view = _weekendEventIndicatorView.Get();
    return view != nullptr ? view->GetHitTargetTransform() : nullptr;
}
WeekendEventIndicatorView* InGamePanel::GetWeekendEventIndicatorView() const { return _weekendEventIndicatorView.Get(); }
RewardedBoxView* InGamePanel::GetRewardedBoxView() const { return _rewardedBoxView.Get(); }

// ---- boosters ----

InGameBoosterView* InGamePanel::GetBoosterView(BoosterType boosterType) const {
    // There is no default label, so a compiler can warn when a new booster type is missing here.
    // Any other value falls through to null, which the callers test for.
    switch (boosterType) {
        case BoosterType::Hint: return _hintBoosterView.Get();
        case BoosterType::Firework: return _fireworkBoosterView.Get();
    }
    return nullptr;
}

void InGamePanel::RefreshBoosterView(BoosterType boosterType) {
    if (InGameBoosterView* view = GetBoosterView(boosterType)) view->RefreshUI();
    // The layout is worked out again after the view's refresh, in case its visibility changed.
    RefreshHintBoosterHorizontalLayout();
}

// Centres the hint when it is the one visible booster. With both visible, or with the hint itself
// hidden, it is told not to be centred; a missing firework view counts as hidden. Call it after
// any change to either booster's visibility.
void InGamePanel::RefreshHintBoosterHorizontalLayout() {
    InGameBoosterView* hint = _hintBoosterView.Get();
    InGameBoosterView* firework = _fireworkBoosterView.Get();
    if (hint == nullptr) return;
    hint->SetCenteredHorizontally(hint->IsVisible() && (firework == nullptr || !firework->IsVisible()));
}

void InGamePanel::SetBoosterViewTutorialClickMode(BoosterType boosterType, bool enabled) {
    if (InGameBoosterView* view = GetBoosterView(boosterType)) view->SetTutorialClickMode(enabled);
}

engine::ui::RectTransform* InGamePanel::GetBoosterViewRectTransform(BoosterType boosterType) const {
    InGameBoosterView* view = GetBoosterView(boosterType);
    return view != nullptr ? view->GetRectTransform() : nullptr;
}

// ---- coin holder ----

void InGamePanel::UpdateInGameCoinAmount(int amount) {
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->SetCoinAmount(amount);
}
void InGamePanel::ToggleCoinHolderNotification(bool isActive) {
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->ToggleNotificationIcon(isActive);
}
CoinHolderView* InGamePanel::GetInGameCoinHolder() const { return _coinHolderView.Get(); }
// Moves the coin holder to another layer as if the top bar had not slid away, so that it appears
// at its usual place even during or after the outro. Without a top bar it is detached from
// wherever it stands.
void InGamePanel::LiftCoinHolderAtRest(engine::Transform& layer) {
    CoinHolderView* coins = _coinHolderView.Get();
    if (coins == nullptr) return;
    engine::ui::RectTransform* top = _topPanelRectTransform.Get();
    if (top == nullptr) {
        coins->DetachForAnimation(layer);
        return;
    }
    // The bar stands at rest for the moment the holder leaves it, then goes back where it was.
    const engine::Vector2 slid = top->AnchoredPosition();
    // The three steps belong together: the holder has to leave while the bar is at rest, and
    // putting the slid position back keeps the bar from visibly jumping or disturbing an outro in
    // progress.
    top->SetAnchoredPosition(_topPanelInitialPosition);
    coins->DetachForAnimation(layer);
    top->SetAnchoredPosition(slid);
}
engine::Transform* InGamePanel::GetInGameCoinHolderImageTransform() const {
    CoinHolderView* coins = _coinHolderView.Get();
    return coins != nullptr ? coins->GetCoinImageTransform() : nullptr;
}

// ---- daily gem progress ----

void InGamePanel::RefreshDailyPuzzleProgressView(bool isVisible, int current, int total, bool shouldDelayProgressTextUpdate) {
    DailyPuzzleProgressView* view = _dailyPuzzleProgressView.Get();
    if (view == nullptr) return;
    view->SetVisible(isVisible);
    if (!isVisible) return;
    if (shouldDelayProgressTextUpdate) {
        view->SetPendingProgress(current, total);
    } else {
        view->SetProgress(current, total);
    }
}
engine::Transform* InGamePanel::GetDailyPuzzleProgressCurrencyTransform() const {
    DailyPuzzleProgressView* view = _dailyPuzzleProgressView.Get();
    return view != nullptr ? view->GetCurrencyImageTransform() : nullptr;
}
void InGamePanel::PlayDailyPuzzleCurrencyHitAnimation() {
    if (DailyPuzzleProgressView* view = _dailyPuzzleProgressView.Get()) view->PlayHitAnimation();
}
DailyPuzzleProgressView* InGamePanel::GetDailyPuzzleProgressView() const { return _dailyPuzzleProgressView.Get(); }

// ---- bonus timer ----

BonusLevelTimerView* InGamePanel::GetBonusLevelTimerView() const { return _bonusLevelTimerView.Get(); }
void InGamePanel::HideBonusLevelTimer() {
    if (BonusLevelTimerView* timer = _bonusLevelTimerView.Get()) timer->PlayHideAnimation();
}

// ---- notices ----

void InGamePanel::ShowNoThreeLetterNotification(float gridBackgroundTopWorldY, bool isLevelStart) {
    ShowGridTopNotification(gridBackgroundTopWorldY, NO_THREE_LETTER_KEY, isLevelStart);
}

// Shows a localized notice above the grid: it grows from nothing, holds, then rises and fades. The
// one notice object serves every text. A level start adds a delay and postpones the placing; other
// calls are placed and started at once.
void InGamePanel::ShowGridTopNotification(float gridBackgroundTopWorldY, const std::string& localizationKey, bool isLevelStart,
                                          float holdSeconds) {
    // A request made while a notice is up is dropped, not queued, whatever text it carries.
    if (_isNoThreeLetterNotificationVisible) return;
    engine::GameObject* notice = _noThreeLetterNotificationObject.Get();
    engine::ui::RectTransform* noticeRect = RectOf(notice);
    engine::ui::CanvasGroup* group = _noThreeLetterNotificationCanvasGroup.Get();
    if (notice == nullptr || noticeRect == nullptr || group == nullptr) return;
    if (_noThreeLetterNotificationSequence.IsActive()) _noThreeLetterNotificationSequence.Kill(false);
    if (VorelText* text = _noThreeLetterNotificationText.Get()) text->SetText(LocalizationSystem::Localize(localizationKey));
    // Set after the null checks, so an attempt that cannot show anything does not block later
    // ones.
    _isNoThreeLetterNotificationVisible = true;
    const NoThreeLetterNotificationAnimationData& timing = _noThreeLetterNotificationAnimationData;
    const float startDelay = isLevelStart ? timing.GameStartDelay : 0.0f;
    // A level start's notice is placed as it appears: by then the bars have slid in to where they
    // rest, and measuring the whole board is not left to the frame that builds it.
    if (!isLevelStart) PlaceGridTopNotification(gridBackgroundTopWorldY);
    // Zero scale keeps the active notice unseen through the start delay, until the scale tween
    // begins.
    noticeRect->SetLocalScale({0.0f, 0.0f, 1.0f});
    // When the notice was placed just above, this is its new position. At a level start it is the
    // previous one, and the callback below corrects it before the notice grows.
    noticeRect->SetLocalPosition(_noThreeLetterNotificationInitialPosition);
    group->SetAlpha(1.0f);
    notice->SetActive(true);

    _noThreeLetterNotificationSequence = engine::Tweens::CreateSequence();
    if (isLevelStart) {
        _noThreeLetterNotificationSequence.InsertCallback(startDelay, [this, gridBackgroundTopWorldY] {
            engine::GameObject* object = _noThreeLetterNotificationObject.Get();
            if (object == nullptr) return;
            // A tutorial that opened meanwhile dims the board: the notice would sit unreadable under it.
            if (_panelController != nullptr && _panelController->IsAnyPopupOpen()) {
                object->SetActive(false);
                return;
            }
            PlaceGridTopNotification(gridBackgroundTopWorldY);
            object->GetTransform().SetLocalPosition(_noThreeLetterNotificationInitialPosition);
        });
    }
    // Times in the sequence count from startDelay, and holdSeconds shifts the fade and the rise
    // but not the growth. With a delay of 0.5, a scale start of 0.1, a hold of 1 and a fade start
    // of 1.5, the notice grows at 0.6 and fades from 0.5 + 1 + 1.5 = 3.0 seconds.
    _noThreeLetterNotificationSequence.Insert(
        startDelay + timing.ScaleUpStartTime,
        engine::Tweens::Scale(*noticeRect, 1.0f, timing.ScaleUpDuration).SetEase(timing.ScaleUpCurve));
    _noThreeLetterNotificationSequence.Insert(
        startDelay + holdSeconds + timing.FadeOutStartTime,
        engine::Tweens::Fade(*group, 0.0f, timing.FadeOutDuration).SetEase(timing.FadeOutEase));
    // Up from wherever it was placed when the rise begins.
    _noThreeLetterNotificationSequence.Insert(startDelay + holdSeconds + timing.MoveUpStartTime,
                                              engine::Tweens::LocalMoveY(*noticeRect, timing.MoveUpAmount, timing.MoveUpDuration)
                                                  .SetRelative()
                                                  .SetEase(timing.MoveUpCurve));
    // Captures the panel, so the sequence must be killed before the panel goes away. Reset and
    // OnHide do this through HideNoThreeLetterNotificationInstant.
    _noThreeLetterNotificationSequence.OnComplete([this] {
        if (engine::GameObject* object = _noThreeLetterNotificationObject.Get()) object->SetActive(false);
        _isNoThreeLetterNotificationVisible = false;
    });
}

// Turns the grid's top edge from world to screen to panel coordinates and sets the notice above
// it, then lets PlayAreaBands move it clear of the board's other parts. If the controller, camera
// or a rectangle is missing, the notice stays where it was.
void InGamePanel::PlaceGridTopNotification(float gridBackgroundTopWorldY) {
    engine::ui::RectTransform* noticeRect = RectOf(_noThreeLetterNotificationObject.Get());
    engine::ui::Camera* camera = _panelController != nullptr ? _panelController->GetUiCamera() : nullptr;
    if (noticeRect == nullptr || camera == nullptr || _rectTransform == nullptr) return;
    const NoThreeLetterNotificationAnimationData& timing = _noThreeLetterNotificationAnimationData;
    // Only the height of this point is used further on, so the world x of 0 does not affect the
    // result.
    const engine::Vector2 screen =
        engine::ui::RectTransformUtility::WorldToScreenPoint(camera, {0.0f, gridBackgroundTopWorldY, 0.0f});
    engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(GetGameObject());
    // The grid is projected with the controller's camera, but the way back into the panel needs
    // the camera of the panel's own canvas, which may be a different one or null.
    const engine::ui::Camera* canvasCamera = canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr;
    engine::Vector2 local{};
    engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*_rectTransform, screen, canvasCamera, local);
    // Height times pivot is the distance from the notice's lower edge to its pivot, so the lower
    // edge lands the offset above the grid top. At height 110 and pivot 0.5 that adds 55.
    float y = local.y + noticeRect->Height() * noticeRect->Pivot().y + NO_THREE_LETTER_NOTIFICATION_Y_OFFSET;
    // Clear of the word preview (where the missed word still shows), the rows and the board.
    // The box it needs reaches up by the distance it rises as it fades.
    const float centreOffset = (0.5f - noticeRect->Pivot().y) * noticeRect->Height() + timing.MoveUpAmount * 0.5f;
    float centre = y + centreOffset;
    // The centre goes in as the wanted place and comes back as the fitted one. If no fit is found,
    // y keeps its value from the grid top.
    if (PlayAreaBands::Fit(*_rectTransform, camera, PlayAreaBands::Everything, centre, noticeRect->Height() + timing.MoveUpAmount,
                           NOTICE_BAND_MARGIN, centre)) {
        // Takes the offset off again to get from the middle of the box back to the pivot, which is
        // what the anchored position sets.
        y = centre - centreOffset;
    }
    noticeRect->SetAnchoredPosition({noticeRect->AnchoredPosition().x, y});
    // From here on the stored position is this placed one, no longer the template's. Showing and
    // hiding both return the notice to it, which also undoes the rise of an earlier showing.
    _noThreeLetterNotificationInitialPosition = noticeRect->LocalPosition();
}

// Stops the notice at any stage and leaves it inactive with full scale, full alpha and its stored
// position, so nothing of a half-played animation remains for the next showing. It does not touch
// the visible flag; Reset and OnHide clear that themselves.
void InGamePanel::HideNoThreeLetterNotificationInstant() {
    // Killed before the values are written back, as the tweens would otherwise go on changing
    // scale, alpha and position.
    if (_noThreeLetterNotificationSequence.IsActive()) _noThreeLetterNotificationSequence.Kill(false);
    engine::GameObject* notice = _noThreeLetterNotificationObject.Get();
    if (notice == nullptr) return;
    notice->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    notice->GetTransform().SetLocalPosition(_noThreeLetterNotificationInitialPosition);
    if (engine::ui::CanvasGroup* group = _noThreeLetterNotificationCanvasGroup.Get()) group->SetAlpha(1.0f);
    notice->SetActive(false);
}

const std::string& InGamePanel::GetNoticeText() const {
    // Static, so the returned reference stays valid after the call when there is no text object.
    // GetLevelText does the same.
    static const std::string empty;
    const VorelText* text = _noThreeLetterNotificationText.Get();
    return text != nullptr ? text->GetText() : empty;
}

// ---- others ----

void InGamePanel::SetDictionaryButtonVisible(bool isVisible) {
    if (VorelButton* button = _dictionaryButton.Get()) button->GetGameObject().SetActive(isVisible);
}

bool InGamePanel::IsDictionaryButtonVisible() const {
    const VorelButton* button = _dictionaryButton.Get();
    // Asks for the button's own active flag, so it can still be true while the top bar that holds
    // the button is switched off after an outro.
    return button != nullptr && button->GetGameObject().ActiveSelf();
}

const std::string& InGamePanel::GetLevelText() const {
    static const std::string empty;
    const VorelText* text = _levelText.Get();
    return text != nullptr ? text->GetText() : empty;
}

VorelButton* InGamePanel::GetSettingsButton() const { return _settingsButton.Get(); }
VorelButton* InGamePanel::GetDictionaryButton() const { return _dictionaryButton.Get(); }
