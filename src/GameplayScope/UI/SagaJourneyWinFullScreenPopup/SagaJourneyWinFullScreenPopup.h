#pragma once
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"

class SagaJourneyWinFullScreenPopupController;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class ParticleSystem;
}  // namespace engine::ui

// The saga win screen: a ribbon, "Well done", the earth and confetti.
class SagaJourneyWinFullScreenPopup final : public BaseFullScreenPopup {
public:
    static constexpr float RIBBON_ANIMATION_DURATION = 0.9f;
    static constexpr float TEXT_FADE_DELAY = 0.35f;
    static constexpr float TEXT_FADE_DURATION = 0.25f;
    static constexpr float ICON_DELAY_AFTER_TEXT = 0.05f;
    static constexpr float ICON_SECOND_DELAY = 0.08f;
    static constexpr float ICON_SCALE_DURATION = 0.45f;
    static constexpr float HOLD_DURATION = 0.6f;
    static constexpr float POPUP_FADE_OUT_LEAD = 0.15f;
    static constexpr float POPUP_FADE_OUT_DURATION = 0.3f;
    static constexpr float EXIT_TEXT_FADE_TIME = 0.58f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void CreateMembers() override;
    void Initialize(BaseFullScreenPopupController& controller) override;
    void Reset() override;
    void OnHide() override;
    void StartShowAnimation() override;
    void StartHideAnimation() override;

    void SetWinText(const std::string& text);
    const std::string& GetWinText() const;
    float PopupFadeOutDuration() const { return POPUP_FADE_OUT_DURATION; }

private:
    void RestoreVisualState();

    SagaJourneyWinFullScreenPopupController* _popupController = nullptr;
    engine::WeakRef<engine::ui::CanvasGroup> _popupCanvasGroup;
    engine::WeakRef<engine::GameObject> _ribbon;
    engine::WeakRef<VorelText> _winText;
    engine::WeakRef<engine::GameObject> _earthImage;
    engine::WeakRef<engine::ui::ParticleSystem> _screenOpenEffect;
    engine::Vector3 _winIcon2OriginalScale{1.0f, 1.0f, 1.0f};
};
