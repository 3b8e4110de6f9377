#pragma once
#include <functional>

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"

class VorelLock;

// A dialog on the house's popup card: the header's title and close button, a description under
// them, and the card's scale-in. The offers and confirmations add their own buttons.
class CardDialogPopup : public BasePopup {
public:
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    VorelButton* GetHideButton() const { return _hideButton.Get(); }

protected:
    // The card's header title and close button become the dialog's; the card scales in.
    void TakeCard(const PopupCardLook::PopupCard& card);
    // A tap on the close button (under lock) calls onClose.
    void InitializeHideButton(VorelLock* lock, std::function<void()> onClose);
    void ResetHideButton();
    void ShowHeaderAndDescription(const std::string& header, const std::string& description);

    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<VorelButton> _hideButton;
};
