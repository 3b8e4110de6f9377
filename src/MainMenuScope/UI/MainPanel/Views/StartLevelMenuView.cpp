/*
 * Builds and drives the menu's level button: a press-effect button with a particle burst,
 * captioned with the current level number. Create leaves the view hidden, Initialize must hand
 * over the controller before Show can write the caption, and a click raises the menu's input lock
 * and then asks the controller to play the next level. The button and the burst are held by weak
 * references, so the methods that drive them look them up first and skip the work when they are
 * gone.
 */
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"

#include <fmt/format.h>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ParticleSystem.h"

StartLevelMenuView& StartLevelMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    VorelPressEffectButton& button = MenuViewBuilder::CreatePressButton("StartLevelMenuView", parent, position, {640.0f, 230.0f},
                                                                        MenuViewBuilder::GO_COLOR, 96.0f);
    engine::GameObject& root = button.GetGameObject();
    auto& view = root.AddComponent<StartLevelMenuView>();
    view._button = &button;
    view._particle = &MenuViewBuilder::AddBurst(root, 18);
    root.SetActive(false);
    return view;
}

void StartLevelMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    if (VorelPressEffectButton* button = _button.Get()) {
        // The reset comes before the setup, so a repeated Initialize starts from a reset button
        // and the listener is added after it.
        button->ResetButton();
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickInstantOpen);
        button->AddClickListener([this] { OnClicked(); });
    }
}

void StartLevelMenuView::Reset() {
    if (VorelPressEffectButton* button = _button.Get()) button->ResetButton();
    if (engine::ui::ParticleSystem* particle = _particle.Get()) particle->Stop(true, true);
}

void StartLevelMenuView::Hide() { GetGameObject().SetActive(false); }

bool StartLevelMenuView::IsVisible() const { return GetGameObject().ActiveSelf(); }

void StartLevelMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelPressEffectButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

void StartLevelMenuView::PlayParticle() {
    if (engine::ui::ParticleSystem* particle = _particle.Get()) particle->Play(true);
}

void StartLevelMenuView::PlayPressAnimation() {
    if (VorelPressEffectButton* button = _button.Get()) button->PlayPressAnimation();
}

void StartLevelMenuView::Show() {
    // Activated ahead of the check below, so a view without a controller still appears, just
    // without a new caption.
    GetGameObject().SetActive(true);
    VorelPressEffectButton* button = _button.Get();
    if (button == nullptr || _controller == nullptr) return;
    const std::string pattern = LocalizationSystem::Localize("id_level_number");
    try {
        // The pattern is known only at run time, so a bad one throws here instead of failing to
        // compile. A pattern "Level {}" at level 12 gives "Level 12".
        button->SetButtonText(fmt::format(fmt::runtime(pattern), _controller->GetCurrentLevel()));
    } catch (const fmt::format_error&) {
        // A damaged translation must not take the menu down; the number still shows.
        button->SetButtonText(std::to_string(_controller->GetCurrentLevel()));
    }
}

void StartLevelMenuView::OnClicked() {
    if (_controller == nullptr) return;
    // Raised before the call, so the lock already holds while PlayNextLevel runs.
    InputLock::MainMenuInputLock().Increase(INPUT_LOCK_KEY);
    _controller->PlayNextLevel();
}

VorelPressEffectButton* StartLevelMenuView::GetButton() const { return _button.Get(); }
