#pragma once
#include <string>

#include "engine/scene/Vector2.h"
#include "engine/ui/Color.h"

class VorelButton;
class VorelPressEffectButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

// Builds the shared widgets in code, on top of UIBuilder's rectangles and sprites.
class WidgetBuilder {
public:
    WidgetBuilder() = delete;

    // A centred label on a stretched child "Text" of object.
    static VorelText& AddLabel(engine::GameObject& object, float fontSize, engine::ui::Color color = engine::ui::Color::White(),
                               const std::string& text = {});
    // A rounded button with an optional caption; initialise it before use.
    static VorelButton& CreateButton(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                     engine::Vector2 position, engine::Vector2 size, engine::ui::Color color,
                                     const std::string& caption = {}, float fontSize = 56.0f);
    // The same with the press effect: while held the whole button, with all that sits on it,
    // shrinks, darkens and sinks.
    static VorelPressEffectButton& CreatePressEffectButton(const std::string& name, engine::GameObject& parent,
                                                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                                           engine::ui::Color color, const std::string& caption = {},
                                                           float fontSize = 56.0f);
    // A rounded text entry: the typed text on the left, with a grey placeholder while empty.
    // multiLine wraps the text from the top instead of keeping it on one centred line.
    static engine::ui::InputField& CreateInputField(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                                    engine::Vector2 position, engine::Vector2 size, float fontSize,
                                                    engine::ui::Text*& placeholder, bool multiLine = false);
};
