/*
 * Builds the daily result page in code and drives it while it is on screen. BuildTemplate creates
 * the object tree and stores weak references to it, Initialize wires the buttons to the
 * controller, and OnShown fills in texts, gems and coins before BuildShowSequence lays the whole
 * entrance on one timeline. AppendGemBarAnimation adds the bar's fills and reward to that timeline
 * and reports whether a reward is collected, which moves the last two parts later. The coin
 * counter is held back by _pendingRewardCoins until OnRewardCoinsLanded releases the amount. Reset
 * and OnHide both go through RestoreVisualState, so the page can be shown again from a known
 * state.
 */
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/Animations/LeaderboardRankUpEffect.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Data/DailyPuzzleCompletedPanelOpenData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanelController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
constexpr Color CARD_COLOR = Color::FromBytes(250, 244, 232);
constexpr Color TITLE_COLOR = Color::FromBytes(255, 246, 224);
constexpr Color TEXT_COLOR = Color::FromBytes(40, 52, 86);
// Tint of a gem that was not earned: grey and partly transparent. It has to differ from white,
// because IsGemFound tells the two kinds apart by colour alone.
constexpr Color LOST_COLOR = Color::FromBytes(120, 120, 132, 170);
constexpr Color SEPARATOR_COLOR = Color::FromBytes(190, 180, 164);
constexpr Color SHARE_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color STREAK_ICON_COLOR = Color::FromBytes(240, 120, 40);
constexpr float ICON_SIZE = 64.0f;
constexpr float GLYPH_ICON_SIZE = 96.0f;
constexpr float WIDTH = 1000.0f;
// These three tables are read by the same index, which is also the value of the Part enum. Adding
// or moving a part means changing all of them together with the enum and the arrays of six in the
// header.
constexpr const char* PART_NAMES[6] = {"DescriptionPanel", "StatsPanel", "ResultPanel",
                                       "ProgressPanel",    "SharePanel", "ButtonPanel"};
// Centres of the parts, measured from the middle of Content. With the heights below, the
// description covers 665 to 795 and the statistics 50 to 610, which leaves a gap of 55 between the
// two.
constexpr float PART_Y[6] = {730.0f, 330.0f, -90.0f, -330.0f, -560.0f, -760.0f};
constexpr float PART_HEIGHT[6] = {130.0f, 560.0f, 150.0f, 180.0f, 150.0f, 170.0f};
// The text queries return a reference, so they need a string that outlives the call when a label
// is gone.
const std::string EMPTY;

// AddEntrance takes its sound as an int and casts it back to SoundType when the sound is played;
// Undefined stands for a silent entrance.
int SoundOf(SoundType type) { return static_cast<int>(type); }
}  // namespace

