#pragma once
#include <functional>

namespace engine::ui {
class RectTransform;
}

// How a menu tutorial reaches the button it spotlights: its rectangle (null while the panel
// holding it is not built), its tutorial click mode and, for buttons kept by a layout, that
// layout's switch. The tutorial manager fills them from the UI manager; any may be empty.
struct MenuTutorialButton {
    std::function<engine::ui::RectTransform*()> GetRectTransform;
    std::function<void(bool)> SetTutorialClickMode;
    std::function<void(bool)> SetLayoutGroupEnabled;
};
