/*
 * Builds the remove-ads card and connects it to its controller. BuildTemplate lays the badge,
 * texts and purchase button on a shared popup card and keeps weak references to the texts and the
 * button; Initialize then hooks the close and purchase buttons to RemoveAdsPopupController,
 * OnShown fills in the texts and the price, and Reset lets go of the controller. Initialize has to
 * come before OnShown, since the price is read through the controller pointer that it stores.
 */
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopup.h"

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupController.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
namespace Look = PopupCardLook;
// Same text as RemoveAdsPopupController::VIEW_NAME; the template is registered under it.
constexpr const char* VIEW_NAME = "RemoveAdsPopup";
constexpr float CARD_WIDTH = 980.0f;
constexpr float CARD_HEIGHT = 1000.0f;
// PriceText returns a reference, so its fallback has to be a string that outlives the call.
const std::string EMPTY;
}  // namespace

void RemoveAdsPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& RemoveAdsPopup::BuildTemplate(engine::GameObject* parent) {
    const Look::PopupCard card = Look::BuildPopupCard(VIEW_NAME, parent, {CARD_WIDTH, CARD_HEIGHT});
    engine::GameObject& box = card.Box->GetGameObject();
    auto& popup = card.Root->AddComponent<RemoveAdsPopup>();
    popup.TakeCard(card);
    // A red "AD" badge says what goes before the words do.
    engine::ui::RectTransform& badge =
        UIBuilder::CreateRect("NoAdsBadge", box, {0.5f, 1.0f}, {0.0f, -Look::HEADER_HEIGHT - 130.0f}, {180.0f, 180.0f});
    // With a centred pivot the 180-unit circle spans 40 to 220 units below the header (130 - 90
    // and 130 + 90), which keeps it clear of the description at 250.
    UIBuilder::AddImage(badge.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Look::DANGER_COLOR);
    VorelText& mark = Look::AddBodyText(badge.GetGameObject(), "Mark", 30.0f, {140.0f, 120.0f}, 64.0f);
    mark.SetText("AD");
    mark.SetColor(0, engine::ui::Color::White());
    popup._descriptionText.Reset(
        &Look::AddBodyText(box, "Description", Look::HEADER_HEIGHT + 250.0f, {CARD_WIDTH - 120.0f, 200.0f}, 52.0f));
    popup._descriptionMiniText.Reset(&Look::AddBodyText(box, "DescriptionMini", Look::HEADER_HEIGHT + 470.0f,
                                                        {CARD_WIDTH - 160.0f, 120.0f}, Look::SMALL_FONT_SIZE));
    popup._purchaseButton.Reset(&Look::AddButton(box, "PurchaseButton", 0.0f, 130.0f, {560.0f, 150.0f}, Look::GO_COLOR));
    return *card.Root;
}

void RemoveAdsPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // A controller of another type gives null here, and the return below then leaves both buttons
    // unwired.
    _popupController = dynamic_cast<RemoveAdsPopupController*>(&popupController);
    RemoveAdsPopupController* controller = _popupController;
    if (controller == nullptr) return;
    InitializeHideButton(&InputLock::GameplayUIInputLock(), [controller] { controller->OnCloseClicked(); });
    if (VorelPressEffectButton* purchase = _purchaseButton.Get()) {
        purchase->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        purchase->AddListener([controller] { controller->PurchaseRemoveAds(); });
    }
}

void RemoveAdsPopup::Reset() {
    ResetHideButton();
    if (VorelPressEffectButton* purchase = _purchaseButton.Get()) purchase->ResetButton();
    // From here on OnShown skips the price, until Initialize stores a controller again.
    _popupController = nullptr;
    BasePopup::Reset();
}

void RemoveAdsPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    ShowHeaderAndDescription(LocalizationSystem::Localize("id_remove_ads"),
                             LocalizationSystem::Localize("id_remove_ads_info_text_shop"));
    if (VorelText* mini = _descriptionMiniText.Get())
        mini->SetText(LocalizationSystem::Localize("id_remove_ads_info_mini_text_shop"));
    // Asked for again at each show, so a store price that arrives after Initialize is still picked
    // up.
    if (VorelPressEffectButton* purchase = _purchaseButton.Get(); purchase != nullptr && _popupController != nullptr)
        purchase->SetButtonText(_popupController->GetProductPrice());
}

const std::string& RemoveAdsPopup::PriceText() const {
    const VorelPressEffectButton* purchase = _purchaseButton.Get();
    const VorelText* text = purchase != nullptr ? purchase->GetButtonText() : nullptr;
    return text != nullptr ? text->GetText() : EMPTY;
}