// Hands over the builder function, not a finished object, under the panels folder and the view
// name.
void DailyPuzzleCompletedPanel::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::PANELS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Creates the tree from the root down and stores each reference as soon as its object exists,
// since later steps fetch their parent from _panels. Texts that depend on the language or the
// day's result are left empty here and set in OnShown.
engine::GameObject& DailyPuzzleCompletedPanel::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& panel = root.AddComponent<DailyPuzzleCompletedPanel>();

    engine::ui::RectTransform& top = UIBuilder::CreateRect("TopBar", root, {0.5f, 1.0f}, {0.0f, -120.0f}, {1100.0f, 140.0f});
    panel._backToMenuButton.Reset(&WidgetBuilder::CreateButton("BackToMenuButton", top.GetGameObject(), {0.0f, 0.5f},
                                                               {70.0f, 0.0f}, {120.0f, 120.0f}, UIBuilder::SECONDARY_BUTTON_COLOR,
                                                               "\u2302", 72.0f));
    CoinHolderView& coins = CoinHolderView::Create(top.GetGameObject());
    if (auto* coinRect = coins.GetRectTransform()) {
        coinRect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
        coinRect->SetAnchoredPosition({-185.0f, 0.0f});
    }
    panel._coinHolderView.Reset(&coins);

    engine::ui::RectTransform& content = UIBuilder::CreateRect("Content", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {1170.0f, 1800.0f});
    engine::ui::RectTransform& header =
        UIBuilder::CreateRect("HeaderText", content.GetGameObject(), {0.5f, 0.5f}, {0.0f, 860.0f}, {WIDTH, 130.0f});
    panel._headerText.Reset(&WidgetBuilder::AddLabel(header.GetGameObject(), 96.0f, TITLE_COLOR));

    for (size_t i = 0; i < 6; ++i) {
        engine::ui::RectTransform& part = UIBuilder::CreateRect(PART_NAMES[i], content.GetGameObject(), {0.5f, 0.5f},
                                                                {0.0f, PART_Y[i]}, {WIDTH, PART_HEIGHT[i]});
        // Only the first four parts stand on a card; the last two hold nothing but their button.
        if (i < 4) UIBuilder::AddImage(part.GetGameObject(), UIBuilder::PANEL_SPRITE, CARD_COLOR);
        panel._panels[i].Reset(&part);
        // The group lets AddEntrance fade a part together with everything inside it through one
        // alpha value.
        panel._fadeGroups[i].Reset(&part.GetGameObject().AddComponent<engine::ui::CanvasGroup>());
    }
    engine::GameObject& description = panel._panels[0].Get()->GetGameObject();
    panel._descriptionText.Reset(&WidgetBuilder::AddLabel(
        UIBuilder::CreateRect("DescriptionText", description, {0.5f, 0.5f}, {0.0f, 0.0f}, {WIDTH - 80.0f, 100.0f})
            .GetGameObject(),
        52.0f, TEXT_COLOR));
    // The date line ends in the day's sun (as in the share text), not the shared set's postcard.
    if (engine::ui::Text* main = panel._descriptionText.Get()->GetMainText()) {
        UIBuilder::EnsureSprites();
        std::vector<std::string> icons = engine::ui::SpriteRegistry::TextSpriteAsset();
        // OnShown ends the date line with <sprite=3>, so slot 3 is the one replaced. The list is a
        // copy used by this label alone, and the share button's <sprite=2> does not depend on it.
        // The size check skips the swap when the list has no slot 3.
        if (icons.size() > 3) icons[3] = UIBuilder::TEXT_ICON_SUN_SPRITE;
        main->SetSpriteAsset(std::move(icons));
    }

    engine::GameObject& stats = panel._panels[1].Get()->GetGameObject();
    panel._statisticsText.Reset(&WidgetBuilder::AddLabel(
        UIBuilder::CreateRect("StatisticsText", stats, {0.5f, 1.0f}, {0.0f, -70.0f}, {WIDTH - 80.0f, 90.0f}).GetGameObject(),
        64.0f, TEXT_COLOR));
    // Each statistic its own icon: the day's sun for the days played, the gem, a rising arrow for
    // the running streak and a star for the best one. The two glyphs fill less of their square.
    EffectBuilder::EnsureSprites();
    using Icon = DailyPuzzleStatisticView::Icon;
    const std::pair<const char*, Icon> statistics[4] = {
        {"GamesPlayedView", Icon{UIBuilder::TEXT_ICON_SUN_SPRITE, Color::White(), GLYPH_ICON_SIZE, 0.0f}},
        {"DiamondCountView", Icon{UIBuilder::GEM_SPRITE, Color::White(), ICON_SIZE, 0.0f}},
        {"CurrentStreakView", Icon{LeaderboardRankUpEffect::ARROW_SPRITE, STREAK_ICON_COLOR, ICON_SIZE, 90.0f}},
        {"MaxStreakView", Icon{UIBuilder::STAR_SPRITE, Color::White(), GLYPH_ICON_SIZE, 0.0f}},
    };
    // Fills a grid of two columns and two rows: 0 and 1 go on the upper row at -240, 2 and 3 on
    // the lower one at -450, with even indexes on the left. The order must match the rows table in
    // OnShown, which writes its values by the same index.
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0) ? -232.0f : 232.0f;
        const float y = i < 2 ? -240.0f : -450.0f;
        const auto& [name, icon] = statistics[i];
        panel._statisticViews[static_cast<size_t>(i)].Reset(&DailyPuzzleStatisticView::Create(name, stats, x, y, icon));
    }

    engine::GameObject& result = panel._panels[2].Get()->GetGameObject();
    engine::ui::RectTransform& row =
        UIBuilder::CreateRect("ResultObjectsParent", result, {0.5f, 0.5f}, {0.0f, 0.0f}, {RESULT_BASE_WIDTH, 100.0f});
    panel._resultObjectsParent.Reset(&row);
    // All ten gems and the nine separators between them are built once, and SetUpGemRow only
    // switches them on or off. Positions count from the row's left edge, so they stay valid when
    // the row's width changes. For three gems the row is 335 wide, the gems sit at 82.5, 167.5 and
    // 252.5, and the separators halfway between them at 125 and 210.
    for (int i = 0; i < MAX_GEM_COUNT; ++i) {
        // Gem i at 80/2 + 85 i from the row's left edge, centred in the 80 + 85 n row.
        engine::ui::RectTransform& gem =
            UIBuilder::CreateRect("Gem" + std::to_string(i), row.GetGameObject(), {0.0f, 0.5f},
                                  {RESULT_BASE_WIDTH / 2.0f + RESULT_BASE_EACH_OFFSET * (i + 0.5f), 0.0f}, {76.0f, 76.0f});
        panel._resultImages[static_cast<size_t>(i)].Reset(
            &UIBuilder::AddImage(gem.GetGameObject(), UIBuilder::GEM_SPRITE, Color::White()));
        // The last gem has no neighbour on its right, so there is one separator fewer than gems.
        if (i + 1 < MAX_GEM_COUNT) {
            engine::ui::RectTransform& separator =
                UIBuilder::CreateRect("Separator" + std::to_string(i), row.GetGameObject(), {0.0f, 0.5f},
                                      {RESULT_BASE_WIDTH / 2.0f + RESULT_BASE_EACH_OFFSET * (i + 1.0f), 0.0f}, {6.0f, 50.0f});
            UIBuilder::AddImage(separator.GetGameObject(), UIBuilder::PILL_SPRITE, SEPARATOR_COLOR);
            panel._resultSeparatorTransforms[static_cast<size_t>(i)].Reset(&separator.GetGameObject());
        }
    }
    panel._resultText.Reset(&WidgetBuilder::AddLabel(
        UIBuilder::CreateRect("ResultText", result, {0.5f, 0.0f}, {0.0f, 10.0f}, {WIDTH - 80.0f, 40.0f}).GetGameObject(), 36.0f,
        TEXT_COLOR));

    engine::GameObject& progress = panel._panels[3].Get()->GetGameObject();
    ProgressBar& progressBar = ProgressBar::Create(progress, {WIDTH - 300.0f, 80.0f}, UIBuilder::COIN_SPRITE);
    // The reward and its amount hang past the bar's right end: the bar stands left so they stay on the card.
    if (auto* barRect = engine::ui::RectTransform::Of(progressBar.GetGameObject())) barRect->SetAnchoredPositionX(-50.0f);
    panel._progressBar.Reset(&progressBar);

    engine::GameObject& share = panel._panels[4].Get()->GetGameObject();
    VorelButton& shareButton =
        WidgetBuilder::CreateButton("ShareButton", share, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 140.0f}, SHARE_COLOR, " ", 64.0f);
    panel._shareButton.Reset(&shareButton);

    engine::GameObject& buttons = panel._panels[5].Get()->GetGameObject();
    panel._continueButton.Reset(&VorelPressEffectButton::Create("ContinueButton", buttons, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                                {640.0f, 160.0f}, UIBuilder::PRIMARY_BUTTON_COLOR, "", 64.0f));

    panel._rewardImageScaleDownCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Rises past full size to 1.12 at 70% of the time, then settles at 1, which makes the
    // returning reward icon pop. The outer keys must stay at 0 and 1 for the tween to start and
    // end on its own values.
    panel._rewardImageScaleUpCurve =
        engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.0f}, {0.7f, 1.12f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    panel._progressResetCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return root;
}

