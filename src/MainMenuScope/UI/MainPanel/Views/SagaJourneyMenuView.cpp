/*
 * Builds and drives the journey tile: a button with a title, an artwork picture, a state line and
 * a done mark. The tile makes no decisions about its content; callers set each part through the
 * setters, and clicks go to the controller. The state line has two writers, SetStateText and the
 * timer component on the same label, and the later write is the one seen. Hide also puts the parts
 * back to a neutral state, so content has to be switched on again for the next Show.
 */
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuTimerText.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
// Used here in place of the shared tile colour from MenuViewBuilder, which gives this tile a look
// of its own.
constexpr Color TILE_COLOR = Color::FromBytes(120, 70, 170);
constexpr Color ARTWORK_COLOR = Color::FromBytes(255, 214, 150);
constexpr Color DONE_COLOR = Color::FromBytes(86, 186, 92);
// Lives as long as the program, so GetStateText can return a reference to it when there is no
// label.
const std::string EMPTY;
}  // namespace

SagaJourneyMenuView& SagaJourneyMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    VorelButton& button = WidgetBuilder::CreateButton("SagaJourneyMenuView", parent, {0.5f, 0.5f}, position, SIZE, TILE_COLOR);
    engine::GameObject& root = button.GetGameObject();
    auto& view = root.AddComponent<SagaJourneyMenuView>();
    view._button = &button;
    engine::ui::RectTransform& artwork = UIBuilder::CreateRect("Artwork", root, {0.5f, 0.5f}, {0.0f, 40.0f}, {320.0f, 220.0f});
    view._artworkImage = &UIBuilder::AddImage(artwork.GetGameObject(), UIBuilder::PANEL_SPRITE, ARTWORK_COLOR);
    view._titleText = &MenuViewBuilder::AddCaption(root, "Title", {0.0f, 190.0f}, {380.0f, 70.0f}, 52.0f);
    view._stateText = &MenuViewBuilder::AddCaption(root, "State", {0.0f, -170.0f}, {380.0f, 80.0f}, 48.0f);
    // The timer sits on the label's own object, so its active check follows the label and every
    // parent above it: once the tile is hidden, the timer reports itself inactive.
    auto& timer = view._stateText.Get()->GetGameObject().AddComponent<MenuTimerText>();
    timer.SetLabel(view._stateText.Get());
    view._stateTimerText = &timer;
    engine::ui::RectTransform& done = UIBuilder::CreateRect("Done", root, {1.0f, 1.0f}, {-40.0f, -40.0f}, {84.0f, 84.0f});
    UIBuilder::AddImage(done.GetGameObject(), UIBuilder::CIRCLE_SPRITE, DONE_COLOR);
    view._doneMark = &done.GetGameObject();
    done.GetGameObject().SetActive(false);
    root.SetActive(false);
    return view;
}

void SagaJourneyMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    BindButton(true);
}

// Rebuilds the whole binding each time, because the input lock is chosen when the button is
// initialized. Both Initialize and the tutorial switch come through here, so the two modes differ
// only in the lock.
void SagaJourneyMenuView::BindButton(bool withInputLock) {
    VorelButton* button = _button.Get();
    if (button == nullptr) return;
    button->ResetButton();
    button->Initialize(withInputLock ? &InputLock::MainMenuInputLock() : nullptr, SoundType::UIClickNoSlide);
    MainPanelController* controller = _controller;
    button->AddClickListener([controller] {
        // The tutorial switch can bind the button before Initialize has supplied a controller, and
        // the null pointer is then captured as it is. Initialize binds again with the real one.
        if (controller != nullptr) controller->OnSagaJourneyButtonClicked();
    });
}

void SagaJourneyMenuView::Reset() {
    Hide();
    if (VorelButton* button = _button.Get()) button->ResetButton();
}

void SagaJourneyMenuView::Show() { GetGameObject().SetActive(true); }

void SagaJourneyMenuView::Hide() {
    // Undoes what callers may have changed while the tile was visible. Show does not bring the
    // artwork or the done mark back, so a caller sets them again each time it shows the tile.
    SetButtonInteractable(true);
    SetArtworkVisible(false);
    SetDoneVisible(false);
    GetGameObject().SetActive(false);
}

void SagaJourneyMenuView::SetTitle(const std::string& title) {
    if (VorelText* text = _titleText.Get()) text->SetText(title);
}

void SagaJourneyMenuView::SetArtworkVisible(bool isVisible) {
    if (engine::ui::Image* image = _artworkImage.Get()) image->SetEnabled(isVisible);
}

void SagaJourneyMenuView::SetArtworkSprite(const engine::ui::Sprite& sprite) {
    engine::ui::Image* image = _artworkImage.Get();
    // An empty sprite is ignored and the current picture stays.
    if (image == nullptr || !sprite) return;
    image->SetSprite(sprite);
    // White replaces the placeholder's tint, which would otherwise colour the real picture.
    image->SetColor(Color::White());
    // The picture keeps its proportions inside the 320 by 220 box: a square one is drawn at 220 by
    // 220.
    image->SetPreserveAspect(true);
}

engine::ui::Sprite SagaJourneyMenuView::GetArtworkSprite() const {
    const engine::ui::Image* image = _artworkImage.Get();
    return image != nullptr ? image->GetSprite() : engine::ui::Sprite{};
}

void SagaJourneyMenuView::SetDoneVisible(bool isVisible) {
    if (engine::GameObject* done = _doneMark.Get()) done->SetActive(isVisible);
}

void SagaJourneyMenuView::SetStateText(const std::string& text) {
    if (VorelText* label = _stateText.Get()) label->SetText(text);
}

void SagaJourneyMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

// The flag is inverted: tutorial mode on means binding without the main menu's input lock, so this
// tile can be clicked while that lock holds back the rest. Calling Initialize returns to the
// locked mode.
void SagaJourneyMenuView::SetTutorialClickMode(bool enabled) { BindButton(!enabled); }

engine::ui::RectTransform* SagaJourneyMenuView::GetButtonRectTransform() const {
    // Gives null if the object's transform is not a RectTransform.
    return dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
}

bool SagaJourneyMenuView::IsVisible() const { return GetGameObject().ActiveSelf(); }

// Reads the mark's own flag, not whether it can be seen on screen; Hide clears that flag along
// with the tile.
bool SagaJourneyMenuView::IsDoneVisible() const { return _doneMark.IsAlive() && _doneMark.Get()->ActiveSelf(); }

// Returns a reference into the label, so a caller that needs the text beyond the label's life or
// its next change should copy it.
const std::string& SagaJourneyMenuView::GetStateText() const {
    return _stateText.IsAlive() ? _stateText.Get()->GetText() : EMPTY;
}

MenuTimerText& SagaJourneyMenuView::GetStateTimerText() const { return *_stateTimerText.Get(); }
VorelButton* SagaJourneyMenuView::GetButton() const { return _button.Get(); }
