#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class AdUnitStateDebugger;
namespace engine::ui {
class Text;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

// The "Ads Monitor" window of development builds: the monitor's texts in a movable, resizable
// box over the game, in a vertical scroll view with a scroll bar (drag the text, the bar, or
// press its arrows). Window units are screen pixels, y from the top. Opens closed; refreshes
// its texts once a frame while open. Main thread only.
class AdUnitStateDebuggerOverlay final : public engine::Component {
public:
    static constexpr float MinWindowWidth = 760.0f;
    static constexpr float MinWindowHeight = 420.0f;
    static constexpr float ResizeHandleSize = 28.0f;
    static constexpr float FONT_SCALE = 1.22f;
    static constexpr float SCROLL_BAR_WIDTH = 46.0f;
    static constexpr float SCROLL_ARROW_HEIGHT = 28.0f;

    static AdUnitStateDebuggerOverlay& Create(AdUnitStateDebugger& debugger);

    void Unbind() { _debugger = nullptr; }
    void SetWindowOpen(bool open);
    bool IsWindowOpen() const { return _isWindowOpen; }
    engine::Rect WindowRect() const { return _windowRect; }
    void SetWindowRect(engine::Rect rect) { _windowRect = rect; }
    int FontSize() const { return _cachedFontSize; }
    // The whole body text as the window shows it.
    std::string BodyText() const;
    // The line under the action buttons: what the last press did, or why it could not act.
    const std::string& StatusText() const { return _status; }
    void SetStatus(std::string status);
    // Vertical scroll position: 1 shows the top of the body, 0 its end.
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    // One arrow press: a line up (negative) or down.
    void ScrollByLines(float lines);

    // Window geometry, for the given screen size in pixels.
    void ApplyDefaultPreset(float screenWidth, float screenHeight);
    void ClampToScreen(float screenWidth, float screenHeight);
    void BeginResize(engine::Vector2 mousePosition);
    void ResizeTo(engine::Vector2 mousePosition, float screenWidth, float screenHeight);
    void EndResize() { _isResizing = false; }
    void MoveBy(engine::Vector2 delta);
    static int ComputeFontSize(float windowWidth, float windowHeight, float fontScale);

    // What the two action buttons do (set by whoever creates the monitor): each answers the
    // line the window shows, what it started or why it could not.
    std::function<std::string()> OnShowInterstitialClicked;
    std::function<std::string()> OnShowRewardedClicked;
    void ClickShowInterstitial();
    void ClickShowRewarded();

    void Update() override;

private:
    void Build();
    void Layout();
    std::string HeaderText() const;
    float HiddenHeight() const;
    std::string SectionsText() const;

    AdUnitStateDebugger* _debugger = nullptr;  // the monitor destroys its window before it goes
    bool _isWindowOpen = false;
    engine::Rect _windowRect{20.0f, 70.0f, 980.0f, 620.0f};
    bool _isResizing = false;
    engine::Vector2 _resizeStartMousePosition{};
    engine::Vector2 _resizeStartSize{};
    bool _isDefaultPresetApplied = false;
    int _cachedFontSize = -1;
    engine::WeakRef<engine::GameObject> _window;
    engine::WeakRef<engine::ui::Text> _title;
    engine::WeakRef<engine::ui::Text> _header;
    engine::WeakRef<engine::ui::Text> _statusLine;
    engine::WeakRef<engine::ui::Text> _body;
    engine::WeakRef<engine::ui::ScrollRect> _scroll;
    std::string _status;
};
