#include "Core/UISystem/Components/PopupOverlay.h"

#include <utility>

#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Interfaces/IUIFeedback.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

PopupOverlay& PopupOverlay::Create(engine::GameObject& parent) {
    engine::ui::RectTransform& rect = UIBuilder::CreateStretched("PopupOverlay", parent);
    engine::ui::Image& image = UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::WHITE_SPRITE, engine::ui::Color::Clear(), true);
    auto& overlay = rect.GetGameObject().AddComponent<PopupOverlay>();
    overlay._image = &image;
    rect.GetGameObject().SetActive(false);
    return overlay;
}

void PopupOverlay::Activate(bool isActive, Action onPointerUp, Action onPointerDown, float duration, float opacity,
                            SoundType clickSoundType, bool isHapticEnabled) {
    _onPointerUp = std::move(onPointerUp);
    _onPointerDown = std::move(onPointerDown);
    _clickSoundType = clickSoundType;
    _isHapticEnabled = isHapticEnabled;
    _isActive = isActive;
    if (_fade.IsActive()) _fade.Kill(false);
    if (_image == nullptr) return;
    const float target = isActive ? opacity : 0.0f;
    if (isActive) GetGameObject().SetActive(true);
    if (duration <= 0.0f) {
        _image->SetColor(engine::ui::Color::Black().WithAlpha(target));
        if (!isActive) GetGameObject().SetActive(false);
        return;
    }
    if (!GetGameObject().ActiveSelf()) return;
    _fade = engine::Tweens::Fade(*_image, target, duration);
    if (!isActive) _fade.OnComplete([this] { GetGameObject().SetActive(false); });
}

bool PopupOverlay::IsShown() const { return _isActive && GetGameObject().ActiveSelf(); }

float PopupOverlay::CurrentAlpha() const { return _image != nullptr ? _image->Alpha() : 0.0f; }

void PopupOverlay::OnPointerDown(engine::ui::PointerEventData& eventData) {
    (void)eventData;
    if (!_isActive) return;
    if (_onPointerDown) _onPointerDown();
}

void PopupOverlay::OnPointerUp(engine::ui::PointerEventData& eventData) {
    (void)eventData;
    if (!_isActive) return;
    if (_feedback != nullptr) {
        _feedback->PlayClickSound(_clickSoundType);
        if (_isHapticEnabled) _feedback->PlaySelectionHaptic();
    }
    // The handler may re-point the overlay at the next popup; run a copy.
    const Action handler = _onPointerUp;
    if (handler) handler();
}
