#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

// A value between a minimum and a maximum shown as a fill rectangle (its anchors span the
// filled part of its parent) and an optional handle. Dragging across it sets the value while it
// is interactable. Progress bars use it without interaction.
class Slider : public Component, public IPointerDownHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction : uint8_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    float Value() const { return _value; }
    // Clamped (and rounded with whole numbers); raises OnValueChanged when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;  // 0..1 over the range (0 when the range is empty)
    void SetNormalizedValue(float t);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d);
    RectTransform* FillRect() const;
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rect);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }

    Event<float> OnValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FromPointer(const PointerEventData& eventData);

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    Direction _direction = Direction::LeftToRight;
    WeakRef<RectTransform> _fill;
    WeakRef<RectTransform> _handle;
    bool _interactable = true;
};

}  // namespace engine::ui
