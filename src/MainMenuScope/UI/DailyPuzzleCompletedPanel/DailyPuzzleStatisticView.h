#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Color.h"

class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}

// One statistics row of the daily result: an icon, the value and its name.
class DailyPuzzleStatisticView final : public engine::Component {
public:
    // Each statistic has its own icon: a sprite, its tint, its size and its turn (degrees).
    struct Icon {
        std::string sprite;
        engine::ui::Color color = engine::ui::Color::White();
        float size = 64.0f;
        float rotation = 0.0f;
    };
    static DailyPuzzleStatisticView& Create(const std::string& name, engine::GameObject& parent, float x, float y,
                                            const Icon& icon);

    void Show(const std::string& name, const std::string& value);
    void Reset();
    const std::string& ValueText() const;
    const std::string& NameText() const;
    const std::string& IconSpriteName() const;

private:
    engine::WeakRef<engine::ui::Image> _statisticIcon;
    engine::WeakRef<VorelText> _statisticValueText;
    engine::WeakRef<VorelText> _statisticNameText;
};
