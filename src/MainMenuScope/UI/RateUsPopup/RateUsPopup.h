/*
 * Declares the rating view, its animation timings and the state behind it. The view decides how
 * many stars are chosen and whether submit is enabled; what a rating leads to is left to the
 * controller. Widgets are held by weak reference, so each use checks for null.
 */
#pragma once
#include <array>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"

class RateUsPopupController;
namespace engine {
class GameObject;
}

// The rating question: five stars that hint themselves in, and submit once one is chosen.
class RateUsPopup final : public BasePopup {
public:
    // Sizes both star arrays as well as the row built in the template.
    static constexpr int STAR_COUNT = 5;
    static constexpr float DISABLED_STAR_SCALE = 0.4f;
    static constexpr float STAR_SHOW_INITIAL_DELAY_DURATION = 0.175f;
    // Shorter than one star's 0.4 s pop, so neighbouring stars overlap.
    static constexpr float EACH_STAR_DELAY = 0.15f;
    static constexpr float STAR_SCALE_UP_VALUE = 1.25f;
    static constexpr float STAR_SCALE_UP_DURATION = 0.2f;
    static constexpr float STAR_SCALE_DOWN_DURATION = 0.2f;
    static constexpr const char* STAR_SPRITE = "rate_us_star";
    static constexpr const char* EMPTY_STAR_SPRITE = "rate_us_star_empty";
    static constexpr engine::ui::Color INACTIVE_BUTTON_TEXT_COLOR = engine::ui::Color::FromBytes(57, 57, 57, 134);

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override;

    void OnStarClicked(int starIndex);
    void UpdateStarVisuals(int starCount);
    void PlayStarShowAnimation();
    void SetSubmitButtonActive(bool isActive);
    void ResetVisualState();

    // ---- queries ----
    int ChosenStars() const { return _chosenStars; }
    int LitStarCount() const;  // star images shown
    bool IsSubmitActive() const;
    VorelButton* GetStarButton(int index) const;
    VorelButton* GetHideButton() const { return _hideButton.Get(); }
    VorelPressEffectButton* GetSubmitButton() const { return _submitButton.Get(); }
    const engine::Sequence& StarShowSequence() const { return _starShowSequence; }

private:
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<VorelPressEffectButton> _submitButton;
    // Filled by index together with _starImages: button i and image i belong to the same star.
    std::array<engine::WeakRef<VorelButton>, STAR_COUNT> _starButtons;
    std::array<engine::WeakRef<engine::ui::Image>, STAR_COUNT> _starImages;
    // SetSubmitButtonActive shows one of these two panels and hides the other.
    engine::WeakRef<engine::GameObject> _buttonActivePanel;
    engine::WeakRef<engine::GameObject> _buttonInactivePanel;
    engine::WeakRef<VorelText> _submitButtonText;
    // Not owned; cleared in Reset.
    RateUsPopupController* _popupController = nullptr;
    // Growth of the chosen stars after a tap; the hint has its own sequence, so a tap can stop one
    // and start the other.
    engine::Sequence _starEnableSequence;
    engine::Sequence _starShowSequence;
    // Normal label colours, read in Initialize and put back when submit is enabled.
    engine::ui::Color _submitButtonOutlineDefaultColor0 = engine::ui::Color::White();
    engine::ui::Color _submitButtonOutlineDefaultColor1 = engine::ui::Color::White();
    // 0 while nothing is chosen, otherwise 1 to STAR_COUNT.
    int _chosenStars = 0;
};
