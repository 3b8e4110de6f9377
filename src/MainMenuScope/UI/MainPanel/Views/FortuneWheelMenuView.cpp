/*
 * Builds the fortune wheel tile and switches it between three looks: active, inactive and locked.
 * Create draws a coloured and a grey wheel in the same place, two state lines with a timer each,
 * and a badge that holds either a count or a padlock. Show activates the tile and hands it to the
 * controller for a refresh; the look methods then only toggle these prebuilt objects and set
 * texts. Hide stops both timers and returns to the active look, so no look carries over to the
 * next Show. The controller has to be set through Initialize first, or Show leaves the default
 * look.
 */
#include "MainMenuScope/UI/MainPanel/Views/FortuneWheelMenuView.h"

#include <string>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuTimerText.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
// The tile draws a small wheel: rim, face, spokes between the slices and the hub, grey when spent.
struct WheelColors {
    Color rim;
    Color face;
    Color spoke;
    Color hub;
};
constexpr WheelColors ACTIVE_COLORS = {Color::FromBytes(255, 176, 46), Color::FromBytes(122, 28, 72),
                                       Color::FromBytes(255, 244, 220), Color::FromBytes(255, 208, 80)};
constexpr WheelColors INACTIVE_COLORS = {Color::FromBytes(120, 128, 150), Color::FromBytes(74, 80, 98),
                                         Color::FromBytes(196, 200, 212), Color::FromBytes(150, 156, 176)};
constexpr Color LOCK_COLOR = Color::White();
constexpr float WHEEL_SIZE = 120.0f;
constexpr int SPOKE_COUNT = 3;  // each crosses the hub: six slices
const std::string EMPTY;

// Nests the parts so the whole wheel is switched through the one object returned. Sizes derive
// from WHEEL_SIZE: at 120 the face is 96, which leaves a rim 12 wide, and the hub is 33.6.
engine::GameObject& AddDisc(engine::GameObject& parent, const char* name, const WheelColors& colors) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, {0.0f, 18.0f}, {WHEEL_SIZE, WHEEL_SIZE});
    engine::GameObject& wheel = rect.GetGameObject();
    UIBuilder::AddImage(wheel, UIBuilder::CIRCLE_SPRITE, colors.rim);
    const float faceSize = WHEEL_SIZE * 0.8f;
    engine::ui::RectTransform& face = UIBuilder::CreateRect("Face", wheel, {0.5f, 0.5f}, {0.0f, 0.0f}, {faceSize, faceSize});
    UIBuilder::AddImage(face.GetGameObject(), UIBuilder::CIRCLE_SPRITE, colors.face);
    for (int i = 0; i < SPOKE_COUNT; ++i) {
        engine::ui::RectTransform& spoke = UIBuilder::CreateRect("Spoke" + std::to_string(i), face.GetGameObject(), {0.5f, 0.5f},
                                                                 {0.0f, 0.0f}, {faceSize, 5.0f});
        // Gives 90, 150 and 210 degrees. A bar through the centre looks the same after a half
        // turn, so 210 reads as 30 and the lines stand 60 degrees apart.
        spoke.SetLocalRotationZ(90.0f + 60.0f * static_cast<float>(i));
        UIBuilder::AddImage(spoke.GetGameObject(), UIBuilder::PILL_SPRITE, colors.spoke);
    }
    const float hubSize = WHEEL_SIZE * 0.28f;
    // Added to the wheel after the face, so that it covers the point where the spokes cross.
    engine::ui::RectTransform& hub = UIBuilder::CreateRect("Hub", wheel, {0.5f, 0.5f}, {0.0f, 0.0f}, {hubSize, hubSize});
    UIBuilder::AddImage(hub.GetGameObject(), UIBuilder::CIRCLE_SPRITE, colors.hub);
    return wheel;
}
}  // namespace