// Without a controller of the expected type the page stays unwired: no button gets a listener and
// the coin view is not initialised. The base class is initialised first in either case.
void DailyPuzzleCompletedPanel::Initialize(BasePanelController& panelController) {
    BasePanel::Initialize(panelController);
    _panelController = dynamic_cast<DailyPuzzleCompletedPanelController*>(&panelController);
    DailyPuzzleCompletedPanelController* controller = _panelController;
    if (controller == nullptr) return;
    // Puts each button on the shared main menu input lock before adding its action. A button that
    // no longer exists is skipped.
    auto bind = [](VorelButton* button, std::function<void()> action) {
        if (button == nullptr) return;
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickInstantOpen);
        button->AddListener(std::move(action));
    };
    // The home button and the continue button lead to the same call. The listeners keep a plain
    // controller pointer, so the controller has to outlive their use.
    bind(_backToMenuButton.Get(), [controller] { controller->ReturnToMainMenu(); });
    bind(_continueButton.Get(), [controller] { controller->ReturnToMainMenu(); });
    bind(_shareButton.Get(), [controller] { controller->Share(); });
    if (CoinHolderView* coins = _coinHolderView.Get()) {
        const DataScope* data = controller->GetDataScope();
        // The coin view gets an empty action and its plus button is switched off, so it serves
        // purely as a counter here. Level 1 is passed when there is no data scope.
        coins->Initialize(
            &InputLock::MainMenuInputLock(), [] {}, data != nullptr ? data->GetCurrentLevel() : 1);
        coins->TogglePlusButton(false);
    }
}

