/*
 * Holds the entrance timings of an info popup, weak references to the parts its template builds,
 * and the state of the current showing. Times are in seconds and count from the start of the
 * entrance sequence or of the info concerned. The template fills the references, Initialize adds
 * the controller and the resting positions, and the entrance then reads them all.
 */
#pragma once
#include <string>
#include <vector>

#include "ApplicationScope/UI/VorelButton.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"

class SagaJourneyInfoFullScreenPopupController;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// How the saga journey works: a header and three illustrated infos that slide in from the sides
// with their pictures popping up, then a tap-to-continue line; only then does a tap close it.
// While shown it holds the menu's input lock. Main thread only.
class SagaJourneyInfoFullScreenPopup final : public BaseFullScreenPopup {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyInfoFullScreenPopup";
    static constexpr const char* INPUT_LOCK_KEY = "SagaJourneyInfoFullScreenPopup";
    // This description rests left of the centre and comes in from the right; the other two mirror
    // it. The template and the entrance both read this index, so placement and direction stay in
    // step.
    static constexpr int RIGHT_SIDE_INFO_INDEX = 1;
    static constexpr float OPEN_SOUND_DELAY = 0.1f;
    static constexpr float INITIAL_ANIMATION_DELAY = 0.15f;
    // Shorter than the 0.62 seconds one info takes (0.08 + 0.38 + 0.16), so neighbouring infos
    // overlap.
    static constexpr float DELAY_BETWEEN_INFOS = 0.4f;
    static constexpr float IMAGE_SCALE_UP_VALUE = 1.06f;
    static constexpr float IMAGE_SCALE_UP_DURATION = 0.3f;
    static constexpr engine::Ease IMAGE_SCALE_UP_EASE = engine::Ease::OutCubic;
    static constexpr float IMAGE_SCALE_DOWN_DURATION = 0.16f;
    static constexpr engine::Ease IMAGE_SCALE_DOWN_EASE = engine::Ease::OutQuad;
    // Counted from the start of the info's picture. Together with the move of 0.38 the description
    // reaches its overshoot at 0.46, just as the picture has settled (0.3 + 0.16).
    static constexpr float DESCRIPTION_MOVE_DELAY = 0.08f;
    static constexpr float DESCRIPTION_MOVE_DURATION = 0.38f;
    static constexpr engine::Ease DESCRIPTION_MOVE_EASE = engine::Ease::OutQuad;
    static constexpr float DESCRIPTION_OVERSHOOT_OFFSET = 12.0f;
    static constexpr float DESCRIPTION_SETTLE_DURATION = 0.16f;
    static constexpr engine::Ease DESCRIPTION_SETTLE_EASE = engine::Ease::OutSine;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- lifecycle ----
    void Initialize(BaseFullScreenPopupController& controller) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override;

    // ---- commands ----
    void SetTexts(const std::string& header, const std::string& first, const std::string& second, const std::string& third);

    // ---- queries ----
    VorelButton* GetCloseButton() const { return _closeButton.Get(); }
    bool IsCloseButtonShown() const;
    bool IsShowAnimationRunning() const { return _infoShowSequence.IsActive(); }
    const std::string& GetHeaderText() const;
    std::vector<engine::ui::RectTransform*> GetDescriptionTransforms() const;
    const std::vector<engine::Vector2>& GetDescriptionOriginalPositions() const { return _descriptionOriginalPositions; }

private:
    void RestoreVisualState();
    void SetCloseButtonShown(bool isShown);
    float PopupWidth() const;

    // Set by the template.
    engine::WeakRef<VorelButton> _closeButton;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _firstInfoText;
    engine::WeakRef<VorelText> _secondInfoText;
    engine::WeakRef<VorelText> _thirdInfoText;
    engine::WeakRef<VorelText> _tapToContinueText;
    engine::WeakRef<engine::ui::RectTransform> _tapToContinueTransform;
    // Index j is the same info here, in _infoImageTransforms and in _descriptionOriginalPositions.
    std::vector<engine::WeakRef<engine::ui::RectTransform>> _descriptionTransforms;
    std::vector<engine::WeakRef<engine::ui::RectTransform>> _infoImageTransforms;

    // Set by Initialize and left as it is by Reset; null when the controller is of another type.
    SagaJourneyInfoFullScreenPopupController* _popupController = nullptr;
    // Runs the entrance only and is active until it completes or RestoreVisualState stops it.
    engine::Sequence _infoShowSequence;
    std::vector<engine::Vector2> _descriptionOriginalPositions;
    VorelLockHold _inputLockHold;  // the menu's lock while shown
};
