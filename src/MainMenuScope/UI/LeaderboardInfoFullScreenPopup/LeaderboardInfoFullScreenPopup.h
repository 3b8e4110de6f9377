/*
 * Declares the popup view that its controller fills with text and that sends its close click back
 * to that controller. The template functions build it, Initialize and Reset bracket its use, and
 * OnShown and OnHide bracket each showing. The delays and durations all feed one sequence, so
 * changing one can shift the moment the popup becomes closable.
 */
#pragma once
#include <array>
#include <string>

#include "ApplicationScope/UI/VorelButton.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class LeaderboardInfoFullScreenPopupController;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// The race explained in three steps, each a description beside its picture. The screen holds the
// menu lock while shown; its full-screen close button, bound to the gameplay lock, answers only
// once the whole animation has played.
class LeaderboardInfoFullScreenPopup final : public BaseFullScreenPopup {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardInfoFullScreenPopup";
    static constexpr const char* INPUT_LOCK_KEY = "LeaderboardInfoFullScreenPopup";
    static constexpr int INFO_COUNT = 3;
    // Zero-based, so this is the middle row; its description enters from the right and its picture
    // stands on the right.
    static constexpr int RIGHT_SIDE_INFO_INDEX = 1;
    static constexpr float OPEN_SOUND_DELAY = 0.1f;
    static constexpr float INITIAL_ANIMATION_DELAY = 0.15f;
    static constexpr float DELAY_BETWEEN_INFOS = 0.4f;
    // Pictures and the tap line grow to this scale first and then shrink to 1, taking 0.3 + 0.16 =
    // 0.46 seconds together.
    static constexpr float IMAGE_SCALE_UP_VALUE = 1.06f;
    static constexpr float IMAGE_SCALE_UP_DURATION = 0.3f;
    static constexpr float IMAGE_SCALE_DOWN_DURATION = 0.16f;
    static constexpr float DESCRIPTION_MOVE_DELAY = 0.08f;
    static constexpr float DESCRIPTION_MOVE_DURATION = 0.38f;
    // Distance past the resting place, always in the direction the description is travelling.
    static constexpr float DESCRIPTION_OVERSHOOT_OFFSET = 12.0f;
    static constexpr float DESCRIPTION_SETTLE_DURATION = 0.16f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BaseFullScreenPopupController& controller) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { PlayInfoShowAnimation(); }

    void SetHeaderText(const std::string& text);
    void SetFirstInfoText(const std::string& text);
    void SetSecondInfoText(const std::string& text);
    void SetThirdInfoText(const std::string& text);
    void SetTapToContinueText(const std::string& text);
    void OnCloseButtonClicked();

    VorelButton* GetCloseButton() const { return _closeButton.Get(); }
    bool IsCloseButtonActive() const;
    bool IsShowAnimationRunning() const { return _infoShowSequence.IsActive(); }
    const std::string& InfoText(int index) const;

private:
    void PlayInfoShowAnimation();
    void RestoreVisualState();
    void SetText(const engine::WeakRef<VorelText>& label, const std::string& text);

    LeaderboardInfoFullScreenPopupController* _popupController = nullptr;
    // BuildTemplate fills these weak references. Get() gives null once a widget is gone, so each
    // use tests it first.
    engine::WeakRef<VorelButton> _closeButton;
    engine::WeakRef<VorelText> _headerText;
    std::array<engine::WeakRef<VorelText>, INFO_COUNT> _infoTexts;
    engine::WeakRef<VorelText> _tapToContinueText;
    engine::WeakRef<engine::ui::RectTransform> _tapToContinueRect;
    std::array<engine::WeakRef<engine::ui::RectTransform>, INFO_COUNT> _descriptionRects;
    std::array<engine::WeakRef<engine::ui::RectTransform>, INFO_COUNT> _imageRects;
    // Resting x of each description, saved by Initialize; both the slide-in and the restore return
    // to these values.
    std::array<float, INFO_COUNT> _descriptionXs{};
    engine::Sequence _infoShowSequence;
    // Taken in OnShown and released in OnHide or Reset.
    VorelLockHold _inputLockHold;
};