// The visuals are restored while the controller pointer is still set; the pointer is cleared last.
// Afterwards OnShown returns early until Initialize has run again.
void DailyPuzzleCompletedPanel::Reset() {
    BasePanel::Reset();
    RestoreVisualState();
    for (VorelButton* button : {_backToMenuButton.Get(), _shareButton.Get(), static_cast<VorelButton*>(_continueButton.Get())}) {
        if (button != nullptr) button->ResetButton();
    }
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->Reset();
    _panelController = nullptr;
}

void DailyPuzzleCompletedPanel::OnHide() {
    RestoreVisualState();
    BasePanel::OnHide();
}

// Undoes whatever the show sequence may have left half done. The sequence is killed first,
// otherwise a running tween could write over the values restored below.
void DailyPuzzleCompletedPanel::RestoreVisualState() {
    _showSequence.Kill(true);
    _showSequence = {};
    ProgressBar* bar = _progressBar.Get();
    if (bar != nullptr) {
        // A reward collection cut short can leave the icon shrunk to zero, and the next show would
        // then start without it.
        if (engine::Transform* visuals = bar->RewardVisualsParent()) visuals->SetLocalScale({1.0f, 1.0f, 1.0f});
        bar->Reset();
    }
    for (size_t i = 0; i < _panels.size(); ++i) {
        if (engine::ui::RectTransform* part = _panels[i].Get()) part->SetLocalScale({1.0f, 1.0f, 1.0f});
        // Full alpha is the resting state; BuildShowSequence sets it to 0 again before the next
        // entrance.
        if (engine::ui::CanvasGroup* group = _fadeGroups[i].Get()) group->SetAlpha(1.0f);
    }
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->TogglePlusButton(false);
    for (auto& view : _statisticViews) {
        if (DailyPuzzleStatisticView* row = view.Get()) row->Reset();
    }
    if (VorelText* text = _resultText.Get()) text->SetText("");
    // A count of 0 hides all gems and separators and brings the row back to its base width of 80.
    // The empty flags leave the gem colours as they are.
    SetUpGemRow(0, {});
    _pendingRewardCoins = 0;
}

// Sets the row's width to 80 + 85 n, so three gems give 335 and ten give 930, which still fits the
// part's 1000. Keep maxGemCount between 0 and MAX_GEM_COUNT, as no more gems than that exist.
// Flags are read in gem order, and a gem beyond their end keeps its present colour.
void DailyPuzzleCompletedPanel::SetUpGemRow(int maxGemCount, const std::vector<bool>& flags) {
    if (engine::ui::RectTransform* row = _resultObjectsParent.Get()) {
        row->SetSizeDelta({static_cast<float>(maxGemCount) * RESULT_BASE_EACH_OFFSET + RESULT_BASE_WIDTH, row->SizeDelta().y});
    }
    for (int i = 0; i < MAX_GEM_COUNT; ++i) {
        engine::ui::Image* gem = _resultImages[static_cast<size_t>(i)].Get();
        if (gem == nullptr) continue;
        if (i < static_cast<int>(flags.size())) gem->SetColor(flags[static_cast<size_t>(i)] ? Color::White() : LOST_COLOR);
        gem->GetGameObject().SetActive(i < maxGemCount);
    }
    // Shows n - 1 separators, so a row of one gem or none has no separator at all.
    for (int i = 0; i < MAX_GEM_COUNT - 1; ++i) {
        if (engine::GameObject* separator = _resultSeparatorTransforms[static_cast<size_t>(i)].Get())
            separator->SetActive(i < maxGemCount - 1);
    }
}

