/*
 * Builds and refreshes the daily puzzle tile, a press button with a calendar leaf, a state mark
 * and a streak pill on it. Initialize stores the controller and binds the button; Show then
 * activates the tile, sets its caption and pulls the date, streak and completion from the
 * controller through RefreshCalendar. Nothing here watches for changes, so the calendar has to be
 * refreshed again when the day or the completion changes. The click sound depends on completion as
 * well, so both BindButton and RefreshCalendar set it through ClickSound.
 */
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"

#include <array>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color LEAF_COLOR = Color::FromBytes(250, 244, 232);
constexpr Color LEAF_TEXT_COLOR = Color::FromBytes(40, 52, 86);
constexpr Color DONE_COLOR = Color::FromBytes(86, 186, 92);
constexpr Color PENDING_COLOR = Color::FromBytes(230, 60, 60);
// A calendar's red, dark enough to read on the leaf.
constexpr Color MONTH_COLOR = Color::FromBytes(196, 40, 40);
const std::string EMPTY;
}  // namespace

DailyPuzzleMenuView& DailyPuzzleMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    VorelPressEffectButton& button =
        MenuViewBuilder::CreatePressButton("DailyPuzzleMenuView", parent, position, SIZE, MenuViewBuilder::INFO_COLOR, 60.0f);
    engine::GameObject& root = button.GetGameObject();
    auto& view = root.AddComponent<DailyPuzzleMenuView>();
    view._button = &button;
    // The caption sits at the bottom, under the calendar leaf.
    if (VorelText* caption = button.GetButtonText()) {
        // GetTransform returns the base type, and only a RectTransform has an anchored position
        // and size; with another transform the caption stays where the builder put it.
        if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&caption->GetGameObject().GetTransform())) {
            rect->SetAnchoredPosition({0.0f, -170.0f});
            rect->SetSizeDelta({380.0f, 90.0f});
        }
    }
    engine::ui::RectTransform& leaf = UIBuilder::CreateRect("Calendar", root, {0.5f, 0.5f}, {0.0f, 50.0f}, {300.0f, 260.0f});
    UIBuilder::AddImage(leaf.GetGameObject(), UIBuilder::PANEL_SPRITE, LEAF_COLOR);
    view._monthText =
        &MenuViewBuilder::AddCaption(leaf.GetGameObject(), "Month", {0.0f, 80.0f}, {260.0f, 70.0f}, 56.0f, MONTH_COLOR);
    view._dayText =
        &MenuViewBuilder::AddCaption(leaf.GetGameObject(), "Day", {0.0f, -30.0f}, {260.0f, 140.0f}, 120.0f, LEAF_TEXT_COLOR);
    // Anchored to the top right corner, with the streak pill in the top left, so both keep to
    // their corners if SIZE changes.
    engine::ui::RectTransform& state = UIBuilder::CreateRect("State", root, {1.0f, 1.0f}, {-40.0f, -40.0f}, {84.0f, 84.0f});
    view._stateImage = &UIBuilder::AddImage(state.GetGameObject(), UIBuilder::CIRCLE_SPRITE, PENDING_COLOR);
    engine::ui::RectTransform& streak = UIBuilder::CreateRect("Streak", root, {0.0f, 1.0f}, {50.0f, -40.0f}, {96.0f, 84.0f});
    UIBuilder::AddImage(streak.GetGameObject(), UIBuilder::PILL_SPRITE, MenuViewBuilder::GOLD_COLOR);
    view._streakText = &WidgetBuilder::AddLabel(streak.GetGameObject(), 48.0f, LEAF_TEXT_COLOR);
    root.SetActive(false);
    return view;
}

// Turns a month counted from 1 into an index counted from 0: 3 reads KEYS[2], "id_march_short". 1,
// 0 and 13 all take KEYS[0], so the index cannot leave the array.
std::string DailyPuzzleMenuView::GetShortMonthKey(int month) {
    static constexpr std::array<const char*, 12> KEYS = {
        "id_january_short",   "id_february_short", "id_march_short",    "id_april_short",
        "id_may_short",       "id_june_short",     "id_july_short",     "id_august_short",
        "id_september_short", "id_october_short",  "id_november_short", "id_december_short",
    };
    return (month >= 2 && month <= 12) ? KEYS[static_cast<size_t>(month - 1)] : KEYS[0];
}

void DailyPuzzleMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    BindButton(true);
}

