/*
 * Builds and wires a card that invites the player into the leaderboard, with a title, one sentence
 * and two buttons. BuildTemplate creates the widgets with no final wording, Initialize connects
 * both buttons to the same controller call, and OnShown fills in the localized texts at each
 * showing. Reset undoes the button wiring and drops the controller before the base class resets.
 */
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopup.h"

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
// The title gets this width less the clearance on both sides: 860 - 2 * (70 + 16) = 688, less one
// whole close button size, since half of it counts on each side.
constexpr float CARD_WIDTH = 860.0f;
constexpr float CLOSE_INSET = 70.0f;  // the close button's centre from the card's corner
// From each side of the card: past the close button, with a margin.
constexpr float HEADER_SIDE_CLEARANCE = CLOSE_INSET + PopupCardLook::CLOSE_BUTTON_SIZE / 2.0f + 16.0f;

// Takes the text by value and edits that copy. Only the first match is replaced: "Win {0} or {0}"
// with "{0}" and "X" gives "Win X or {0}". Text without a match comes back unchanged, so a
// translation that lacks the placeholder is still shown.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}
}  // namespace

void LeaderboardJoinPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& LeaderboardJoinPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {CARD_WIDTH, 720.0f}, root);
    engine::GameObject& base = box.GetGameObject();
    // The component sits on the root, which CreatePopupRoot hands back through its last argument.
    // The box inside it is the card: it parents all the content and is registered as the transform
    // base.
    auto& popup = root->AddComponent<LeaderboardJoinPopup>();
    popup.SetTransformBase(&box);
    // The title keeps clear of the close button in the corner: a long one shrinks instead of
    // running up against it.
    engine::ui::RectTransform& header =
        UIBuilder::CreateRect("Header", base, {0.5f, 1.0f}, {0.0f, -90.0f}, {CARD_WIDTH - 2.0f * HEADER_SIDE_CLEARANCE, 110.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 80.0f, UIBuilder::POPUP_TEXT_COLOR);
    engine::ui::RectTransform& description =
        UIBuilder::CreateRect("Description", base, {0.5f, 0.5f}, {0.0f, 40.0f}, {760.0f, 300.0f});
    popup._descriptionText = &WidgetBuilder::AddLabel(description.GetGameObject(), 52.0f, UIBuilder::POPUP_TEXT_COLOR);
    popup._hideButton =
        static_cast<VorelButton*>(&PopupCardLook::AddCloseButton(base, "HideButton", {1.0f, 1.0f}, {-CLOSE_INSET, -CLOSE_INSET}));
    popup._joinButton =
        &WidgetBuilder::CreatePressEffectButton("JoinButton", base, {0.5f, 0.0f}, {0.0f, 120.0f}, {480.0f, 140.0f},
                                                UIBuilder::PRIMARY_BUTTON_COLOR, " ");  // captioned on showing
    return *root;
}

void LeaderboardJoinPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    _popupController = dynamic_cast<LeaderboardJoinPopupController*>(&popupController);
    LeaderboardJoinPopupController* controller = _popupController;
    // One handler serves both buttons, so hiding the popup also completes the intro. It captures
    // the controller pointer by value, and that is null when the cast above fails.
    auto complete = [controller] {
        if (controller != nullptr) controller->CompleteIntroAndHide();
    };
    if (VorelButton* hide = _hideButton.Get()) {
        hide->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        hide->AddClickListener(complete);
    }
    if (VorelPressEffectButton* join = _joinButton.Get()) {
        join->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        join->AddClickListener(complete);
    }
}

// Both buttons are reset before the controller pointer is cleared, as their listeners lead to that
// controller.
void LeaderboardJoinPopup::Reset() {
    if (VorelButton* hide = _hideButton.Get()) hide->ResetButton();
    if (VorelPressEffectButton* join = _joinButton.Get()) join->ResetButton();
    _popupController = nullptr;
    BasePopup::Reset();
}

void LeaderboardJoinPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_leaderboard"));
    if (VorelText* description = _descriptionText.Get()) {
        // The localized sentence carries "{0}" where the icon belongs; the sprite tag takes its
        // place before the label receives the text.
        description->SetText(
            ReplaceFirst(LocalizationSystem::Localize("id_leaderboard_join_popup_description"), "{0}", ICON_TAG));
    }
    if (VorelPressEffectButton* join = _joinButton.Get()) join->SetButtonText(LocalizationSystem::Localize("id_continue"));
}

const std::string& LeaderboardJoinPopup::GetDescriptionText() const {
    // Static, so the returned reference stays valid when the label is gone.
    static const std::string empty;
    const VorelText* text = _descriptionText.Get();
    return text != nullptr ? text->GetText() : empty;
}