// Fills the page before the animation is built, as the sequence only moves and fades what is
// already there. With data of another type, or before Initialize, only the base class's part runs.
void DailyPuzzleCompletedPanel::OnShown(const PanelOpenData& panelOpenData) {
    BasePanel::OnShown(panelOpenData);
    const auto* data = dynamic_cast<const DailyPuzzleCompletedPanelOpenData*>(&panelOpenData);
    if (data == nullptr || _panelController == nullptr) return;
    DailyPuzzleCompletedPanelController& controller = *_panelController;
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_daily_puzzle"));
    if (VorelText* header = _statisticsText.Get()) header->SetText(LocalizationSystem::Localize("id_daily_statistics"));
    if (VorelPressEffectButton* button = _continueButton.Get())
        button->SetButtonText(LocalizationSystem::Localize("id_continue"));
    if (VorelButton* button = _shareButton.Get()) button->SetButtonText(LocalizationSystem::Localize("id_share") + " <sprite=2>");

    std::string date;
    // The pattern comes from the translations and is known only at run time, so a bad placeholder
    // shows up as an exception. The page then falls back to plain day, month and year instead of
    // failing to open.
    try {
        date =
            fmt::format(fmt::runtime(LocalizationSystem::Localize("id_daily_panel_description")), controller.TodayDayOfMonth(),
                        LocalizationSystem::Localize(DailyPuzzleCompletedPanelController::MonthNameKey(controller.TodayMonth())),
                        controller.TodayYear());
    } catch (const fmt::format_error&) {
        date =
            fmt::format("{0} {1} {2}", controller.TodayDayOfMonth(),
                        LocalizationSystem::Localize(DailyPuzzleCompletedPanelController::MonthNameKey(controller.TodayMonth())),
                        controller.TodayYear());
    }
    if (VorelText* text = _descriptionText.Get())
        text->SetText(fmt::format("<sprite=4> {0}/{1} - {2} <sprite=3>", data->EarnedGemCount, data->MaxGemCount, date));

    const std::pair<const char*, int> rows[4] = {{"id_daily_games_played", data->GamesPlayed},
                                                 {"id_diamond_count", data->DiamondCount},
                                                 {"id_daily_current_streak", data->CurrentStreak},
                                                 {"id_daily_max_streak", data->MaxStreak}};
    for (size_t i = 0; i < 4; ++i) {
        if (DailyPuzzleStatisticView* row = _statisticViews[i].Get())
            row->Show(LocalizationSystem::Localize(rows[i].first), std::to_string(rows[i].second));
    }
    SetUpGemRow(data->MaxGemCount, data->GemEarnedFlagsInOrder);

    if (CoinHolderView* coins = _coinHolderView.Get()) coins->TogglePlusButton(false);
    _pendingRewardCoins = 0;
    // Adds up the rewards that are still to fly in. This has to be done before ShowCoinAmount, or
    // the counter would show the full amount before any coin has landed.
    for (const DailyPuzzleProgressFillStep& step : data->ProgressFillSteps) {
        if (step.CollectsReward) _pendingRewardCoins += step.Reward;
    }
    ShowCoinAmount();
    BuildShowSequence(*data);
}

// Shows the controller's amount less the coins still on their way. With 500 coins and a pending
// reward of 50 the counter reads 450, and it reaches 500 once the 50 have landed.
void DailyPuzzleCompletedPanel::ShowCoinAmount() {
    if (CoinHolderView* coins = _coinHolderView.Get())
        coins->SetCoinAmount((_panelController != nullptr ? _panelController->GetCoinAmount() : 0) - _pendingRewardCoins);
}

