/*
 * Presents a crossed-out "AD" tile and forwards its clicks to the main panel's controller. Whether
 * it appears is not decided here: each Show asks the controller, so Initialize has to come first.
 * Reset clears the button and hides the tile, and a later Show asks again.
 */
#include "MainMenuScope/UI/MainPanel/Views/RemoveAdsMenuView.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

RemoveAdsMenuView& RemoveAdsMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    VorelButton& button = WidgetBuilder::CreateButton("RemoveAdsMenuView", parent, {0.5f, 0.5f}, position, {200.0f, 220.0f},
                                                      MenuViewBuilder::TILE_COLOR, "AD", 64.0f);
    engine::GameObject& root = button.GetGameObject();
    engine::ui::RectTransform& cross = UIBuilder::CreateRect("Cross", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 16.0f});
    UIBuilder::AddImage(cross.GetGameObject(), UIBuilder::PILL_SPRITE, MenuViewBuilder::BADGE_COLOR);
    // Tilted by 35 degrees, the 150 by 16 bar covers about 132 by 99 units, so it stays well
    // inside the 200 by 220 tile.
    cross.SetLocalRotationZ(-35.0f);
    auto& view = root.AddComponent<RemoveAdsMenuView>();
    view._button = &button;
    root.SetActive(false);
    return view;
}

void RemoveAdsMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    if (VorelButton* button = _button.Get()) {
        button->ResetButton();
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        MainPanelController* controller = _controller;
        // The listener holds the controller pointer directly, so the controller must stay alive as
        // long as the button can be clicked.
        button->AddClickListener([controller] { controller->OnRemoveAdsButtonClicked(); });
    }
}

void RemoveAdsMenuView::Reset() {
    if (VorelButton* button = _button.Get()) button->ResetButton();
    Hide();
}

// Sets the state both ways: calling it on a visible tile whose offer has ended turns the tile off.
// Before Initialize there is no controller to ask, and the tile stays hidden. Callers should check
// IsVisible afterwards instead of assuming that it is shown.
void RemoveAdsMenuView::Show() { GetGameObject().SetActive(_controller != nullptr && _controller->IsRemoveAdsMenuViewVisible()); }

void RemoveAdsMenuView::Hide() { GetGameObject().SetActive(false); }

bool RemoveAdsMenuView::IsVisible() const { return GetGameObject().ActiveSelf(); }

void RemoveAdsMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

VorelButton* RemoveAdsMenuView::GetButton() const { return _button.Get(); }
