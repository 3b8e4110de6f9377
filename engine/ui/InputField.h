#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Text;

// A one-line text entry. A click focuses it; while focused, typed text from engine::Input (and
// Backspace / Return) edits `Text()`, which the text component shows (the placeholder shows while
// the text is empty). Return, a click elsewhere or DeactivateInputField ends editing with
// OnEndEdit. The character limit counts code points; 0 means none.
class InputField : public Component, public IPointerClickHandler {
public:
    const std::string& GetText() const { return _text; }
    // Sets the text (cut to the limit) and raises OnValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    Text* TextComponent() const;
    void SetTextComponent(Text* text);
    GameObject* Placeholder() const;
    void SetPlaceholder(GameObject* placeholder);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool IsFocused() const { return _focused; }

    void ActivateInputField();
    void DeactivateInputField();
    // Feeds typed UTF-8 text as if typed (the Update reads engine::Input through this).
    void AppendTyped(std::string_view utf8);
    void Backspace();

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;
    Event<const std::string&> OnSelect;

    void OnPointerClick(PointerEventData& eventData) override;
    void Update() override;
    void OnDisable() override;
    void Start() override { Refresh(); }

private:
    void Refresh();

    std::string _text;
    int _characterLimit = 0;
    WeakRef<Text> _textComponent;
    WeakRef<GameObject> _placeholder;
    bool _interactable = true;
    bool _focused = false;
    int64_t _focusFrame = -1;
};

}  // namespace engine::ui
