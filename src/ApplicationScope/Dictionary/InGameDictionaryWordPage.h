#pragma once
#include <functional>
#include <optional>
#include <string>

#include "ApplicationScope/Dictionary/InGameDictionaryDragAxis.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/PoolingSystem/IPoolable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

// One page of the dictionary: the word with its like and dislike buttons beside it and the
// definition below. A drag locks to one axis once it is 12 units long: sideways it reports the
// offset to the popup, which turns the page; up and down it scrolls a definition taller than the
// page. Pooled (two pages per open popup). Units are those of the page's parent.
class InGameDictionaryWordPage final : public engine::Component,
                                       public IPoolable,
                                       public engine::ui::IBeginDragHandler,
                                       public engine::ui::IDragHandler,
                                       public engine::ui::IEndDragHandler {
public:
    using WordFeedbackCallback = std::function<void(const std::u16string& word, bool isLiked)>;
    using DragCallback = std::function<void(float offset)>;

    static constexpr float CONTENT_BOTTOM_PADDING = 20.0f;
    static constexpr float DRAG_AXIS_LOCK_THRESHOLD = 12.0f;
    static constexpr float WORD_BUTTONS_SPACING = 10.0f;

    // Builds a page (the pool's template) under parent.
    static InGameDictionaryWordPage& CreateInstance(engine::GameObject& parent);

    // ---- lifecycle ----
    // Captures the default layout and binds the buttons; again after every return to the pool.
    void Initialize(WordFeedbackCallback onWordFeedback, DragCallback onHorizontalDrag, DragCallback onHorizontalDragEnd);
    void Reset() override;

    // ---- commands ----
    // Stretches the page over parent, at slide offset 0.
    void AttachTo(engine::GameObject& parent);
    // formattedWord is the display form; word the game word reported with a feedback.
    void Bind(const std::u16string& word, const std::string& formattedWord, const std::string& definition,
              std::optional<bool> wordFeedback);
    void SetSlideOffset(float offsetX);
    // Disabling also drops a locked drag axis.
    void SetDragEnabled(bool isEnabled);
    void Clear();
    void ApplyWordFeedback(bool isLiked);
    void ResetFeedbackState();

    // ---- queries ----
    const std::u16string& Word() const { return _word; }
    float SlideOffset() const { return _slideOffset; }
    bool IsDragEnabled() const { return _isDragEnabled; }
    InGameDictionaryDragAxis DragAxis() const { return _dragAxis; }
    std::optional<bool> WordFeedback() const { return _wordFeedback; }
    const std::string& GetWordText() const;
    const std::string& GetDefinitionText() const;
    float GetContentHeight() const;  // the content's height as laid out
    float GetContentY() const;       // 0 at the top, growing as the content scrolls up
    float GetMaxVerticalScroll() const;
    float GetViewportHeight() const;
    VorelButton* GetLikeButton() const { return _likeButton.Get(); }
    VorelButton* GetDislikeButton() const { return _dislikeButton.Get(); }
    engine::ui::RectTransform* GetButtonsParent() const { return _buttonsParent.Get(); }
    engine::ui::RectTransform* GetWordTextRect() const;
    // Which holder each button shows: 0 default, 1 active, 2 deactive.
    int GetLikeLook() const;
    int GetDislikeLook() const;

    // ---- pointer drags ----
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

private:
    void OnLikeButtonClicked();
    void OnDislikeButtonClicked();
    void SetFeedback(bool isLiked);
    void ApplyFeedbackParents();
    void AlignButtonsParentToWord();
    void ResetWordLayout();
    void ResetButtonsParentPosition();
    void RefreshScroll();
    void DisableScrollRect();
    void ResizeDefinitionToPreferredHeight();
    void ResetContentPosition();
    void ApplyVerticalScroll(float deltaY);
    engine::Vector2 GetLocalDragDelta(const engine::ui::PointerEventData& eventData) const;
    bool ToParentLocal(engine::Vector2 screenPoint, const engine::ui::Camera* camera, engine::Vector2& local) const;

    // Set by the template.
    engine::WeakRef<VorelText> _wordText;
    engine::WeakRef<VorelText> _definitionText;
    engine::WeakRef<VorelButton> _likeButton;
    engine::WeakRef<VorelButton> _dislikeButton;
    engine::WeakRef<engine::ui::ScrollRect> _scrollRect;
    engine::WeakRef<engine::ui::RectTransform> _content;
    engine::WeakRef<engine::ui::RectTransform> _buttonsParent;
    engine::WeakRef<engine::GameObject> _likeDefaultParent;
    engine::WeakRef<engine::GameObject> _likeActiveParent;
    engine::WeakRef<engine::GameObject> _likeDeactiveParent;
    engine::WeakRef<engine::GameObject> _dislikeDefaultParent;
    engine::WeakRef<engine::GameObject> _dislikeActiveParent;
    engine::WeakRef<engine::GameObject> _dislikeDeactiveParent;

    engine::ui::RectTransform* _rectTransform = nullptr;
    float _defaultContentHeight = 0.0f;
    float _defaultWordTextWidth = 0.0f;
    float _defaultButtonsParentX = 0.0f;
    float _slideOffset = 0.0f;
    float _horizontalDragOffset = 0.0f;
    float _verticalContentStartY = 0.0f;
    bool _isDragEnabled = true;
    bool _isDragging = false;  // a drag began while dragging was enabled
    InGameDictionaryDragAxis _dragAxis = InGameDictionaryDragAxis::None;
    engine::Vector2 _dragStartScreenPosition{};
    const engine::ui::Camera* _dragCamera = nullptr;
    WordFeedbackCallback _onWordFeedback;
    DragCallback _onHorizontalDrag;
    DragCallback _onHorizontalDragEnd;
    std::optional<bool> _wordFeedback;
    std::u16string _word;
};
