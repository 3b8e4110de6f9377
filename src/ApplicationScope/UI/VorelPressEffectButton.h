#pragma once
#include <optional>
#include <string>

#include "ApplicationScope/UI/VorelButton.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine {
class GameObject;
}

// The usual raised button: while held, its face shrinks and darkens and the button sinks; on
// release it comes back. Only while interactable. The pressed colour multiplies the face's own
// colour at rest (white for a face whose sprite carries the colour). Main thread only.
class VorelPressEffectButton : public VorelButton {
public:
    static constexpr float DEFAULT_Y_CHANGE_AMOUNT = 10.0f;

    // A rounded face (raycast target) at anchor/position/size under parent, with a caption label
    // (empty until set); initialise it before use.
    static VorelPressEffectButton& Create(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                          engine::Vector2 position, engine::Vector2 size, engine::ui::Color color,
                                          const std::string& caption = {}, float fontSize = 56.0f);

    // ---- set up (what a view template fixes) -----------------------------------------------------
    // face: the image that shrinks and darkens; background: the plate under it (may be none).
    void SetImages(engine::ui::Image* baseImage, engine::ui::Image* backgroundImage);
    void SetPressScaleDuration(float seconds) { _pressScaleDuration = seconds; }
    void SetPressScaleEnd(engine::Vector3 scale) { _pressScaleEnd = scale; }
    void SetPressedColorMultiplier(engine::ui::Color color) { _pressedColorMultiplier = color; }
    // Sinks by `amount` instead of DEFAULT_Y_CHANGE_AMOUNT.
    void SetCustomYChangeAmount(float amount);

    void Initialize(VorelLock* inputLock, SoundType clickSoundType) override;
    using VorelButton::Initialize;
    void ResetButton() override;

    void Show();
    virtual void Hide();
    // A whole press and release without a pointer; a running one jumps to its end first.
    void PlayPressAnimation();
    // Takes the button's current anchored y as its rest position (after a tutorial moved it).
    void RefreshPressEffectStartingPosition();
    void SetSprite(const engine::ui::Sprite& baseSprite, const engine::ui::Sprite& backgroundSprite);

    float SinkDistance() const { return _isYChangeAmountDefault ? DEFAULT_Y_CHANGE_AMOUNT : _customYChangeAmount; }
    float RestY() const { return _transformStartingYPosition; }
    bool IsAnimating() const { return _pressEffectSequence.IsActive(); }

private:
    void OnClickDown();
    void OnClickUp();
    void AddPressTweens(engine::Sequence& sequence);
    void AddReleaseTweens(engine::Sequence& sequence);
    void RestoreRestPose();

    engine::WeakRef<engine::ui::RectTransform> _rectTransform;
    engine::WeakRef<engine::ui::Image> _baseImage;
    engine::WeakRef<engine::ui::Image> _backgroundImage;
    float _pressScaleDuration = 0.1f;
    bool _isYChangeAmountDefault = true;
    float _customYChangeAmount = 0.0f;
    engine::Vector3 _pressScaleEnd{0.95f, 0.95f, 1.0f};
    engine::ui::Color _pressedColorMultiplier{0.85f, 0.85f, 0.85f, 1.0f};
    bool _isInitialized = false;
    float _transformStartingYPosition = 0.0f;
    engine::WeakRef<engine::ui::RectTransform> _baseImageRectTransform;
    engine::ui::Color _baseRestColor = engine::ui::Color::White();
    std::optional<engine::AnimationCurve> _pressScaleCurve;
    engine::Sequence _pressEffectSequence;
};
