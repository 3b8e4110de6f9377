#pragma once
#include <vector>

#include "ApplicationScope/UI/VorelButton.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedSection.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedSectionEntry.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/ScrollRect.h"

class SagaWordsCollectedPopupController;
class SagaWordsCollectedSection;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

// The saga words dialog: a scrolling list of length sections. The body grows with its content
// between 700 and 1244 units and scrolls beyond that. Main thread only.
class SagaWordsCollectedPopup final : public BasePopup {
public:
    static constexpr const char* INPUT_LOCK_SOURCE = "SagaWordsCollectedPopup";
    static constexpr float SECTION_SPACING = 28.0f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- lifecycle ----
    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    // Binds section views to the entries (making more when needed) and fits the height.
    void ShowSections(const std::vector<SagaWordsCollectedSectionEntry>& entries);

    // ---- queries ----
    float MinPopupHeight() const { return _minPopupHeight; }
    float MaxPopupHeight() const { return _maxPopupHeight; }
    int GetVisibleSectionCount() const;
    int GetSectionViewCount() const { return static_cast<int>(_sectionViews.size()); }
    SagaWordsCollectedSection* GetSectionView(int index) const;
    float GetPopupHeight() const;  // the body's height, within the limits
    float GetContentHeight() const;
    float GetViewportHeight() const;
    engine::ui::ScrollRect* GetScrollRect() const { return _scrollRect.Get(); }
    // The word buttons of the shown sections, in order.
    std::vector<VorelButton*> GetWordButtons() const;
    VorelButton* GetHideButton() const { return _hideButton.Get(); }

private:
    void EnsureSectionViewCount(int count);
    void HideSectionViews();
    void RefreshScrollContent(float contentHeight);
    void ApplyDynamicHeight(float contentHeight);
    void ResetScrollPosition();
    void ResetPopupHeight();
    void IncreaseInputLock();
    void DecreaseInputLock();

    // Set by the template.
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<engine::ui::ScrollRect> _scrollRect;
    engine::WeakRef<SagaWordsCollectedSection> _sectionTemplate;
    engine::WeakRef<engine::ui::RectTransform> _baseRect;
    engine::WeakRef<engine::ui::RectTransform> _mainRect;

    float _minPopupHeight = 700.0f;
    float _maxPopupHeight = 1244.0f;
    std::vector<engine::WeakRef<SagaWordsCollectedSection>> _sectionViews;
    SagaWordsCollectedPopupController* _popupController = nullptr;
    // Held while shown, each at most once; let go when the view dies.
    VorelLockHold _gameplayInputLock;
    VorelLockHold _mainMenuInputLock;
    float _initialMainHeight = 0.0f;
};
