/*
 * Shows the player's avatar on a clickable tile that opens the profile popup. Create builds the
 * button with the avatar inside and leaves the tile hidden; Initialize must follow before a click
 * has an effect. SetAvatar both remembers the numbers for the getters and passes the pictures to
 * the avatar view, so the two stay in step. Show and Hide only switch the root object and keep
 * that data.
 */
#include "MainMenuScope/UI/MainPanel/Views/ProfileMenuView.h"

#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

ProfileMenuView& ProfileMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    VorelButton& button = WidgetBuilder::CreateButton("ProfileMenuView", parent, {0.5f, 0.5f}, position, {200.0f, 220.0f},
                                                      MenuViewBuilder::TILE_COLOR);
    engine::GameObject& root = button.GetGameObject();
    auto& view = root.AddComponent<ProfileMenuView>();
    view._button = &button;
    view._avatarView = &PlayerAvatarView::Build("Avatar", root, {0.5f, 0.5f}, {0.0f, 0.0f}, AVATAR_SIZE);
    root.SetActive(false);
    return view;
}

void ProfileMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    if (PlayerAvatarView* avatar = _avatarView.Get()) avatar->Initialize();
    if (VorelButton* button = _button.Get()) {
        button->ResetButton();
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        // The listener captures the controller pointer itself, not the view, so it keeps calling
        // the controller given here until the button is bound anew. That controller must outlive
        // the binding.
        MainPanelController* controller = _controller;
        button->AddClickListener([controller] { controller->ShowProfilePopup(); });
    }
}

void ProfileMenuView::Reset() {
    Hide();
    if (VorelButton* button = _button.Get()) button->ResetButton();
    // The remembered numbers are cleared together with the avatar view, so the getters do not
    // report the previous player after a reset.
    _avatarId = 0;
    _frameId = 0;
    _winCount = 0;
    if (PlayerAvatarView* avatar = _avatarView.Get()) avatar->Reset();
}

void ProfileMenuView::Show() { GetGameObject().SetActive(true); }

void ProfileMenuView::Hide() { GetGameObject().SetActive(false); }

void ProfileMenuView::SetAvatar(int avatarId, int frameId, int leaderboardWinCount, const engine::ui::Sprite& avatarSprite,
                                const engine::ui::Sprite& frameSprite) {
    _avatarId = avatarId;
    _frameId = frameId;
    _winCount = leaderboardWinCount;
    // The avatar id is kept only in this view; the avatar view gets the picture instead. The frame
    // id and win count go along with the pictures. If the avatar view is gone, the numbers above
    // are still stored.
    if (PlayerAvatarView* avatar = _avatarView.Get()) avatar->SetVisuals(avatarSprite, frameSprite, frameId, leaderboardWinCount);
}

void ProfileMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

bool ProfileMenuView::IsVisible() const { return GetGameObject().ActiveSelf(); }

VorelButton* ProfileMenuView::GetButton() const { return _button.Get(); }
