#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

// A label that keeps one or more text components showing the same text. Main thread only.
class VorelText final : public engine::Component {
public:
    void AddText(engine::ui::Text& text) { _texts.emplace_back(&text); }

    void SetText(const std::string& text);
    void SetColor(int childIndex, engine::ui::Color color);
    engine::ui::Text* GetMainText() const;
    const std::string& GetText() const { return _text; }

private:
    std::vector<engine::WeakRef<engine::ui::Text>> _texts;
    std::string _text;
};