// Lowers the pending sum by one reward and redraws the counter, so several rewards in one show are
// released one by one. The sum stops at 0, so a landing that was not counted cannot push the
// counter above the controller's amount.
void DailyPuzzleCompletedPanel::OnRewardCoinsLanded(int rewardAmount) {
    _pendingRewardCoins = std::max(0, _pendingRewardCoins - rewardAmount);
    ShowCoinAmount();
}

void DailyPuzzleCompletedPanel::AddEntrance(Part part, float time, int sound, float soundDelay) {
    const size_t index = static_cast<size_t>(part);
    // Stored before the null check, so PartEntranceTime reports the planned time even if the
    // part's objects are gone.
    _entranceTimes[index] = time;
    engine::ui::RectTransform* rect = _panels[index].Get();
    engine::ui::CanvasGroup* group = _fadeGroups[index].Get();
    if (rect == nullptr || group == nullptr) return;
    engine::WeakRef<engine::ui::RectTransform> rectRef(rect);
    engine::WeakRef<engine::ui::CanvasGroup> groupRef(group);
    // Sets the starting scale and alpha at the moment of entrance. It goes in ahead of the tweens
    // of the same time because they name only their targets and rely on these starting values. The
    // weak references cover a part destroyed in the meantime.
    _showSequence.InsertCallback(time, [rectRef, groupRef] {
        if (engine::ui::RectTransform* r = rectRef.Get()) {
            r->SetLocalScale({COMPLETED_PANEL_START_SCALE, COMPLETED_PANEL_START_SCALE, 1.0f});
        }
        if (engine::ui::CanvasGroup* g = groupRef.Get()) g->SetAlpha(0.0f);
    });
    _showSequence.Insert(
        time, engine::Tweens::Scale(*rect, engine::Vector3{COMPLETED_PANEL_SCALE_UP_VALUE, COMPLETED_PANEL_SCALE_UP_VALUE, 1.0f},
                                    COMPLETED_PANEL_SCALE_UP_DURATION)
                  .SetEase(engine::Ease::OutSine));
    _showSequence.Insert(time + COMPLETED_PANEL_SCALE_UP_DURATION,
                         engine::Tweens::Scale(*rect, engine::Vector3{1.0f, 1.0f, 1.0f}, COMPLETED_PANEL_SCALE_DOWN_DURATION)
                             .SetEase(engine::Ease::OutBack));
    _showSequence.Insert(time,
                         engine::Tweens::Fade(*group, 1.0f, COMPLETED_PANEL_FADE_IN_DURATION).SetEase(engine::Ease::OutSine));
    if (sound != SoundOf(SoundType::Undefined)) {
        DailyPuzzleCompletedPanelController* controller = _panelController;
        _showSequence.InsertCallback(time + soundDelay, [controller, sound] {
            SoundManager* manager = controller != nullptr ? controller->GetSoundManager() : nullptr;
            if (manager != nullptr) manager->PlaySound(static_cast<SoundType>(sound));
        });
    }
}