FortuneWheelMenuView& FortuneWheelMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect("FortuneWheelMenuView", parent, {0.5f, 0.5f}, position, {200.0f, 220.0f});
    engine::GameObject& root = rect.GetGameObject();
    auto& view = root.AddComponent<FortuneWheelMenuView>();
    VorelButton& button =
        WidgetBuilder::CreateButton("Button", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 220.0f}, MenuViewBuilder::TILE_COLOR);
    view._button = &button;
    engine::GameObject& active = AddDisc(button.GetGameObject(), "ActiveParent", ACTIVE_COLORS);
    engine::GameObject& inactive = AddDisc(button.GetGameObject(), "InactiveParent", INACTIVE_COLORS);
    view._activeParent = &active;
    view._inactiveParent = &inactive;
    engine::ui::RectTransform& activeState =
        UIBuilder::CreateRect("ActiveState", button.GetGameObject(), {0.5f, 0.0f}, {0.0f, 34.0f}, {190.0f, 56.0f});
    // Takes the same place as the active line, so just one of the two may be active at a time.
    engine::ui::RectTransform& inactiveState =
        UIBuilder::CreateRect("InactiveState", button.GetGameObject(), {0.5f, 0.0f}, {0.0f, 34.0f}, {190.0f, 56.0f});
    view._activeState = &activeState.GetGameObject();
    view._inactiveState = &inactiveState.GetGameObject();
    view._activeText = &WidgetBuilder::AddLabel(activeState.GetGameObject(), 44.0f);
    view._inactiveText = &WidgetBuilder::AddLabel(inactiveState.GetGameObject(), 40.0f);
    auto& activeTimer = activeState.GetGameObject().AddComponent<MenuTimerText>();
    // Each timer gets the label of its own state line, which is the label that ShowActiveLook or
    // ShowLockedLook also writes to.
    activeTimer.SetLabel(view._activeText.Get());
    auto& inactiveTimer = inactiveState.GetGameObject().AddComponent<MenuTimerText>();
    inactiveTimer.SetLabel(view._inactiveText.Get());
    view._activeTimerText = &activeTimer;
    view._inactiveTimerText = &inactiveTimer;
    VorelText* badgeText = nullptr;
    view._badge = &MenuViewBuilder::AddBadge(button.GetGameObject(), &badgeText);
    view._badgeText = badgeText;
    // The locked look shows the badge without its count: a padlock stands in the badge instead.
    engine::ui::RectTransform& lock =
        UIBuilder::CreateRect("Lock", *view._badge.Get(), {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 44.0f});
    engine::ui::RectTransform& shackle =
        UIBuilder::CreateRect("Shackle", lock.GetGameObject(), {0.5f, 0.5f}, {0.0f, 8.0f}, {26.0f, 28.0f});
    UIBuilder::AddImage(shackle.GetGameObject(), UIBuilder::CIRCLE_SPRITE, LOCK_COLOR);
    // Painted in the badge's colour, it makes the white disc look like a ring, 6 thick at the
    // sides. The body, added last, covers the ring's lower part.
    engine::ui::RectTransform& hole =
        UIBuilder::CreateRect("Hole", shackle.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {14.0f, 16.0f});
    UIBuilder::AddImage(hole.GetGameObject(), UIBuilder::CIRCLE_SPRITE, MenuViewBuilder::BADGE_COLOR);
    engine::ui::RectTransform& body =
        UIBuilder::CreateRect("Body", lock.GetGameObject(), {0.5f, 0.5f}, {0.0f, -8.0f}, {36.0f, 26.0f});
    UIBuilder::AddImage(body.GetGameObject(), UIBuilder::PILL_SPRITE, LOCK_COLOR);
    view._lockImage = &lock.GetGameObject();
    // Both wheels and both state lines exist at this point; this leaves one of each and hides the
    // padlock.
    view.RestoreLook();
    root.SetActive(false);
    return view;
}

void FortuneWheelMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    if (VorelButton* button = _button.Get()) {
        button->ResetButton();
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        // The listener holds the plain pointer, so the controller has to outlive this binding.
        MainPanelController* controller = _controller;
        button->AddClickListener([controller] { controller->OnFortuneWheelButtonClicked(); });
    }
}

// Hide comes first because it also stops the timers and restores the look; after that the button
// is reset, and Initialize has to bind it again.
void FortuneWheelMenuView::Reset() {
    Hide();
    if (VorelButton* button = _button.Get()) button->ResetButton();
}

// Activates the tile before the refresh and picks no look itself: that is left to the controller,
// which receives the whole view.
void FortuneWheelMenuView::Show() {
    GetGameObject().SetActive(true);
    if (_controller != nullptr) _controller->RefreshFortuneWheelMenuView(*this);
}

// Both timers are stopped whichever look is shown, so no countdown goes on writing to a hidden
// tile. Before Initialize there is no controller and that step is skipped.
void FortuneWheelMenuView::Hide() {
    if (_controller != nullptr) {
        _controller->StopFortuneWheelTimer(*_activeTimerText.Get());
        _controller->StopFortuneWheelTimer(*_inactiveTimerText.Get());
    }
    RestoreLook();
    GetGameObject().SetActive(false);
}

// Puts back the objects and _look but not the texts, so the labels keep their last strings until a
// look method writes new ones.
void FortuneWheelMenuView::RestoreLook() {
    ToggleActiveVisuals(true);
    if (engine::GameObject* badge = _badge.Get()) badge->SetActive(true);
    SetBadgeCountVisible(true);
    if (engine::GameObject* lock = _lockImage.Get()) lock->SetActive(false);
    _look = Look::Active;
}

