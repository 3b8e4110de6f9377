#include "ApplicationScope/UI/VorelText.h"

#include "engine/ui/Text.h"

void VorelText::SetText(const std::string& text) {
    _text = text;
    for (const auto& ref : _texts) {
        if (engine::ui::Text* label = ref.Get()) label->SetText(text);
    }
}

void VorelText::SetColor(int childIndex, engine::ui::Color color) {
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= _texts.size()) return;
    if (engine::ui::Text* label = _texts[static_cast<size_t>(childIndex)].Get()) label->SetColor(color);
}

engine::ui::Text* VorelText::GetMainText() const { return _texts.empty() ? nullptr : _texts.front().Get(); }