// Adds the bar's steps one after another from second 1.0 and returns the time at which the last
// one ends. A plain step takes 0.6 s; one that collects its reward takes another 1.45 s. A single
// collecting step thus fills from 1.0 to 1.6 and ends at 3.05, where a following step would begin.
float DailyPuzzleCompletedPanel::AppendGemBarAnimation(const DailyPuzzleCompletedPanelOpenData& data, bool& collected) {
    collected = false;
    ProgressBar* bar = _progressBar.Get();
    float s = COMPLETED_PANEL_PROGRESS_FILL_START_TIME;
    if (bar == nullptr) return s;
    // With nothing to fill the bar just stands at the previous progress. Total and reward come
    // from the data scope, or are 0 without one.
    if (data.ProgressFillSteps.empty()) {
        const DataScope* store = _panelController != nullptr ? _panelController->GetDataScope() : nullptr;
        bar->Initialize(data.PreviousProgress, store != nullptr ? store->GetDailyPuzzleProgressTotal() : 0,
                        store != nullptr ? store->GetDailyPuzzleProgressReward() : 0);
        return s;
    }
    const DailyPuzzleProgressFillStep& first = data.ProgressFillSteps.front();
    // Puts the bar in its starting state at once, so it already looks right when its card appears
    // at 0.6, before the first fill callback at 1.0.
    bar->Initialize(first.FromProgress, first.TotalProgress, first.Reward);
    engine::WeakRef<ProgressBar> barRef(bar);
    DailyPuzzleCompletedPanelController* controller = _panelController;
    for (const DailyPuzzleProgressFillStep& step : data.ProgressFillSteps) {
        // The step is captured by value because the callback runs long after this function has
        // returned. Initialising again moves the bar to this step's own start, total and reward,
        // which may differ from those of the step before.
        _showSequence.InsertCallback(s, [barRef, step, controller] {
            ProgressBar* b = barRef.Get();
            if (b == nullptr) return;
            b->Initialize(step.FromProgress, step.TotalProgress, step.Reward);
            b->AnimateProgress(step.ToProgress, COMPLETED_PANEL_PROGRESS_FILL_DURATION, engine::Ease::OutCubic, nullptr);
            SoundManager* manager = controller != nullptr ? controller->GetSoundManager() : nullptr;
            if (manager != nullptr) manager->PlaySound(SoundType::BarFill);
        });
        s += COMPLETED_PANEL_PROGRESS_FILL_DURATION;
        if (!step.CollectsReward) continue;
        collected = true;
        // The moment the bar is full; the reward's times below count from here. With r at 1.6 the
        // icon shrinks from 1.65, the coins fly at 1.77, the bar empties from 2.6 and the icon
        // grows back from 2.8 to 3.05.
        const float r = s;
        engine::Transform* visuals = bar->RewardVisualsParent();
        if (visuals != nullptr) {
            _showSequence.Insert(r + COMPLETED_PANEL_REWARD_IMAGE_SCALE_DOWN_START_TIME,
                                 engine::Tweens::Scale(*visuals, COMPLETED_PANEL_REWARD_IMAGE_SCALE_DOWN_VALUE,
                                                       COMPLETED_PANEL_REWARD_IMAGE_SCALE_DOWN_DURATION)
                                     .SetEase(_rewardImageScaleDownCurve));
        }
        const int reward = step.Reward;
        _showSequence.InsertCallback(r + COMPLETED_PANEL_COIN_COLLECT_START_TIME, [controller, reward] {
            if (controller != nullptr) controller->PlayCoinCollectAnimation(reward);
        });
        const engine::AnimationCurve resetCurve = _progressResetCurve;
        const int total = step.TotalProgress;
        _showSequence.InsertCallback(r + COMPLETED_PANEL_PROGRESS_RESET_START_TIME, [barRef, total, reward, resetCurve] {
            if (ProgressBar* b = barRef.Get())
                b->AnimateProgressReset(total, reward, COMPLETED_PANEL_PROGRESS_RESET_DURATION, resetCurve);
        });
        if (visuals != nullptr) {
            engine::Transform* v = visuals;
            // The grow tween gives only its target, so its starting scale of zero is set at the
            // same moment, just ahead of it.
            _showSequence.InsertCallback(r + COMPLETED_PANEL_REWARD_IMAGE_SCALE_UP_START_TIME, [v] {
                v->SetLocalScale({0.0f, 0.0f, 1.0f});
            });
            _showSequence.Insert(r + COMPLETED_PANEL_REWARD_IMAGE_SCALE_UP_START_TIME,
                                 engine::Tweens::Scale(*visuals, 1.0f, COMPLETED_PANEL_REWARD_IMAGE_SCALE_UP_DURATION)
                                     .SetEase(_rewardImageScaleUpCurve));
        }
        s += COMPLETED_PANEL_REWARD_RESET_LENGTH;
    }
    return s;
}

