/*
 * Runs the large gold button that leads to the next chapter. Create builds the button with its
 * burst and leaves it hidden, Initialize connects it to the controller, and Show makes it visible
 * with its text. A click travels from the button to OnClicked, which locks the main menu's input
 * and then hands over to the controller.
 */
#include "MainMenuScope/UI/MainPanel/Views/NextChapterMenuView.h"

#include <fmt/format.h>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ParticleSystem.h"

NextChapterMenuView& NextChapterMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    VorelPressEffectButton& button = MenuViewBuilder::CreatePressButton("NextChapterMenuView", parent, position, {640.0f, 230.0f},
                                                                        MenuViewBuilder::GOLD_COLOR, 96.0f);
    engine::GameObject& root = button.GetGameObject();
    auto& view = root.AddComponent<NextChapterMenuView>();
    view._button = &button;
    view._particle = &MenuViewBuilder::AddBurst(root, 18);
    root.SetActive(false);
    return view;
}

void NextChapterMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    if (VorelPressEffectButton* button = _button.Get()) {
        // The button is reset before it is set up and given its listener, so Initialize can be run
        // again on the same button.
        button->ResetButton();
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickInstantOpen);
        button->AddClickListener([this] { OnClicked(); });
    }
}

// Resets the button and clears the burst but leaves the object's visibility alone; a caller that
// wants it gone also calls Hide.
void NextChapterMenuView::Reset() {
    if (VorelPressEffectButton* button = _button.Get()) button->ResetButton();
    if (engine::ui::ParticleSystem* particle = _particle.Get()) particle->Stop(true, true);
}

void NextChapterMenuView::Hide() { GetGameObject().SetActive(false); }

bool NextChapterMenuView::IsVisible() const { return GetGameObject().ActiveSelf(); }

void NextChapterMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelPressEffectButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

void NextChapterMenuView::PlayParticle() {
    if (engine::ui::ParticleSystem* particle = _particle.Get()) particle->Play(true);
}

void NextChapterMenuView::PlayPressAnimation() {
    if (VorelPressEffectButton* button = _button.Get()) button->PlayPressAnimation();
}

void NextChapterMenuView::Show() {
    GetGameObject().SetActive(true);
    // The text is looked up on each Show, not once in Create, so it follows the language in use at
    // that moment.
    if (VorelPressEffectButton* button = _button.Get()) button->SetButtonText(LocalizationSystem::Localize("id_next_chapter"));
}

void NextChapterMenuView::OnClicked() {
    if (_controller == nullptr) return;
    // The lock is raised before the animation starts, so no further menu input can slip in between
    // the click and the transition. This view only raises it and does not lower it.
    InputLock::MainMenuInputLock().Increase(MainPanelController::NEXT_CHAPTER_INPUT_LOCK_KEY);
    _controller->StartNextChapterAnimation();
}

VorelPressEffectButton* NextChapterMenuView::GetButton() const { return _button.Get(); }
