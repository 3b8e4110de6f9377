#pragma once
#include <vector>

#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedSectionEntry.h"
#include "engine/scene/WeakRef.h"

class SagaWordsCollectedPopupController;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

// The saga words dialog: a scrolling list of sections, each a header and a grid of word buttons.
// Its height follows the content between 700 and 1244 units.
class SagaWordsCollectedPopup final : public BasePopup {
public:
    static constexpr const char* INPUT_LOCK_SOURCE = "SagaWordsCollectedPopup";
    static constexpr float MIN_POPUP_HEIGHT = 700.0f;
    static constexpr float MAX_POPUP_HEIGHT = 1244.0f;
    static constexpr float GRID_WIDTH = 905.0f;
    static constexpr float GRID_SPACING_X = 10.0f;
    static constexpr float GRID_SPACING_Y = 8.0f;
    static constexpr float CELL_HEIGHT = 58.0f;
    static constexpr float HEADER_HEIGHT = 70.0f;
    static constexpr float SECTION_SPACING = 30.0f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    // Builds the section views of the entries and fits the height.
    void ShowSections(const std::vector<SagaWordsCollectedSectionEntry>& entries);
    // Clamped wanted height for a content height.
    static float GetPopupHeightForContent(float contentHeight);

    int GetVisibleSectionCount() const;
    float GetPopupHeight() const;
    // The word buttons of the shown sections, in order.
    std::vector<VorelButton*> GetWordButtons() const;
    VorelButton* GetHideButton() const;

private:
    void HideSectionViews();
    void IncreaseInputLock();
    void DecreaseInputLock();

    SagaWordsCollectedPopupController* _popupController = nullptr;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<engine::ui::ScrollRect> _scrollRect;
    engine::WeakRef<engine::ui::RectTransform> _content;
    engine::WeakRef<engine::ui::RectTransform> _baseRect;
    std::vector<engine::WeakRef<engine::GameObject>> _sectionViews;
    // Held while shown; let go when the view dies.
    VorelLockHold _gameplayInputLock;
    VorelLockHold _mainMenuInputLock;
};
