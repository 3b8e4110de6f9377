/*
 * Keeps one selected index within the option list and the caption in step with it, every index
 * change except clearing going through Set, where the event is raised.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace engine::ui {

Text* Dropdown::CaptionText() const { return _caption.Get(); }

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    // Clamps the old index silently: index 4 with three new options becomes 2, and an empty list
    // gives -1.
    Set(_value, false);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = -1;
    RefreshShownValue();
}

void Dropdown::SetValue(int index) { Set(index, true); }

void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify) {
    index = std::clamp(index, -1, static_cast<int>(_options.size()) - 1);
    const bool changed = index != _value;
    _value = index;
    RefreshShownValue();
    if (changed && notify) OnValueChanged.Invoke(_value);
}

void Dropdown::SetCaptionText(Text* text) {
    _caption.Reset(text);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = _caption.Get();
    if (caption == nullptr) return;
    // The index starts at 0 with no options, so the size is checked too.
    caption->SetText(_value >= 0 && static_cast<size_t>(_value) < _options.size() ? _options[static_cast<size_t>(_value)]
                                                                                  : std::string());
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!_interactable || _options.empty()) return;
    // From -1 a click selects 0; with three options 2 wraps to 0, and a lone selected option
    // raises nothing.
    SetValue((_value + 1) % static_cast<int>(_options.size()));
}

}  // namespace engine::ui