// Replaces any earlier sequence and lays out the six entrances. The parts start invisible, because
// one entering at 0.6 would otherwise be seen at full alpha until its own callback hides it.
void DailyPuzzleCompletedPanel::BuildShowSequence(const DailyPuzzleCompletedPanelOpenData& data) {
    _showSequence.Kill(true);
    for (auto& group : _fadeGroups) {
        if (engine::ui::CanvasGroup* g = group.Get()) g->SetAlpha(0.0f);
    }
    _showSequence = engine::Tweens::CreateSequence();
    // Ties the sequence's life to the panel's object.
    _showSequence.SetLink(GetGameObject());
    const bool afterWin = data.IsOpenedAfterLevelWin;
    const int none = SoundOf(SoundType::Undefined);
    AddEntrance(Part::Description, 0.0f, none, 0.0f);
    AddEntrance(Part::Statistics, 0.2f, SoundOf(SoundType::UIPopupInNoClick), 0.1f);
    AddEntrance(Part::Result, 0.4f, none, 0.0f);
    AddEntrance(Part::Progress, 0.6f, afterWin ? SoundOf(SoundType::BarAppear) : none, 0.0f);
    bool collected = false;
    // Must run before the last two entrances are added, since collected decides their delay.
    AppendGemBarAnimation(data, collected);
    // With a collected reward the buttons enter at 2.95 and the share part at 3.1 instead of 0.85
    // and 1.0, around the time a single collection ends at 3.05. The shift is the same however
    // many rewards there are.
    const float x = collected ? COMPLETED_PANEL_REWARD_COLLECT_BUTTONS_DELAY_OFFSET : 0.0f;
    AddEntrance(Part::Share, 1.0f + x, afterWin ? SoundOf(SoundType::WellDoneSequenceButton) : none, 0.0f);
    AddEntrance(Part::Buttons, 0.85f + x, none, 0.0f);
}

// ---- queries -----------------------------------------------------------------------------------

engine::Transform* DailyPuzzleCompletedPanel::GetRewardIconTransform() const {
    const ProgressBar* bar = _progressBar.Get();
    return bar != nullptr ? bar->GetRewardImageTransform() : nullptr;
}

const std::string& DailyPuzzleCompletedPanel::HeaderText() const {
    const VorelText* text = _headerText.Get();
    return text != nullptr ? text->GetText() : EMPTY;
}

const std::string& DailyPuzzleCompletedPanel::DescriptionText() const {
    const VorelText* text = _descriptionText.Get();
    return text != nullptr ? text->GetText() : EMPTY;
}

const std::string& DailyPuzzleCompletedPanel::ShareButtonText() const {
    const VorelButton* button = _shareButton.Get();
    const VorelText* text = button != nullptr ? button->GetButtonText() : nullptr;
    return text != nullptr ? text->GetText() : EMPTY;
}

// An index outside 0 to 3 gives nullptr, as does a view that no longer exists.
DailyPuzzleStatisticView* DailyPuzzleCompletedPanel::GetStatisticView(int index) const {
    return index >= 0 && index < 4 ? _statisticViews[static_cast<size_t>(index)].Get() : nullptr;
}

float DailyPuzzleCompletedPanel::ResultRowWidth() const {
    const engine::ui::RectTransform* row = _resultObjectsParent.Get();
    return row != nullptr ? row->SizeDelta().x : 0.0f;
}

// Counts gems by their own active flag, so the result does not depend on whether the panel around
// them is active.
int DailyPuzzleCompletedPanel::ShownGemCount() const {
    int count = 0;
    for (const auto& gem : _resultImages) count += gem.Get() != nullptr && gem.Get()->GetGameObject().ActiveSelf() ? 1 : 0;
    return count;
}

int DailyPuzzleCompletedPanel::ShownSeparatorCount() const {
    int count = 0;
    for (const auto& separator : _resultSeparatorTransforms)
        count += separator.Get() != nullptr && separator.Get()->ActiveSelf() ? 1 : 0;
    return count;
}

// Looks at the colour only, not at whether the gem is shown, so keep the index below ShownGemCount
// for a meaningful answer. An index outside 0 to 9 throws std::out_of_range.
bool DailyPuzzleCompletedPanel::IsGemFound(int index) const {
    const engine::ui::Image* gem = _resultImages.at(static_cast<size_t>(index)).Get();
    return gem != nullptr && gem->GetColor() == Color::White();
}

float DailyPuzzleCompletedPanel::PartAlpha(Part part) const {
    const engine::ui::CanvasGroup* group = _fadeGroups[static_cast<size_t>(part)].Get();
    return group != nullptr ? group->Alpha() : 0.0f;
}

// Hands out the home button, which Initialize wires to ReturnToMainMenu.
engine::ui::Button* DailyPuzzleCompletedPanel::GetBackKeyButton() const { return _backToMenuButton.Get(); }
