/*
 * Declares the feedback popup and the state it keeps between calls. BuildTemplate fills the weak
 * references, Initialize records the resting position, the label colours and the input
 * connections, and the two sequences carry movement that may still be running. OnShown, OnHide and
 * Reset bring that state back to its starting point, so new state that changes during a showing
 * needs restoring there too.
 */
#pragma once
#include <string>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/core/Event.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"
#include "engine/ui/InputField.h"

class ShareFeedbackPopupController;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

// The feedback form after a low rating: a text box, share once something is typed, and a short
// thank-you as it closes after sharing. The panel rises above an on-screen keyboard.
class ShareFeedbackPopup final : public BasePopup {
public:
    // In canvas units; CalculateKeyboardOffset multiplies it by the canvas scale before adding it
    // to pixel heights.
    static constexpr float KEYBOARD_PADDING = 48.0f;
    static constexpr float KEYBOARD_HEIGHT_RATIO_THRESHOLD = 0.12f;
    static constexpr float KEYBOARD_HEIGHT_FALLBACK_RATIO = 0.4f;
    static constexpr float KEYBOARD_MOVE_DURATION = 0.25f;
    // Used for three steps of the closing: the panel out, the thank-you in and the thank-you out.
    static constexpr float PANEL_SCALE_DURATION = 0.28f;
    // Where the panel stops shrinking and the thank-you starts growing; the two must match for the
    // swap to look smooth.
    static constexpr float PANEL_HIDE_SCALE = 0.87f;
    static constexpr float THANKS_VISIBLE_DURATION = 1.0f;
    // The fourth number is the alpha, so switched-off captions are partly see-through.
    static constexpr engine::ui::Color INACTIVE_BUTTON_TEXT_COLOR = engine::ui::Color::FromBytes(57, 57, 57, 134);

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }
    engine::Routine StartHideAnimation() override;

    void OnShareButtonClicked();
    void StartKeyboardAvoidance();
    void UpdateKeyboardOffset();
    // Canvas units the panel rises so the input's bottom stays KEYBOARD_PADDING above a keyboard
    // keyboardHeightScreen pixels high; 0 when it is clear already.
    float CalculateKeyboardOffset(float keyboardHeightScreen) const;
    float GetKeyboardHeightScreen() const;
    // Passing false snaps the panel back, for opening and closing; true slides it over
    // KEYBOARD_MOVE_DURATION.
    void RestorePopupPosition(bool animate);
    void RestoreThanksVisualState();
    void CloseFeedbackInput();
    void SetShareButtonActive(bool isActive);

    // ---- queries ----
    engine::ui::InputField* GetFeedbackInput() const { return _feedbackInput.Get(); }
    VorelButton* GetHideButton() const { return _hideButton.Get(); }
    VorelPressEffectButton* GetShareButton() const { return _shareButton.Get(); }
    bool IsShareActive() const;
    bool IsThanksShown() const;
    float CurrentKeyboardOffset() const { return _currentKeyboardOffset; }

private:
    void OnInputChanged(const std::string& text);

    // Weak references to widgets that live in the popup's object tree; check Get() for null before
    // use.
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<VorelPressEffectButton> _shareButton;
    engine::WeakRef<engine::GameObject> _buttonActivePanel;
    engine::WeakRef<engine::GameObject> _buttonInactivePanel;
    engine::WeakRef<engine::ui::InputField> _feedbackInput;
    engine::WeakRef<engine::ui::Text> _inputPlaceholderText;
    engine::WeakRef<engine::GameObject> _thanksContainer;
    engine::WeakRef<VorelText> _thanksText;
    engine::WeakRef<VorelText> _shareButtonText;
    engine::WeakRef<engine::ui::RectTransform> _popupPanel;
    engine::WeakRef<engine::ui::RectTransform> _inputRectTransform;
    // Not owned. Null before Initialize, after Reset, and when the controller is of another type.
    ShareFeedbackPopupController* _popupController = nullptr;
    // Holds either the endless keyboard tracking or the slide back to rest, never both.
    engine::Sequence _keyboardAvoidSequence;
    engine::Sequence _thanksHideSequence;
    engine::ui::Color _shareButtonOutlineDefaultColor0 = engine::ui::Color::White();
    engine::ui::Color _shareButtonOutlineDefaultColor1 = engine::ui::Color::White();
    // The panel's position without a keyboard, on which each raised position is based.
    engine::Vector2 _popupPanelRestAnchoredPosition{};
    // How far the panel is raised now, in canvas units; the next calculation subtracts it from the
    // measured position.
    float _currentKeyboardOffset = 0.0f;
    // True from a click on share until RestoreThanksVisualState.
    bool _hideWithThanks = false;
    engine::Event<const std::string&>::Connection _valueChanged;
    engine::Event<const std::string&>::Connection _selected;
    engine::Event<const std::string&>::Connection _endEdit;
};
