/*
 * Builds the quit question's card and connects its buttons to the controller. The registered
 * template creates the widgets once per built popup, Initialize adds the listeners, OnShown fills
 * in the texts, and Reset undoes the wiring. The close and cancel buttons both lead to the
 * controller's OnCloseClicked; only the quit button reaches QuitGame.
 */
#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopup.h"

#include "ApplicationScope/UI/PopupCardLook.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
namespace Look = PopupCardLook;
// Same text as QuitGamePopupController::VIEW_NAME; change both together.
constexpr const char* VIEW_NAME = "QuitGamePopup";
constexpr float CARD_WIDTH = 980.0f;
constexpr float CARD_HEIGHT = 760.0f;
}  // namespace

void QuitGamePopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& QuitGamePopup::BuildTemplate(engine::GameObject* parent) {
    const Look::PopupCard card = Look::BuildPopupCard(VIEW_NAME, parent, {CARD_WIDTH, CARD_HEIGHT});
    engine::GameObject& box = card.Box->GetGameObject();
    auto& popup = card.Root->AddComponent<QuitGamePopup>();
    popup.TakeCard(card);
    popup._descriptionText.Reset(
        &Look::AddBodyText(box, "Description", Look::HEADER_HEIGHT + 60.0f, {CARD_WIDTH - 120.0f, 240.0f}));
    // Centres at -220 and 220 with a width of 400 leave a gap of 40 between the two buttons.
    popup._cancelButton.Reset(&Look::AddButton(box, "CancelButton", -220.0f, 130.0f, {400.0f, 140.0f}, Look::BUTTON_COLOR));
    popup._quitButton.Reset(&Look::AddButton(box, "QuitButton", 220.0f, 130.0f, {400.0f, 140.0f}, Look::DANGER_COLOR));
    return *card.Root;
}

void QuitGamePopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // A controller of another type gives null here, and the return below then leaves the three
    // buttons without listeners.
    _popupController = dynamic_cast<QuitGamePopupController*>(&popupController);
    QuitGamePopupController* controller = _popupController;
    if (controller == nullptr) return;
    VorelLock* lock = &InputLock::MainMenuInputLock();
    // The listeners hold the raw controller pointer, so the buttons have to be reset before that
    // controller goes away.
    InitializeHideButton(lock, [controller] { controller->OnCloseClicked(); });
    if (VorelPressEffectButton* cancel = _cancelButton.Get()) {
        cancel->Initialize(lock, SoundType::UIClickNoSlide);
        cancel->AddListener([controller] { controller->OnCloseClicked(); });
    }
    if (VorelPressEffectButton* quit = _quitButton.Get()) {
        quit->Initialize(lock, SoundType::UIClickNoSlide);
        quit->AddListener([controller] { controller->QuitGame(); });
    }
}

void QuitGamePopup::Reset() {
    // The casts give the braced list a single element type, which the loop needs.
    for (VorelButton* button :
         {_hideButton.Get(), static_cast<VorelButton*>(_cancelButton.Get()), static_cast<VorelButton*>(_quitButton.Get())}) {
        if (button != nullptr) button->ResetButton();
    }
    _popupController = nullptr;
    BasePopup::Reset();
}

void QuitGamePopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    ShowHeaderAndDescription(LocalizationSystem::Localize("id_quit_game_header"),
                             LocalizationSystem::Localize("id_quit_game_description"));
    // Texts are looked up at each showing, so they follow the language in use at that moment.
    if (VorelPressEffectButton* cancel = _cancelButton.Get()) cancel->SetButtonText(LocalizationSystem::Localize("id_cancel"));
    if (VorelPressEffectButton* quit = _quitButton.Get()) quit->SetButtonText(LocalizationSystem::Localize("id_quit"));
}
