#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Text;

// A choice among text options, shown in a caption text. A click moves to the next option (the
// debug options use it; there is no drop-down list to open). Value -1 means none selected.
class Dropdown : public Component, public IPointerClickHandler {
public:
    const std::vector<std::string>& Options() const { return _options; }
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();
    int Value() const { return _value; }
    // Clamped to -1 .. count - 1; raises OnValueChanged when it changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    Text* CaptionText() const;
    void SetCaptionText(Text* text);
    void RefreshShownValue();
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }

    Event<int> OnValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Set(int index, bool notify);

    std::vector<std::string> _options;
    int _value = 0;
    WeakRef<Text> _caption;
    bool _interactable = true;
};

}  // namespace engine::ui
