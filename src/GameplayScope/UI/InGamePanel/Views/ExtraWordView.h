/*
 * Declares a panel widget whose parts are held by weak references, next to the timing and size
 * constants for its animations and tooltip. Create takes the parent object and returns the
 * component, while the panel controller arrives separately through Initialize, so the controller
 * pointer is null between the two calls. The tooltip and the hit each have their own sequence
 * member, so one can be handled without the other. The queries hand out plain values and pointers,
 * so a caller can read the state without walking the child objects.
 */
#pragma once
#include <string>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class InGamePanelController;
class VorelPressEffectButton;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace engine::ui

// The extra-word meter: a fill, a count, a full badge, a hit when a word lands, the tooltip for
// a word found again, and the button that opens the extra-words popup. Main thread only.
class ExtraWordView final : public engine::Component {
public:
    static constexpr float VIEW_PROGRESS_FILL_DURATION = 0.3f;
    // The hit constants form one timeline: the first phase runs from 0.0 to 0.15, the second from
    // 0.2 to 0.4, and the 0.05 between them is a hold. The text change at 0.1 falls inside the
    // first phase.
    static constexpr float VIEW_HIT_SCALE_UP_START_TIME = 0.0f;
    static constexpr float VIEW_HIT_SCALE_UP_DURATION = 0.15f;
    static constexpr float VIEW_HIT_SCALE_UP_VALUE = 0.85f;
    static constexpr float VIEW_HIT_SCALE_DOWN_START_TIME = 0.2f;
    static constexpr float VIEW_HIT_SCALE_DOWN_DURATION = 0.2f;
    static constexpr float VIEW_HIT_SCALE_DOWN_VALUE = 1.0f;
    static constexpr float VIEW_HIT_TEXT_CHANGE_START_TIME = 0.1f;
    static constexpr float VIEW_NOTIFICATION_SCALE_DELAY = 0.0f;
    static constexpr float VIEW_NOTIFICATION_SCALE_DURATION = 0.4f;
    static constexpr float MIDDLE_PIECE_WIDTH = 59.0f;
    static constexpr float TOOLTIP_MIN_WIDTH = 259.0f;
    static constexpr float TOOLTIP_MAX_WIDTH = 500.0f;
    // Growing by this step from STARTING_WIDTH, 24 extra letters give 259 + 240 = 499, and one
    // more gives 509, past TOOLTIP_MAX_WIDTH.
    static constexpr float WIDTH_OFFSET_EACH_LETTER = 10.0f;
    static constexpr float STARTING_WIDTH = 259.0f;
    static constexpr int STARTING_WIDTH_LETTER_AMOUNT = 3;
    // Played back to back, the three tooltip times add up to 0.15 + 0.5 + 0.15 = 0.8.
    static constexpr float TOOLTIP_SCALE_UP_DURATION = 0.15f;
    static constexpr float TOOLTIP_VISIBLE_DURATION = 0.5f;
    static constexpr float TOOLTIP_SCALE_DOWN_DURATION = 0.15f;

    static ExtraWordView& Create(engine::GameObject& parent);

    void Initialize(InGamePanelController& controller);
    void Reset();
    void SetNo3LetterLevelState(bool isNo3LetterLevel);
    void UpdateProgress(int current, int total, bool isInstant);
    void SetVisible(bool isVisible);
    bool IsVisible() const;
    void SetTutorialClickMode(bool enabled);
    void ShowDuplicateExtraWordTooltip(const std::u16string& word);
    void HideTooltip();

    // Tooltip width for a word of letterCount letters, clamped.
    static float GetTooltipWidth(int letterCount);

    engine::ui::RectTransform* GetRectTransform() const;
    engine::Transform* GetHitTargetTransform() const;  // the button: extra words fly there
    // Goes through the weak reference on each call, so test the result for null and fetch it again
    // rather than storing it.
    VorelPressEffectButton* GetButton() const { return _showExtraWordPopupButton.Get(); }
    float GetFillAmount() const;
    const std::string& GetAmountText() const;
    bool IsFull() const;
    bool IsNotificationShown() const;
    bool IsTooltipVisible() const;
    const std::string& GetTooltipText() const;
    const engine::ui::ParticleSystem* GetHitEffect() const;

private:
    void ApplyFullState(bool isFull, int total, bool isBadgeInstant);
    void PlayHitAnimation(float fill, int current, int total, bool playParticles, bool popBadge);
    void BindButton(bool withInputLock);

    // Borrowed, not owned. Unlike the scene parts below it is a raw pointer, so nothing here
    // notices when the controller is destroyed.
    InGamePanelController* _panelController = nullptr;
    engine::WeakRef<VorelText> _amountText;
    engine::WeakRef<VorelText> _fullAmountText;
    engine::WeakRef<VorelPressEffectButton> _showExtraWordPopupButton;
    engine::WeakRef<engine::ui::Image> _fillImage;
    engine::WeakRef<engine::GameObject> _fullParent;
    engine::WeakRef<engine::ui::ParticleSystem> _extraWordHitEffect;
    engine::WeakRef<engine::GameObject> _notificationTransform;
    engine::WeakRef<engine::GameObject> _no3LetterLevelObject;
    engine::WeakRef<engine::GameObject> _tooltipObject;
    engine::WeakRef<VorelText> _tooltipText;
    engine::WeakRef<engine::GameObject> _tooltipLeftPiece;
    engine::WeakRef<engine::GameObject> _tooltipRightPiece;
    engine::Sequence _tooltipSequence;
    engine::Sequence _extraWordHitSequence;
};
