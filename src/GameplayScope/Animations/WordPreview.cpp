#include "GameplayScope/Animations/WordPreview.h"

#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

WordPreview& WordPreview::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("WordPreview", &parent);
    auto& preview = object.AddComponent<WordPreview>();
    engine::GameObject& textObject = engine::GameObject::Create("Text", &object);
    auto& text = textObject.AddComponent<engine::ui::Text>();
    text.SetFontSize(LETTER_FONT_SIZE);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(engine::ui::Color::White());
    text.SetSortingLayerName("Board");
    text.SetSortingOrder(5);
    preview._text = &text;
    return preview;
}

void WordPreview::Initialize(GridManager* gridManager) { _gridManager = gridManager; }

void WordPreview::Reset() {
    Hide();
    _gridManager = nullptr;
    _lastResultState = WordLetterState::Default;
}

void WordPreview::Show(const std::u16string& text) {
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
    if (_isShowing && _shownText == text) return;
    _isShowing = true;
    _shownText = text;
    _letterVisible.assign(text.size(), true);
    if (auto* label = _text.Get()) {
        label->SetEnabled(true);
        label->SetText(engine::text::Utf16ToUtf8(text));
    }
}

void WordPreview::Hide() {
    _isShowing = false;
    _shownText.clear();
    _letterVisible.clear();
    if (auto* label = _text.Get()) {
        label->SetText("");
        label->SetEnabled(false);
    }
}

void WordPreview::Hide(WordLetterState state, bool isExtraWord) {
    (void)isExtraWord;
    _lastResultState = state;
    Hide();
}

void WordPreview::Hide(WordLetterState state, const std::function<void()>& onLetterCollectSpawn, bool isExtraWord) {
    (void)isExtraWord;
    _lastResultState = state;
    // The flights read the letter positions, so they spawn before the text goes.
    if (state == WordLetterState::Correct && onLetterCollectSpawn) onLetterCollectSpawn();
    Hide();
}

engine::Vector3 WordPreview::GetLetterWorldPosition(int letterIndex) const {
    const engine::Vector3 centre = GetGameObject().GetTransform().Position();
    const float count = static_cast<float>(_shownText.size());
    const float x = (static_cast<float>(letterIndex) - (count - 1.0f) * 0.5f) * LETTER_STEP;
    return {centre.x + x, centre.y, centre.z};
}

float WordPreview::GetLetterWorldFontSize() const {
    return LETTER_FONT_SIZE * GetGameObject().GetTransform().LossyScale().y;
}

void WordPreview::ToggleLetterVisibility(int letterIndex, bool isVisible) {
    if (letterIndex < 0 || letterIndex >= static_cast<int>(_letterVisible.size())) return;
    _letterVisible[static_cast<size_t>(letterIndex)] = isVisible;
    if (auto* label = _text.Get()) label->SetCharacterAlpha(letterIndex, isVisible ? 1.0f : 0.0f);
}

void WordPreview::SetAllLettersVisibility(bool isVisible) {
    for (int i = 0; i < static_cast<int>(_letterVisible.size()); ++i) ToggleLetterVisibility(i, isVisible);
}
