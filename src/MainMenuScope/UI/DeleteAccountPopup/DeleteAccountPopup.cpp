/*
 * Builds the account deletion prompt and wires its buttons to the controller. RegisterTemplate
 * hands BuildTemplate to the registry, which can then create the view by name. Initialize attaches
 * the listeners, and OnShown writes the texts. Cancel and close both end in OnCloseClicked; only
 * the delete button reaches DeleteAccount.
 */
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopup.h"

#include "ApplicationScope/UI/PopupCardLook.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
namespace Look = PopupCardLook;
constexpr const char* VIEW_NAME = "DeleteAccountPopup";
constexpr float CARD_WIDTH = 980.0f;
constexpr float CARD_HEIGHT = 900.0f;
}  // namespace

void DeleteAccountPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& DeleteAccountPopup::BuildTemplate(engine::GameObject* parent) {
    const Look::PopupCard card = Look::BuildPopupCard(VIEW_NAME, parent, {CARD_WIDTH, CARD_HEIGHT});
    engine::GameObject& box = card.Box->GetGameObject();
    auto& popup = card.Root->AddComponent<DeleteAccountPopup>();
    // The card box, not the root, is given to the base class as the popup's transform.
    popup.SetTransformBase(card.Box);
    popup._headerText.Reset(card.Top.Title);
    popup._hideButton.Reset(card.Top.CloseButton);
    // Placed from the header's height plus 60, so the text moves down with a taller header.
    popup._descriptionText.Reset(
        &Look::AddBodyText(box, "Description", Look::HEADER_HEIGHT + 60.0f, {CARD_WIDTH - 120.0f, 380.0f}));
    // The two buttons are 440 apart and 400 wide, which leaves a gap of 40 between them.
    popup._cancelButton.Reset(&Look::AddButton(box, "CancelButton", -220.0f, 130.0f, {400.0f, 140.0f}, Look::BUTTON_COLOR));
    popup._deleteButton.Reset(&Look::AddButton(box, "DeleteButton", 220.0f, 130.0f, {400.0f, 140.0f}, Look::DANGER_COLOR));
    return *card.Root;
}

void DeleteAccountPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    _popupController = dynamic_cast<DeleteAccountPopupController*>(&popupController);
    DeleteAccountPopupController* controller = _popupController;
    // With a controller of another type no listener is attached, so the lambdas below can use the
    // pointer unchecked.
    if (controller == nullptr) return;
    if (VorelPressEffectButton* hide = _hideButton.Get()) {
        // The close button answers to the gameplay UI lock, the other two to the main menu lock,
        // so holding one lock does not cover all three.
        hide->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        hide->AddListener([controller] { controller->OnCloseClicked(); });
    }
    if (VorelPressEffectButton* cancel = _cancelButton.Get()) {
        cancel->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        cancel->AddListener([controller] { controller->OnCloseClicked(); });
    }
    if (VorelPressEffectButton* erase = _deleteButton.Get()) {
        erase->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        erase->AddListener([controller] { controller->DeleteAccount(); });
    }
}

// Texts are looked up on each showing, not in the template, so they follow the language in use at
// that moment.
void DeleteAccountPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_delete_account"));
    if (VorelText* description = _descriptionText.Get())
        description->SetText(LocalizationSystem::Localize("id_delete_account_info_text"));
    if (VorelPressEffectButton* cancel = _cancelButton.Get()) cancel->SetButtonText(LocalizationSystem::Localize("id_cancel"));
    if (VorelPressEffectButton* erase = _deleteButton.Get()) erase->SetButtonText(LocalizationSystem::Localize("id_delete"));
}
