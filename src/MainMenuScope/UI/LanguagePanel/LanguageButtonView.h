/*
 * Declares the row component used in two places: as a fixed preview button, and as a list cell
 * through ICell. In both, the panel receives the taps and decides which other row loses its mark,
 * so a row never needs to know its neighbours.
 */
#pragma once
#include <string>

#include "ApplicationScope/UI/Quellan/ICell.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/LocalizationSystem/SystemLanguage.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class LanguagePanel;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// One language to pick: a preview button of the panel, and the cell of its list. Shows the
// language's name, a check mark when selected and a background for either state.
class LanguageButtonView final : public engine::Component, public ICell {
public:
    // These names are both the registration keys and the values the two Sprite members below are
    // built from, so registering and drawing cannot drift apart.
    static constexpr const char* CHECKMARK_SPRITE = "language_checkmark";
    static constexpr const char* UNCHECK_SPRITE = "language_uncheck";

    static engine::ui::RectTransform& Create(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                             engine::Vector2 position, engine::Vector2 size);

    void Initialize(LanguagePanel& languagePanel, SystemLanguage language, bool isSelected);
    void RefreshUI();
    void SetSelectedBackground(bool active);
    void Deselect();
    void Reset();

    SystemLanguage Language() const { return _language; }
    bool IsSelected() const { return _isSelected; }
    VorelButton* GetButton() const { return _languageButton.Get(); }
    const std::string& NameText() const;

private:
    void OnSelectButtonClicked();

    // The parts belong to the scene, not to this view. Each use calls Get() and checks for null,
    // so a part that is gone is skipped.
    engine::WeakRef<VorelButton> _languageButton;
    engine::WeakRef<VorelText> _nameText;
    engine::WeakRef<engine::GameObject> _selectedBackgroundObject;
    engine::WeakRef<engine::GameObject> _inactiveBackgroundObject;
    engine::WeakRef<engine::ui::Image> _checkmarkImage;
    engine::ui::Sprite _uncheckSprite{UNCHECK_SPRITE};
    engine::ui::Sprite _checkmarkSprite{CHECKMARK_SPRITE};
    // Not owned, and null until Initialize. The panel must outlive the row's use, since a tap
    // calls straight into it.
    LanguagePanel* _languagePanel = nullptr;
    SystemLanguage _language = SystemLanguage::English;
    bool _isSelected = false;
};
