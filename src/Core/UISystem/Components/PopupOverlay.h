#pragma once
#include <functional>
#include <string>

#include "Core/UISystem/Data/SoundType.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"
#include "engine/ui/PointerEvents.h"

class IUIFeedback;
namespace engine::ui {
class Image;
}

// A dimming overlay (under the popups or under the panels): a screen-size image that catches taps
// outside the screen above it and hands presses and releases to whoever switched it on.
// Main thread only.
class PopupOverlay final : public engine::Component,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IPointerUpHandler {
public:
    using Action = std::function<void()>;

    static constexpr engine::ui::Color DEFAULT_COLOR{0.0f, 0.0f, 41.0f / 255.0f, 150.0f / 255.0f};
    static constexpr engine::ui::Color DEFAULT_COLOR_ALPHA{0.0f, 0.0f, 41.0f / 255.0f, 0.0f};
    static constexpr engine::ui::Color ALL_BLACK_COLOR{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::ui::Color ALL_BLACK_COLOR_ALPHA{0.0f, 0.0f, 0.0f, 0.0f};

    // Builds the overlay under parent, inactive. logTag and fadeWarning name it in the log.
    static PopupOverlay& Create(
        engine::GameObject& parent, std::string name = "PopupOverlay", std::string logTag = "Overlay",
        std::string fadeWarning = "Multiple overlay fade animations are active. Killing the previous one.");

    // duration 0 switches at once; opacity is the target alpha 0..1 (1 when all black).
    void Activate(bool isActive, Action onPointerUp, Action onPointerDown, float duration, float opacity,
                  SoundType clickSoundType, bool isHapticEnabled, bool isAllBlack = false);
    // Forgets the handlers, finishes a running fade and fades out over fadeDuration.
    void FadeOut(float fadeDuration);
    void ClearHandlers();

    // Plays the click sound and vibration of a tap; null keeps taps silent.
    void SetFeedback(IUIFeedback* feedback) { _feedback = feedback; }

    bool IsShown() const;  // active and not fading out
    float CurrentAlpha() const;
    engine::ui::Image* GetImage() const { return _image; }
    // The layer it lives on when nobody moved it; only that layer is hidden with it.
    void SetHomeLayer(engine::GameObject* layerContent) { _homeLayer = layerContent; }

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnDestroy() override;

private:
    void SetShown(bool shown);
    void KillFade(bool complete);

    engine::ui::Image* _image = nullptr;
    engine::GameObject* _homeLayer = nullptr;
    IUIFeedback* _feedback = nullptr;  // outlives the overlay (an application service)
    engine::Tween _fade;
    Action _onPointerUp;
    Action _onPointerDown;
    SoundType _clickSoundType = SoundType::Undefined;
    bool _isHapticEnabled = false;
    bool _isActive = false;
    std::string _logTag;
    std::string _fadeWarning;
};
