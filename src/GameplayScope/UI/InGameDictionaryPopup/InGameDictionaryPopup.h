#pragma once
#include <optional>
#include <string>

#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/PointerEvents.h"

class InGameDictionaryPopupController;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// The dictionary dialog: header, the word with its like and dislike buttons, the definition,
// arrows with "i/n", and an empty state. A sideways drag of the page turns it.
class InGameDictionaryPopup final : public BasePopup, public engine::ui::IBeginDragHandler,
                                    public engine::ui::IDragHandler, public engine::ui::IEndDragHandler {
public:
    static constexpr const char* INPUT_LOCK_SOURCE = "InGameDictionaryPopup";
    static constexpr float WORD_SLIDE_DURATION = 0.35f;
    static constexpr float DRAG_AXIS_LOCK_THRESHOLD = 12.0f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    // Binds the page to a word; isNext / isPrevious slide the page in from that side.
    void ShowWord(const std::u16string& word, const std::string& definition, std::optional<bool> feedback, int index,
                  int count, int slideDirection);
    void ShowEmptyState();
    void SetFeedbackLook(std::optional<bool> feedback);

    // ---- pointer drags on the page ----
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    const std::string& GetWordText() const;
    const std::string& GetDefinitionText() const;
    const std::string& GetIndexText() const;
    bool IsEmptyStateVisible() const;
    VorelButton* GetPreviousButton() const;
    VorelButton* GetNextButton() const;
    VorelButton* GetLikeButton() const;
    VorelButton* GetDislikeButton() const;
    VorelButton* GetHideButton() const;

private:
    InGameDictionaryPopupController* _popupController = nullptr;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<engine::GameObject> _definitionsPanel;
    engine::WeakRef<engine::GameObject> _page;
    engine::WeakRef<engine::GameObject> _emptyStatePanel;
    engine::WeakRef<VorelText> _emptyStateText;
    engine::WeakRef<VorelButton> _previousWordButton;
    engine::WeakRef<VorelButton> _nextWordButton;
    engine::WeakRef<VorelText> _wordIndexText;
    engine::WeakRef<VorelText> _wordText;
    engine::WeakRef<VorelText> _definitionText;
    engine::WeakRef<VorelButton> _likeButton;
    engine::WeakRef<VorelButton> _dislikeButton;
    engine::Sequence _wordSlideSequence;
    std::u16string _word;
    engine::Vector2 _dragStart{};
    float _horizontalDragOffset = 0.0f;
    bool _isHorizontalDrag = false;
    bool _isLocked = false;
};
