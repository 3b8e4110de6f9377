#pragma once
#include <functional>

#include "Core/UISystem/Data/SoundType.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

class IUIFeedback;
namespace engine::ui {
class Image;
}

// The dimming overlay under popups: a black screen-size image that catches taps outside the
// popup and hands them to the shown popup. Main thread only.
class PopupOverlay final : public engine::Component,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IPointerUpHandler {
public:
    using Action = std::function<void()>;

    // Builds the overlay under parent, inactive.
    static PopupOverlay& Create(engine::GameObject& parent);

    // duration 0 switches at once; opacity is the target alpha 0..1.
    void Activate(bool isActive, Action onPointerUp, Action onPointerDown, float duration, float opacity,
                  SoundType clickSoundType, bool isHapticEnabled);

    // Plays the click sound and vibration of a tap; null keeps taps silent.
    void SetFeedback(IUIFeedback* feedback) { _feedback = feedback; }

    bool IsShown() const;       // active and not fading out
    float CurrentAlpha() const;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

private:
    engine::ui::Image* _image = nullptr;
    IUIFeedback* _feedback = nullptr;  // outlives the overlay (an application service)
    engine::Tween _fade;
    Action _onPointerUp;
    Action _onPointerDown;
    SoundType _clickSoundType = SoundType::Undefined;
    bool _isHapticEnabled = false;
    bool _isActive = false;
};
