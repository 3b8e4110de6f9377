/*
 * Edits one string, with typed characters and Backspace both ending in SetText, which cuts to the
 * limit, refreshes the shown text and then raises OnValueChanged. Focus is a flag switched by
 * ActivateInputField and DeactivateInputField, which return early when there is nothing to switch,
 * so their events fire once per change. Update polls input only while the flag is set.
 */
#include "engine/ui/InputField.h"

#include "engine/loop/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine::ui {

Text* InputField::TextComponent() const { return _textComponent.Get(); }

GameObject* InputField::Placeholder() const { return _placeholder.Get(); }

namespace {

// This frame's typed text, when the platform input offers one (Input::InputString()).
template <typename I>
std::string TypedThisFrame() {
    // Checked at compile time against the template parameter, so an input class without
    // InputString still builds and the field simply receives no typed text.
    if constexpr (requires { I::InputString(); }) {
        return std::string(I::InputString());
    } else {
        return {};
    }
}

// Cuts by code points, so a multi-byte character is never split: limit 2 turns the four bytes of
// "aéb" into "aé".
std::string Limit(std::string text, int limit) {
    if (limit <= 0) return text;
    std::u32string cps = DecodeUtf8(text);
    if (cps.size() <= static_cast<size_t>(limit)) return text;
    cps.resize(static_cast<size_t>(limit));
    return EncodeUtf8(cps);
}

}  // namespace

void InputField::SetText(std::string text) {
    text = Limit(std::move(text), _characterLimit);
    // Unchanged text stops here, so a handler that sets the same text again does not loop.
    if (text == _text) return;
    _text = std::move(text);
    Refresh();
    OnValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    _text = Limit(std::move(text), _characterLimit);
    Refresh();
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = std::max(0, limit);
    // Runs the current text through the new limit; OnValueChanged fires only if that shortened it.
    SetText(_text);
}

void InputField::SetTextComponent(Text* text) {
    _textComponent.Reset(text);
    Refresh();
}

void InputField::SetPlaceholder(GameObject* placeholder) {
    _placeholder.Reset(placeholder);
    Refresh();
}

void InputField::Refresh() {
    if (Text* text = _textComponent.Get()) {
        text->SetRichTextEnabled(false);  // typed '<' must show as typed
        text->SetText(_text);
    }
    if (GameObject* placeholder = _placeholder.Get()) placeholder->SetActive(_text.empty());
}

void InputField::ActivateInputField() {
    if (!_interactable || _focused) return;
    _focused = true;
    // Remembered so that Update does not take a press in this same frame for one that ends
    // editing.
    _focusFrame = Time::FrameCount();
    OnSelect.Invoke(_text);
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    _focused = false;
    OnEndEdit.Invoke(_text);
}

void InputField::AppendTyped(std::string_view utf8) {
    if (!_focused || utf8.empty()) return;
    std::string filtered;
    for (char c : utf8) {
        if (c == '\n' || c == '\r') continue;  // one line; Return ends editing instead
        if (c == '\b') {
            if (!filtered.empty()) {
                filtered.pop_back();
            } else {
                // Edits the stored text at once, before the remaining characters are added: "\bx"
                // on "ab" gives "a", then "ax", with two change events.
                Backspace();
            }
            continue;
        }
        filtered.push_back(c);
    }
    SetText(_text + filtered);
}

void InputField::Backspace() {
    if (!_focused || _text.empty()) return;
    std::u32string cps = DecodeUtf8(_text);
    // The empty check above matters, as pop_back needs at least one element.
    cps.pop_back();
    SetText(EncodeUtf8(cps));
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    if (!_focused) return;
    if (!_interactable) {
        DeactivateInputField();
        return;
    }
    // Typed text goes in before Return is tested, so characters arriving in the same frame are
    // part of what OnEndEdit reports.
    AppendTyped(TypedThisFrame<Input>());
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
        return;
    }
    // A press elsewhere ends editing (not the press that focused us).
    if (Input::GetMouseButtonDown(0) && Time::FrameCount() != _focusFrame) {
        GameObject* pressed = EventSystem::CurrentPressed();
        if (pressed == nullptr || !pressed->GetTransform().IsChildOf(GetTransform())) DeactivateInputField();
    }
}

// Without this a field disabled while being edited would still be focused when enabled again.
void InputField::OnDisable() { DeactivateInputField(); }

}  // namespace engine::ui
