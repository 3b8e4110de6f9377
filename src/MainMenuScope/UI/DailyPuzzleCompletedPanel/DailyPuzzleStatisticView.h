#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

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
    static DailyPuzzleStatisticView& Create(const std::string& name, engine::GameObject& parent, float x, float y);

    void Show(const std::string& name, const std::string& value);
    void Reset();
    const std::string& ValueText() const;
    const std::string& NameText() const;

private:
    engine::WeakRef<engine::ui::Image> _statisticIcon;
    engine::WeakRef<VorelText> _statisticValueText;
    engine::WeakRef<VorelText> _statisticNameText;
};
