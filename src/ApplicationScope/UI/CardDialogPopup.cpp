/*
 * Gives card dialogs their shared wiring: TakeCard adopts the card's parts, and the other methods
 * act on the close button and texts, skipping those that are gone.
 */
#include "ApplicationScope/UI/CardDialogPopup.h"

#include <utility>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/UISystem/Data/SoundType.h"
#include "engine/ui/RectTransform.h"

// Sets the title and close button but not _descriptionText; until a derived dialog sets that,
// ShowHeaderAndDescription leaves the description out.
void CardDialogPopup::TakeCard(const PopupCardLook::PopupCard& card) {
    SetTransformBase(card.Box);
    _headerText.Reset(card.Top.Title);
    _hideButton.Reset(card.Top.CloseButton);
}

void CardDialogPopup::InitializeHideButton(VorelLock* lock, std::function<void()> onClose) {
    VorelButton* hide = _hideButton.Get();
    if (hide == nullptr) return;
    hide->Initialize(lock, SoundType::UIClickNoSlide);
    hide->AddListener(std::move(onClose));
}

void CardDialogPopup::ResetHideButton() {
    if (VorelButton* hide = _hideButton.Get()) hide->ResetButton();
}

void CardDialogPopup::ShowHeaderAndDescription(const std::string& header, const std::string& description) {
    if (VorelText* text = _headerText.Get()) text->SetText(header);
    if (VorelText* text = _descriptionText.Get()) text->SetText(description);
}
