/*
 * Shows, fades and hides a full-size tinted image and passes presses and releases on it to
 * replaceable handlers. Activate is the main entry: it drops a running fade, records the new
 * state, then switches at once or starts a tween. _isActive changes as soon as a close begins,
 * while the object stays active until the fade completes, so taps in between are caught but
 * ignored. Tween callbacks capture this, which is why OnDestroy kills the fade.
 */
#include "Core/UISystem/Components/PopupOverlay.h"

#include <utility>

#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Interfaces/IUIFeedback.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

PopupOverlay& PopupOverlay::Create(engine::GameObject& parent, std::string name, std::string logTag, std::string fadeWarning) {
    engine::ui::RectTransform& rect = UIBuilder::CreateStretched(name, parent);
    engine::ui::Image& image = UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::WHITE_SPRITE, DEFAULT_COLOR_ALPHA, true);
    auto& overlay = rect.GetGameObject().AddComponent<PopupOverlay>();
    overlay._image = &image;
    overlay._logTag = std::move(logTag);
    overlay._fadeWarning = std::move(fadeWarning);
    // Hidden through the object itself, so the home layer, which is set later, plays no part here.
    rect.GetGameObject().SetActive(false);
    return overlay;
}

void PopupOverlay::ClearHandlers() {
    _onPointerUp = nullptr;
    _onPointerDown = nullptr;
    _clickSoundType = SoundType::Undefined;
    _isHapticEnabled = false;
}

void PopupOverlay::KillFade(bool complete) {
    if (_fade.IsActive()) _fade.Kill(complete);
}

void PopupOverlay::SetShown(bool shown) {
    if (shown) {
        if (_homeLayer != nullptr) _homeLayer->SetActive(true);
        // The overlay may have been moved to another layer, so its present parent is switched on
        // as well as the home layer.
        if (GetGameObject().Parent() != nullptr) GetGameObject().Parent()->SetActive(true);
        GetGameObject().SetActive(true);
        return;
    }
    GetGameObject().SetActive(false);
    // The home layer holds nothing else; a layer it was lent to keeps its other views.
    if (_homeLayer != nullptr && GetGameObject().Parent() == _homeLayer) _homeLayer->SetActive(false);
}

void PopupOverlay::Activate(bool isActive, Action onPointerUp, Action onPointerDown, float duration, float opacity,
                            SoundType clickSoundType, bool isHapticEnabled, bool isAllBlack) {
    if (_fade.IsActive()) {
        TavrixLog::WarningLog(_fadeWarning, _logTag);
        ClearHandlers();
        // Stopped without completing, so that the callback of an earlier close cannot hide an
        // overlay that is being opened again.
        KillFade(false);
    }
    _isActive = isActive;
    if (_image == nullptr) return;
    // Zero or a negative duration takes this path and creates no tween.
    if (duration <= 0.0f) {
        if (isActive) {
            _onPointerUp = std::move(onPointerUp);
            _onPointerDown = std::move(onPointerDown);
            _clickSoundType = clickSoundType;
            _isHapticEnabled = isHapticEnabled;
            _image->SetColor((isAllBlack ? ALL_BLACK_COLOR : DEFAULT_COLOR).WithAlpha(opacity));
            SetShown(true);
        } else {
            ClearHandlers();
            SetShown(false);
            _image->SetColor(DEFAULT_COLOR);
        }
        return;
    }
    if (isActive) {
        // Starts from the transparent form of the same tint, so only alpha has to move. With
        // opacity 0.6 it runs from 0 to 0.6; all black ignores opacity and runs to 1.
        _image->SetColor(isAllBlack ? ALL_BLACK_COLOR_ALPHA : DEFAULT_COLOR_ALPHA);
        const float target = isAllBlack ? ALL_BLACK_COLOR.a : opacity;
        // Handlers are in place before the fade starts, so taps already count while the overlay is
        // fading in.
        _onPointerUp = std::move(onPointerUp);
        _onPointerDown = std::move(onPointerDown);
        _clickSoundType = clickSoundType;
        _isHapticEnabled = isHapticEnabled;
        SetShown(true);
        _fade = engine::Tweens::Fade(*_image, target, duration);
        _fade.SetEase(engine::Ease::OutQuad);
        return;
    }
    // An all-black close starts from opaque black, whatever tint the image had.
    if (isAllBlack) _image->SetColor(ALL_BLACK_COLOR);
    ClearHandlers();
    _fade = engine::Tweens::Fade(*_image, 0.0f, duration);
    _fade.SetEase(engine::Ease::OutQuad).OnComplete([this] {
        // Hide first, then restore the default tint, whose alpha is 150/255; in the other order
        // the overlay would be drawn dimmed again before it goes.
        SetShown(false);
        if (_image != nullptr) _image->SetColor(DEFAULT_COLOR);
    });
}

void PopupOverlay::FadeOut(float fadeDuration) {
    ClearHandlers();
    _isActive = false;
    // Completing brings a half-done fade-in to its target alpha first, so the fade below starts
    // from there.
    KillFade(true);
    if (_image == nullptr) return;
    _fade = engine::Tweens::Fade(*_image, 0.0f, fadeDuration);
    _fade.SetEase(engine::Ease::OutQuad).OnComplete([this] {
        GetGameObject().SetActive(false);
        if (_homeLayer != nullptr) _homeLayer->SetActive(false);
    });
}

bool PopupOverlay::IsShown() const { return _isActive && GetGameObject().ActiveSelf(); }

// Not a test of visibility, because a closed overlay gets its default tint back; use IsShown for
// that.
float PopupOverlay::CurrentAlpha() const { return _image != nullptr ? _image->Alpha() : 0.0f; }

void PopupOverlay::OnDestroy() {
    KillFade(false);
    ClearHandlers();
}

void PopupOverlay::OnPointerDown(engine::ui::PointerEventData& eventData) {
    (void)eventData;
    if (!_isActive) return;
    // The handler may re-point the overlay at the next screen; run a copy.
    const Action handler = _onPointerDown;
    if (handler) handler();
}

void PopupOverlay::OnPointerUp(engine::ui::PointerEventData& eventData) {
    (void)eventData;
    if (!_isActive) return;
    if (_feedback != nullptr) {
        // Feedback comes before the handler, which may call Activate and replace the sound and
        // haptic settings of this tap.
        _feedback->PlayClickSound(_clickSoundType);
        if (_isHapticEnabled) _feedback->PlaySelectionHaptic();
    }
    // Copied for the same reason as in OnPointerDown: replacing a std::function while it runs
    // would destroy the code being executed.
    const Action handler = _onPointerUp;
    if (handler) handler();
}