// Rebinds from scratch: the button is reset before it is initialized and given its listener again,
// as this runs both from Initialize and on each tutorial switch. Without the lock the button is
// given a null lock.
void DailyPuzzleMenuView::BindButton(bool withInputLock) {
    VorelPressEffectButton* button = _button.Get();
    if (button == nullptr) return;
    button->ResetButton();
    button->Initialize(withInputLock ? &InputLock::MainMenuInputLock() : nullptr, ClickSound());
    MainPanelController* controller = _controller;
    button->AddClickListener([controller] {
        // The pointer is copied at binding time and is null if SetTutorialClickMode runs before
        // Initialize; the click then does nothing.
        if (controller != nullptr) controller->OnDailyPuzzleButtonClicked();
    });
}

// Without a controller the puzzle counts as not completed, which gives the instant open sound.
SoundType DailyPuzzleMenuView::ClickSound() const {
    return _controller != nullptr && _controller->IsDailyPuzzleCompletedToday() ? SoundType::UIClickNoSlide
                                                                                : SoundType::UIClickInstantOpen;
}

// Resets the button and the layout flag but leaves the tile active or inactive as it was; hiding
// is up to Hide.
void DailyPuzzleMenuView::Reset() {
    if (VorelPressEffectButton* button = _button.Get()) button->ResetButton();
    _isParentLayoutGroupEnabled = true;
}

// The caption is looked up on each call, so it follows the language in use at that time. Before
// Initialize only the caption is set, as RefreshCalendar returns without a controller.
void DailyPuzzleMenuView::Show() {
    GetGameObject().SetActive(true);
    if (VorelPressEffectButton* button = _button.Get()) button->SetButtonText(LocalizationSystem::Localize("id_daily_button"));
    RefreshCalendar();
}

void DailyPuzzleMenuView::Hide() {
    _isParentLayoutGroupEnabled = true;
    GetGameObject().SetActive(false);
}

void DailyPuzzleMenuView::RefreshCalendar() {
    if (_controller == nullptr) return;
    if (VorelText* month = _monthText.Get())
        month->SetText(LocalizationSystem::Localize(GetShortMonthKey(_controller->GetTodayMonth())));
    if (VorelText* day = _dayText.Get()) day->SetText(std::to_string(_controller->GetTodayDayOfMonth()));
    if (VorelText* streak = _streakText.Get()) streak->SetText(std::to_string(_controller->GetDailyPuzzleStreak()));
    // Kept in a field so that IsCompletedMarkShown reports what the mark showed at the last
    // refresh, not what the controller would say now.
    _isCompletedMarkShown = _controller->IsDailyPuzzleCompletedToday();
    if (engine::ui::Image* state = _stateImage.Get()) state->SetColor(_isCompletedMarkShown ? DONE_COLOR : PENDING_COLOR);
    // Finishing the puzzle changes the sound too, so it is renewed along with the mark and needs
    // no new binding.
    if (VorelPressEffectButton* button = _button.Get()) button->SetSoundType(ClickSound());
}

void DailyPuzzleMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelPressEffectButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

// Leaving the mode binds the button again with the menu lock and the sound that ClickSound picks.
void DailyPuzzleMenuView::SetTutorialClickMode(bool enabled) {
    // The tutorial holds the menu lock itself, so the button goes without it meanwhile.
    if (VorelPressEffectButton* button = _button.Get()) button->RefreshPressEffectStartingPosition();
    BindButton(!enabled);
    if (enabled) {
        // Has to come after BindButton, which sets the sound from ClickSound; a puzzle already
        // completed would otherwise keep the other sound. A later RefreshCalendar puts the usual
        // sound back.
        if (VorelPressEffectButton* button = _button.Get()) button->SetSoundType(SoundType::UIClickInstantOpen);
    }
}

// Null when the button is gone or its transform is not a RectTransform, so callers have to check.
engine::ui::RectTransform* DailyPuzzleMenuView::GetButtonRectTransform() const {
    const VorelPressEffectButton* button = _button.Get();
    return button != nullptr ? dynamic_cast<engine::ui::RectTransform*>(&button->GetGameObject().GetTransform()) : nullptr;
}

const std::string& DailyPuzzleMenuView::GetMonthText() const {
    return _monthText.IsAlive() ? _monthText.Get()->GetText() : EMPTY;
}
const std::string& DailyPuzzleMenuView::GetDayText() const { return _dayText.IsAlive() ? _dayText.Get()->GetText() : EMPTY; }
const std::string& DailyPuzzleMenuView::GetStreakText() const {
    return _streakText.IsAlive() ? _streakText.Get()->GetText() : EMPTY;
}

VorelPressEffectButton* DailyPuzzleMenuView::GetButton() const { return _button.Get(); }
