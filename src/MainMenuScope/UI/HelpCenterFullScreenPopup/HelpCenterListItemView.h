/*
 * Declares the reusable cell of the help list. Create builds it once, Initialize binds a row and
 * may be repeated with new data, and Reset releases the binding.
 */
#pragma once
#include <string>

#include "ApplicationScope/UI/Quellan/ICell.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterListItemData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class HelpCenterFullScreenPopup;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// A cell of the help centre's list: a category in bold or a question in thin type; a tap opens it.
class HelpCenterListItemView final : public engine::Component, public ICell {
public:
    static engine::ui::RectTransform& Create(engine::GameObject& parent, engine::Vector2 size);

    void Initialize(HelpCenterFullScreenPopup& helpCenterPopup, const HelpCenterListItemData& itemData);
    void Reset();

    VorelButton* GetItemButton() const { return _itemButton.Get(); }
    const HelpCenterListItemData& ItemData() const { return _itemData; }
    const std::string& TitleText() const;

private:
    engine::WeakRef<VorelButton> _itemButton;
    engine::WeakRef<VorelText> _itemTitleText;      // bold
    engine::WeakRef<VorelText> _itemTitleThinText;  // thin
    // Not owned. Null before Initialize and after Reset, and the tap listener checks it.
    HelpCenterFullScreenPopup* _helpCenterPopup = nullptr;
    // The cell's own copy of the bound row, handed to the controller on a tap.
    HelpCenterListItemData _itemData;
};
