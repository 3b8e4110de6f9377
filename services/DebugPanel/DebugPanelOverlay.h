#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class InputField;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace services {

// The debug panel on the screen: a full-window sheet over the game with the options in their
// categories, each value with its editor (a switch, a number with steps and typing, a choice
// stepped through its names) and each operation as a button. It opens on F1 or on three taps
// in the window's top-left corner within a second and a half, and closes on the back key or its
// Close button. While closed its sheet is inactive, so it takes no touch; the corner taps are
// only watched, and still reach the game. Drawn above the game and the banner, below the ad
// network's own screens. Main thread only.
class DebugPanelOverlay final : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "DebugPanelOverlay";
    static constexpr int SORTING_ORDER = 31500;
    static constexpr int CORNER_TAP_COUNT = 3;
    static constexpr double CORNER_TAP_SECONDS = 1.5;
    static constexpr float CORNER_SHARE = 0.04f;  // of the narrower side: clear of the menus' back buttons

    static DebugPanelOverlay& Create();

    // Builds the rows again from the panel's options: at once while the sheet shows, else when it
    // opens (or a row is asked for).
    void Rebuild();
    // Reads every shown value again (not while it is being typed).
    void RefreshValues();

    // The row object of an option (by member name), for tests and screenshots; null when none.
    engine::GameObject* RowOf(const std::string& name);
    engine::GameObject* Sheet() const { return _sheet.Get(); }
    engine::GameObject* CloseButton() const { return _closeButton.Get(); }
    // Scrolls so that the option's row is in view.
    void ScrollTo(const std::string& name);

    void Update() override;
    void OnDestroy() override;

private:
    struct Row {
        std::string name;
        engine::WeakRef<engine::GameObject> object;
        engine::WeakRef<engine::ui::Text> value;        // Bool and Enum
        engine::WeakRef<engine::ui::Image> toggle;      // Bool
        engine::WeakRef<engine::ui::InputField> field;  // Int
    };

    void Build();
    void BuildRows();
    void Layout();
    void WatchOpenGestures();
    void ShowSheet(bool open);

    engine::WeakRef<engine::GameObject> _sheet;
    engine::WeakRef<engine::GameObject> _header;
    engine::WeakRef<engine::GameObject> _viewport;
    engine::WeakRef<engine::GameObject> _content;
    engine::WeakRef<engine::GameObject> _closeButton;
    engine::WeakRef<engine::ui::ScrollRect> _scroll;
    std::vector<Row> _rows;
    std::vector<double> _cornerTaps;  // real times of the recent corner taps
    bool _rowsStale = true;           // the options changed (or were never shown) since the rows were built
    int _laidOutWidth = -1;
    int _laidOutHeight = -1;
    engine::Event<bool>::Connection _openConnection;
    engine::Event<const std::string&>::Connection _propertyConnection;
};

}  // namespace services
