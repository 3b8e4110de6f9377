/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle rectangle.
 * Pointer presses and drags become a fraction of the slider's own rectangle, then a value, and
 * arrive in Set like values given by code. Set limits and rounds the value, redraws, and raises
 * the event last.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

RectTransform* Slider::FillRect() const { return _fill.Get(); }

RectTransform* Slider::HandleRect() const { return _handle.Get(); }

void Slider::SetMinValue(float v) {
    _min = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    _max = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, true);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
    // Avoids dividing by an empty range. A reversed range still works: from 10 to 0, a value of 2
    // gives -8 / -10 = 0.8.
    if (std::fabs(_max - _min) < 1e-9f) return 0.0f;
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fill.Reset(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handle.Reset(rect);
    UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
    // std::clamp needs ordered bounds, and the minimum may be set above the maximum.
    const float lo = std::min(_min, _max), hi = std::max(_min, _max);
    value = std::clamp(value, lo, hi);
    if (_wholeNumbers) value = std::round(value);
    // Compared after rounding, so asking for 2.3 with whole numbers while at 2 raises nothing. The
    // visuals are updated before the event, so listeners find them current.
    const bool changed = value != _value;
    _value = value;
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool vertical = _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
    const bool reversed = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    if (RectTransform* fill = _fill.Get()) {
        // The cross axis stays stretched over the whole parent. At 0.3 the fill spans 0..0.3, or
        // 0.7..1 when reversed.
        Vector2 min{0, 0}, max{1, 1};
        float& lo = vertical ? min.y : min.x;
        float& hi = vertical ? max.y : max.x;
        if (reversed)
            lo = 1.0f - t;
        else
            hi = t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handle.Get()) {
        // Both anchors meet at one point along the slider, so the handle keeps its own size there.
        const float at = reversed ? 1.0f - t : t;
        Vector2 min{0, 0}, max{1, 1};
        if (vertical)
            min.y = max.y = at;
        else
            min.x = max.x = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::FromPointer(const PointerEventData& eventData) {
    if (!_interactable) return;
    auto* rect = RectTransform::Of(GetGameObject());
    if (rect == nullptr) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position, eventData.pressEventCamera, local)) {
        return;
    }
    const Rect r = rect->GetRect();
    const bool vertical = _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
    const bool reversed = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    const float size = vertical ? r.height : r.width;
    if (size <= 0.0f) return;
    // With the left edge at -50 and a width of 200, a local x of 0 gives 0.25, or 0.75 when
    // reversed. Points beyond the ends are clamped by SetNormalizedValue.
    float t = vertical ? (local.y - r.YMin()) / size : (local.x - r.XMin()) / size;
    if (reversed) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) { FromPointer(eventData); }

void Slider::OnDrag(PointerEventData& eventData) { FromPointer(eventData); }

}  // namespace engine::ui
