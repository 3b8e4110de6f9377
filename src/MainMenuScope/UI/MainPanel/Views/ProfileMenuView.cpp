#include "MainMenuScope/UI/MainPanel/Views/ProfileMenuView.h"

#include <array>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
// Drawn avatars and frames: one colour per id, repeating.
constexpr std::array<Color, 6> AVATAR_COLORS = {Color::FromBytes(255, 150, 120), Color::FromBytes(120, 200, 255),
                                                Color::FromBytes(170, 230, 140), Color::FromBytes(250, 210, 110),
                                                Color::FromBytes(210, 160, 240), Color::FromBytes(140, 220, 210)};
constexpr std::array<Color, 4> FRAME_COLORS = {Color::FromBytes(250, 244, 232), Color::FromBytes(255, 200, 40),
                                               Color::FromBytes(200, 210, 225), Color::FromBytes(215, 140, 80)};

template <size_t N>
Color Pick(const std::array<Color, N>& colors, int id) {
    const int count = static_cast<int>(N);
    return colors[static_cast<size_t>(((id % count) + count) % count)];
}
}  // namespace

ProfileMenuView& ProfileMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    VorelButton& button = WidgetBuilder::CreateButton("ProfileMenuView", parent, {0.5f, 0.5f}, position, {200.0f, 220.0f},
                                                      MenuViewBuilder::TILE_COLOR);
    engine::GameObject& root = button.GetGameObject();
    auto& view = root.AddComponent<ProfileMenuView>();
    view._button = &button;
    engine::ui::RectTransform& frame = UIBuilder::CreateRect("Frame", root, {0.5f, 0.5f}, {0.0f, 20.0f}, {150.0f, 150.0f});
    view._frameImage = &UIBuilder::AddImage(frame.GetGameObject(), UIBuilder::CIRCLE_SPRITE, FRAME_COLORS[0]);
    engine::ui::RectTransform& avatar =
        UIBuilder::CreateRect("Avatar", frame.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {124.0f, 124.0f});
    view._avatarImage = &UIBuilder::AddImage(avatar.GetGameObject(), UIBuilder::CIRCLE_SPRITE, AVATAR_COLORS[0]);
    view._avatarText = &WidgetBuilder::AddLabel(avatar.GetGameObject(), 56.0f, UIBuilder::POPUP_TEXT_COLOR);
    view._winCountText = &MenuViewBuilder::AddCaption(root, "Wins", {0.0f, -82.0f}, {180.0f, 50.0f}, 40.0f);
    root.SetActive(false);
    return view;
}

void ProfileMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    if (VorelButton* button = _button.Get()) {
        button->ResetButton();
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        MainPanelController* controller = _controller;
        button->AddClickListener([controller] { controller->ShowProfilePopup(); });
    }
}

void ProfileMenuView::Reset() {
    Hide();
    if (VorelButton* button = _button.Get()) button->ResetButton();
    SetAvatar(0, 0, 0);
}

void ProfileMenuView::Show() { GetGameObject().SetActive(true); }

void ProfileMenuView::Hide() { GetGameObject().SetActive(false); }

void ProfileMenuView::SetAvatar(int avatarId, int frameId, int leaderboardWinCount) {
    _avatarId = avatarId;
    _frameId = frameId;
    _winCount = leaderboardWinCount;
    if (engine::ui::Image* image = _avatarImage.Get()) image->SetColor(Pick(AVATAR_COLORS, avatarId));
    if (engine::ui::Image* image = _frameImage.Get()) image->SetColor(Pick(FRAME_COLORS, frameId));
    if (VorelText* text = _avatarText.Get()) text->SetText(std::to_string(avatarId + 1));
    if (VorelText* text = _winCountText.Get()) text->SetText(std::to_string(leaderboardWinCount));
}

void ProfileMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

bool ProfileMenuView::IsVisible() const { return GetGameObject().ActiveSelf(); }

VorelButton* ProfileMenuView::GetButton() const { return _button.Get(); }