void FortuneWheelMenuView::SetBadgeCountVisible(bool isVisible) {
    // The label sits on the badge's own object; only its text goes.
    VorelText* text = _badgeText.Get();
    if (engine::ui::Text* label = text != nullptr ? text->GetMainText() : nullptr) label->GetGameObject().SetActive(isVisible);
}

// Switches wheel and state line as a pair. ShowInactiveLook does not use it, because it needs the
// coloured wheel together with the inactive line.
void FortuneWheelMenuView::ToggleActiveVisuals(bool isActive) {
    if (engine::GameObject* object = _activeParent.Get()) object->SetActive(isActive);
    if (engine::GameObject* object = _inactiveParent.Get()) object->SetActive(!isActive);
    if (engine::GameObject* object = _activeState.Get()) object->SetActive(isActive);
    if (engine::GameObject* object = _inactiveState.Get()) object->SetActive(!isActive);
}

// A count of 0 or less hides the badge, though the text is still set. The label is shown and the
// padlock hidden each time, which undoes a locked look that came before.
void FortuneWheelMenuView::ShowNotification(int count) {
    if (engine::GameObject* badge = _badge.Get()) badge->SetActive(count > 0);
    SetBadgeCountVisible(true);
    if (VorelText* text = _badgeText.Get()) text->SetText(std::to_string(count));
    if (engine::GameObject* lock = _lockImage.Get()) lock->SetActive(false);
}

// Shares the inactive state line with the countdown, here holding the level text. The badge is
// turned on whatever the count was, since the padlock sits inside it.
void FortuneWheelMenuView::ShowLockedLook(const std::string& levelText) {
    _look = Look::Locked;
    ToggleActiveVisuals(false);
    if (VorelText* text = _inactiveText.Get()) text->SetText(levelText);
    if (engine::GameObject* badge = _badge.Get()) badge->SetActive(true);
    SetBadgeCountVisible(false);
    if (engine::GameObject* lock = _lockImage.Get()) lock->SetActive(true);
}

// ShowNotification decides about the badge: 3 remaining spins show it with "3", while 0 hides it
// and keeps the active wheel.
void FortuneWheelMenuView::ShowActiveLook(const std::string& stateText, int remainingSpins) {
    _look = Look::Active;
    ToggleActiveVisuals(true);
    if (VorelText* text = _activeText.Get()) text->SetText(stateText);
    ShowNotification(remainingSpins);
}

// Writes no text itself; the inactive line shows what its label holds, which the timer is there to
// fill.
void FortuneWheelMenuView::ShowInactiveLook() {
    _look = Look::Inactive;
    // The wheel itself still shows; only the state line greys out into the countdown.
    if (engine::GameObject* object = _activeParent.Get()) object->SetActive(true);
    if (engine::GameObject* object = _inactiveParent.Get()) object->SetActive(false);
    if (engine::GameObject* object = _activeState.Get()) object->SetActive(false);
    if (engine::GameObject* object = _inactiveState.Get()) object->SetActive(true);
    if (engine::GameObject* badge = _badge.Get()) badge->SetActive(false);
    if (engine::GameObject* lock = _lockImage.Get()) lock->SetActive(false);
}

void FortuneWheelMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

bool FortuneWheelMenuView::IsVisible() const { return GetGameObject().ActiveSelf(); }

// Looks at the badge's own flag and not at the tile's: RestoreLook turns the badge on, so this is
// true even after Hide.
bool FortuneWheelMenuView::IsBadgeShown() const { return _badge.IsAlive() && _badge.Get()->ActiveSelf(); }

const std::string& FortuneWheelMenuView::GetBadgeText() const {
    return _badgeText.IsAlive() ? _badgeText.Get()->GetText() : EMPTY;
}

// Picks the label by which state object is active, not by _look, so the locked and the inactive
// look both read the inactive label.
const std::string& FortuneWheelMenuView::GetStateText() const {
    const bool activeShown = _activeState.IsAlive() && _activeState.Get()->ActiveSelf();
    const engine::WeakRef<VorelText>& text = activeShown ? _activeText : _inactiveText;
    return text.IsAlive() ? text.Get()->GetText() : EMPTY;
}

// Returns a reference, so it may be called only while the timer component that Create added to the
// state line is alive; the same holds for the inactive one.
MenuTimerText& FortuneWheelMenuView::GetActiveTimerText() const { return *_activeTimerText.Get(); }
MenuTimerText& FortuneWheelMenuView::GetInactiveTimerText() const { return *_inactiveTimerText.Get(); }
VorelButton* FortuneWheelMenuView::GetButton() const { return _button.Get(); }
