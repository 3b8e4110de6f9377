/*
 * Stretches and activates a full-screen view when it is shown, then kills its sequence and
 * deactivates it when hidden. CreateMembers must run first, or OnShown has no rectangle to
 * stretch.
 */
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void BaseFullScreenPopup::CreateMembers() { _rectTransform = engine::ui::RectTransform::Of(GetGameObject()); }

void BaseFullScreenPopup::OnShown(const PopupOpenData* openData) {
    (void)openData;
    if (_rectTransform != nullptr) _rectTransform->Stretch();
    GetGameObject().SetActive(true);
}

void BaseFullScreenPopup::OnHide() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = {};
    GetGameObject().SetActive(false);
}
