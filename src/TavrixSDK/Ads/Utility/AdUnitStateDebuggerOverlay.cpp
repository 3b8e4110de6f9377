/*
 * Builds a pixel-sized debug window from UI objects at run time and refreshes it from an ad unit
 * debugger. Create makes the root canvas, and Build adds the object tree and pointer handlers but
 * leaves sizing to Layout. While the window is open, Update fits _windowRect to the screen,
 * derives the font size, refills the texts and calls Layout. Dragging the title or the resize
 * handle just changes _windowRect, and the objects follow on the next Update. Layout and the
 * scroll methods find objects by the names given in Build, so a name must be changed in both
 * places.
 */
#include "TavrixSDK/Ads/Utility/AdUnitStateDebuggerOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vector2;
using engine::ui::Color;
using engine::ui::RectTransform;

// A lower bound: Layout takes the font size plus 8 when that is larger, so size 17 gives a 25
// pixel title.
constexpr float TITLE_BAR_HEIGHT = 24.0f;
constexpr float BUTTON_HEIGHT = 52.0f;
constexpr float BUTTON_WIDTH = 220.0f;
// Keeps the thumb large enough to see when the content is very long; Layout still caps it at the
// track's length.
constexpr float MIN_THUMB_HEIGHT = 28.0f;

// The cast is unchecked, so the object must have been created with a RectTransform, as
// TopLeftChild and Create do.
RectTransform& RectOf(engine::GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

// A top-left anchored child; positions are pixels down and right from the parent's corner.
engine::GameObject& TopLeftChild(engine::GameObject& parent, const char* name) {
    engine::GameObject& object = engine::GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rect = RectOf(object);
    // Both anchors are the same point, so the size delta is the object's real size. HiddenHeight
    // and the bar's drag handler rely on this when they read SizeDelta as pixels.
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    return object;
}

// Takes y as the distance down from the parent's top and negates it, because anchored positions
// grow upwards.
void Place(engine::GameObject& object, float x, float y, float width, float height) {
    RectTransform& rect = RectOf(object);
    rect.SetAnchoredPosition({x, -y});
    rect.SetSizeDelta({width, height});
}

engine::ui::Text& AddText(engine::GameObject& object, float size, bool bold) {
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetFontSize(size);
    text.SetFontWeight(bold ? 700 : 400);
    text.SetColor(Color(0.92f, 0.94f, 0.96f));
    // The label covers its button or title, so it lets pointer hits through to the graphic that
    // carries the handler.
    text.SetRaycastTarget(false);
    // Ids and messages that happen to contain tag-like characters are shown literally.
    text.SetRichTextEnabled(false);
    return text;
}

// Pointer glue: a click, or a drag reported as pixel deltas (y grows downwards).
class OverlayHandle final : public engine::Component,
                            public engine::ui::IPointerClickHandler,
                            public engine::ui::IBeginDragHandler,
                            public engine::ui::IDragHandler,
                            public engine::ui::IEndDragHandler {
public:
    std::function<void()> onClick;
    // onBegin and onDrag receive the pointer's position from the event, not a difference. The
    // lambdas in Build remember an earlier position and work out the movement and its direction
    // themselves.
    std::function<void(Vector2)> onBegin;
    std::function<void(Vector2)> onDrag;
    std::function<void()> onEnd;
    void OnPointerClick(engine::ui::PointerEventData&) override {
        // An object sets the slots it needs and leaves the others empty; calling an empty
        // std::function would throw.
        if (onClick) onClick();
    }
    void OnBeginDrag(engine::ui::PointerEventData& data) override {
        if (onBegin) onBegin(data.position);
    }
    void OnDrag(engine::ui::PointerEventData& data) override {
        if (onDrag) onDrag(data.position);
    }
    void OnEndDrag(engine::ui::PointerEventData&) override {
        if (onEnd) onEnd();
    }
};

// Makes the face and a child named "Label", which Layout looks up to size the caption. The caller
// attaches the OverlayHandle that gives the button its action.
engine::GameObject& Button(engine::GameObject& parent, const char* name, const char* label, float fontSize) {
    engine::GameObject& button = TopLeftChild(parent, name);
    auto& face = button.AddComponent<engine::ui::Image>();
    face.SetColor(Color(0.22f, 0.36f, 0.62f));
    engine::GameObject& text = TopLeftChild(button, "Label");
    auto& caption = AddText(text, fontSize, true);
    caption.SetAlignment(engine::ui::TextAlignment::Center);
    caption.SetText(label);
    return button;
}

}  // namespace

// The debugger is kept as a raw pointer, so it must outlive the overlay or be released with Unbind
// first. Build has to run before SetWindowOpen, which needs the window object to hide it.
AdUnitStateDebuggerOverlay& AdUnitStateDebuggerOverlay::Create(AdUnitStateDebugger& debugger) {
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>("AdUnitsDebugOverlay", nullptr);
    // Keeps the overlay alive across scene loads.
    engine::GameObject::DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingLayerName("BannerBackground");
    canvas.SetSortingOrder(32500);
    // Window units are pixels.
    auto& scaler = root.AddComponent<engine::ui::CanvasScaler>();
    // Pointer positions and Screen sizes are used unscaled against _windowRect; with a scaled
    // canvas the window would drift away from the pointer while dragged.
    scaler.SetUiScaleMode(engine::ui::ScaleMode::ConstantPixelSize);
    AdUnitStateDebuggerOverlay& overlay = root.AddComponent<AdUnitStateDebuggerOverlay>();
    overlay._debugger = &debugger;
    overlay.Build();
    overlay.SetWindowOpen(false);
    return overlay;
}

void AdUnitStateDebuggerOverlay::Build() {
    engine::GameObject& window = TopLeftChild(GetGameObject(), "Window");
    _window = &window;
    auto& backdrop = window.AddComponent<engine::ui::Image>();
    backdrop.SetColor(Color(0.02f, 0.02f, 0.02f, 0.88f));

    engine::GameObject& title = TopLeftChild(window, "Title");
    title.AddComponent<engine::ui::Image>().SetColor(Color(0.12f, 0.14f, 0.2f, 1.0f));
    auto& titleDrag = title.AddComponent<OverlayHandle>();
    engine::GameObject& titleText = TopLeftChild(title, "Label");
    _title = &AddText(titleText, 20.0f, true);
    _title->SetText("Ads Monitor");
    // The handlers hold a weak reference, so one that fires after the overlay is gone does
    // nothing.
    engine::WeakRef<AdUnitStateDebuggerOverlay> self(this);
    // The title bar moves the window by the pointer's movement.
    auto lastPointer = std::make_shared<Vector2>();
    // Both lambdas capture the same shared point, so the position stored at the start of a drag is
    // the one the first drag event subtracts from.
    titleDrag.onBegin = [lastPointer](Vector2 position) { *lastPointer = position; };
    titleDrag.onDrag = [self, lastPointer](Vector2 position) {
        AdUnitStateDebuggerOverlay* overlay = self.Get();
        if (overlay == nullptr) return;
        // The pointer's y grows upwards and the window's downwards, hence the swapped subtraction.
        // From (100, 500) to (110, 480) the window moves 10 right and 20 down.
        overlay->MoveBy({position.x - lastPointer->x, lastPointer->y - position.y});
        *lastPointer = position;
    };

    // The body scrolls: a masked viewport that drags its content, and a bar beside it.
    engine::GameObject& scrollView = TopLeftChild(window, "ScrollView");
    engine::GameObject& viewport = TopLeftChild(scrollView, "Viewport");
    auto& viewportFace = viewport.AddComponent<engine::ui::Image>();
    viewportFace.SetColor(Color(0.0f, 0.0f, 0.0f, 0.01f));  // takes the drags
    viewport.AddComponent<engine::ui::Mask>().SetShowMaskGraphic(false);
    engine::GameObject& content = TopLeftChild(viewport, "Content");
    RectOf(content).SetAnchoredPosition({0.0f, 0.0f});  // the top of the body in view
    auto& scroll = viewport.AddComponent<engine::ui::ScrollRect>();
    scroll.SetViewport(&RectOf(viewport));
    scroll.SetContent(&RectOf(content));
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    // Clamping holds the content between its two ends, the range that ScrollPosition maps to 1 and
    // 0. With inertia off, the content stays where the drag leaves it.
    scroll.SetMovementType(engine::ui::MovementType::Clamped);
    scroll.SetInertia(false);
    _scroll = &scroll;

    engine::GameObject& header = TopLeftChild(content, "Header");
    _header = &AddText(header, 20.0f, false);
    _header->SetAlignment(engine::ui::TextAlignment::TopLeft);
    // Wrapping would break one entry over several lines; the sections text below also needs whole
    // lines to keep its columns aligned.
    _header->SetWordWrapping(false);

    engine::GameObject& showInterstitial = Button(content, "ShowInterstitialButton", "Show Interstitial", 22.0f);
    showInterstitial.AddComponent<OverlayHandle>().onClick = [self] {
        if (AdUnitStateDebuggerOverlay* overlay = self.Get()) overlay->ClickShowInterstitial();
    };
    engine::GameObject& showRewarded = Button(content, "ShowRewardedButton", "Show Rewarded", 22.0f);
    showRewarded.AddComponent<OverlayHandle>().onClick = [self] {
        if (AdUnitStateDebuggerOverlay* overlay = self.Get()) overlay->ClickShowRewarded();
    };
    engine::GameObject& status = TopLeftChild(content, "Status");
    _statusLine = &AddText(status, 20.0f, false);
    _statusLine->SetAlignment(engine::ui::TextAlignment::TopLeft);
    // The status is free text returned by a callback, so unlike the header and body it wraps to
    // the content's width.
    _statusLine->SetWordWrapping(true);
    _statusLine->SetColor(Color(0.98f, 0.84f, 0.4f));

    engine::GameObject& body = TopLeftChild(content, "Body");
    _body = &AddText(body, 20.0f, false);
    _body->SetAlignment(engine::ui::TextAlignment::TopLeft);
    _body->SetWordWrapping(false);
    _body->SetOverflow(engine::ui::TextOverflow::Truncate);

    // The bar is a child of the scroll view, not of the viewport, so the mask does not clip it and
    // it does not move with the content.
    engine::GameObject& bar = TopLeftChild(scrollView, "ScrollBar");
    bar.AddComponent<engine::ui::Image>().SetColor(Color(0.1f, 0.11f, 0.14f, 1.0f));
    auto lastBarPointer = std::make_shared<Vector2>();
    // The handle sits on the bar itself, so a drag can start on the track as well as on the thumb.
    auto& barDrag = bar.AddComponent<OverlayHandle>();
    barDrag.onBegin = [lastBarPointer](Vector2 position) { *lastBarPointer = position; };
    barDrag.onDrag = [self, lastBarPointer](Vector2 position) {
        AdUnitStateDebuggerOverlay* overlay = self.Get();
        // Each lookup depends on the one before, so a missing overlay, window, track or thumb all
        // end in the single null check below.
        engine::GameObject* window = overlay != nullptr ? overlay->_window.Get() : nullptr;
        engine::GameObject* track = window != nullptr ? window->FindDescendant("ScrollBar") : nullptr;
        engine::GameObject* thumb = track != nullptr ? track->FindDescendant("Thumb") : nullptr;
        if (thumb == nullptr) return;
        // The thumb follows the pointer: its free travel is the whole scroll range.
        const float travel = RectOf(*track).SizeDelta().y - 2.0f * SCROLL_ARROW_HEIGHT - RectOf(*thumb).SizeDelta().y;
        const float down = lastBarPointer->y - position.y;
        *lastBarPointer = position;
        // With 200 pixels of travel, dragging down 50 lowers the position by 0.25, for example
        // from 1 to 0.75. Travel is 0 when the thumb fills the track, and the check then avoids
        // dividing by it.
        if (travel > 0.0f) overlay->SetScrollPosition(overlay->ScrollPosition() - down / travel);
    };
    TopLeftChild(bar, "Thumb").AddComponent<engine::ui::Image>().SetColor(Color(0.42f, 0.48f, 0.6f, 1.0f));
    engine::GameObject& up = Button(bar, "ScrollUpButton", "^", 18.0f);
    up.AddComponent<OverlayHandle>().onClick = [self] {
        // One press moves three lines; negative is towards the top.
        if (AdUnitStateDebuggerOverlay* overlay = self.Get()) overlay->ScrollByLines(-3.0f);
    };
    engine::GameObject& down = Button(bar, "ScrollDownButton", "v", 18.0f);
    down.AddComponent<OverlayHandle>().onClick = [self] {
        if (AdUnitStateDebuggerOverlay* overlay = self.Get()) overlay->ScrollByLines(3.0f);
    };

    engine::GameObject& resize = Button(window, "ResizeHandle", "==", 18.0f);
    auto& resizeDrag = resize.AddComponent<OverlayHandle>();
    resizeDrag.onBegin = [self](Vector2 position) {
        // Negating y makes it grow downwards like the window's height. The result is not a true
        // window coordinate, but ResizeTo uses differences between two such points, so the offset
        // cancels out.
        if (AdUnitStateDebuggerOverlay* overlay = self.Get()) overlay->BeginResize({position.x, -position.y});
    };
    resizeDrag.onDrag = [self](Vector2 position) {
        if (AdUnitStateDebuggerOverlay* overlay = self.Get()) {
            overlay->ResizeTo({position.x, -position.y}, static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height()));
        }
    };
    resizeDrag.onEnd = [self] {
        if (AdUnitStateDebuggerOverlay* overlay = self.Get()) overlay->EndResize();
    };
}

void AdUnitStateDebuggerOverlay::SetWindowOpen(bool open) {
    _isWindowOpen = open;
    // Switches the window child and not the root, which holds this component.
    if (engine::GameObject* window = _window.Get()) window->SetActive(open);
    // Refreshes at once, so the window does not appear with the texts and layout from when it was
    // last open.
    if (open) Update();
}

int AdUnitStateDebuggerOverlay::ComputeFontSize(float windowWidth, float windowHeight, float fontScale) {
    // nearbyint rounds halves to even under the default rounding mode.
    const float ratio = std::min(windowWidth / 52.0f, windowHeight / 30.0f);
    // The base is limited before scaling and the result again after it, so at a scale of 1.22 the
    // sizes run from 17 to 44.
    const int base = std::clamp(static_cast<int>(std::nearbyint(ratio)), 14, 36);
    return std::clamp(static_cast<int>(std::nearbyint(static_cast<float>(base) * fontScale)), 12, 64);
}

// Sets the size and keeps the current position unless the clamp has to move it. On a 1920 by 1080
// screen the window becomes 1728 by 907.2. The flag makes Update do this once, so later moves and
// resizes are kept; a size set through SetWindowRect before that is replaced.
void AdUnitStateDebuggerOverlay::ApplyDefaultPreset(float screenWidth, float screenHeight) {
    _windowRect.width = std::max(MinWindowWidth, screenWidth * 0.9f);
    _windowRect.height = std::max(MinWindowHeight, screenHeight * 0.84f);
    _isDefaultPresetApplied = true;
    ClampToScreen(screenWidth, screenHeight);
}

void AdUnitStateDebuggerOverlay::ClampToScreen(float screenWidth, float screenHeight) {
    // The size is settled first because the position limits below depend on it. The inner max
    // keeps the upper bound from falling under the lower one, which std::clamp does not allow. On
    // a screen 600 wide the window stays 760 wide at x 0 and runs past the right edge.
    _windowRect.width = std::clamp(_windowRect.width, MinWindowWidth, std::max(MinWindowWidth, screenWidth - 8.0f));
    _windowRect.height = std::clamp(_windowRect.height, MinWindowHeight, std::max(MinWindowHeight, screenHeight - 8.0f));
    _windowRect.x = std::clamp(_windowRect.x, 0.0f, std::max(0.0f, screenWidth - _windowRect.width));
    _windowRect.y = std::clamp(_windowRect.y, 0.0f, std::max(0.0f, screenHeight - _windowRect.height));
}

// Records the starting pointer and size, which ResizeTo measures from on each drag event. Adding
// up small steps instead would lose the part cut off at a limit, and the corner would slip away
// from the pointer.
void AdUnitStateDebuggerOverlay::BeginResize(Vector2 mousePosition) {
    _isResizing = true;
    _resizeStartMousePosition = mousePosition;
    _resizeStartSize = {_windowRect.width, _windowRect.height};
}

void AdUnitStateDebuggerOverlay::ResizeTo(Vector2 mousePosition, float screenWidth, float screenHeight) {
    // Drag events outside a BeginResize and EndResize pair are ignored.
    if (!_isResizing) return;
    // The limit starts from the window's left edge, so growth stops 8 pixels short of the screen's
    // right edge instead of making ClampToScreen push the window left. At x 20 on a 1920 screen
    // the width ends at 1892.
    const float maxWidth = std::max(MinWindowWidth, screenWidth - _windowRect.x - 8.0f);
    const float maxHeight = std::max(MinWindowHeight, screenHeight - _windowRect.y - 8.0f);
    _windowRect.width =
        std::clamp(_resizeStartSize.x + (mousePosition.x - _resizeStartMousePosition.x), MinWindowWidth, maxWidth);
    _windowRect.height =
        std::clamp(_resizeStartSize.y + (mousePosition.y - _resizeStartMousePosition.y), MinWindowHeight, maxHeight);
}

// Applies no limits itself; the ClampToScreen call in the next Update brings the window back on
// screen.
void AdUnitStateDebuggerOverlay::MoveBy(Vector2 delta) {
    _windowRect.x += delta.x;
    _windowRect.y += delta.y;
}

std::string AdUnitStateDebuggerOverlay::HeaderText() const {
    if (_debugger == nullptr) return "";
    const AdUnitStateDebugger& d = *_debugger;
    std::string text;
    text += "Current Interstitial Incremental: " + TavrixAds::GetCurrentInterstitialIncrementalAdUnitDebug() + "\n";
    text += "Interstitial Searching: " + d.GetSearchingAdUnits(AdType::Interstitial) + "\n";
    text += "Current Rewarded Incremental: " + TavrixAds::GetCurrentRewardedIncrementalAdUnitDebug() + "\n";
    // No line break at the end: it would add an empty line to the height Layout measures and push
    // the buttons down.
    text += "Rewarded Searching: " + d.GetSearchingAdUnits(AdType::Rewarded);
    return text;
}

// Builds one table per ad type, with its count, column header and a line per unit, followed by the
// two history lists. It runs on each refresh, so the limits of 20 and 50 entries also bound the
// work and the height of the body.
std::string AdUnitStateDebuggerOverlay::SectionsText() const {
    if (_debugger == nullptr) return "";
    const AdUnitStateDebugger& d = *_debugger;
    std::string text;
    for (AdType type : {AdType::Interstitial, AdType::Rewarded}) {
        const int count = d.GetAdUnitCount(type);
        // The std::string in the middle is needed because the conditional yields a plain character
        // pointer, and two pointers cannot be added.
        text += (type == AdType::Interstitial ? "Interstitial" : "Rewarded") + std::string(" (") + std::to_string(count) + ")\n";
        text += d.GetAlignedHeader(type) + "\n";
        for (int i = 0; i < count; ++i) text += d.GetAlignedLine(type, i) + "\n";
        text += "\n";
    }
    text += "Last Shown Ads (latest first)\n" + d.GetLastShownAdsLatestFirst(20) + "\n\n";
    text += "Recent Events (latest first)\n" + d.GetRecentEventsLatestFirst(50);
    return text;
}

std::string AdUnitStateDebuggerOverlay::BodyText() const {
    if (_debugger == nullptr) return "";
    // The line breaks leave two blank lines where the window has its buttons and status line. The
    // window's own texts are set separately in Update.
    return HeaderText() + "\n\n\n" + SectionsText();
}

void AdUnitStateDebuggerOverlay::SetStatus(std::string status) {
    // The text is stored even if the label no longer exists, so StatusText still returns it.
    _status = std::move(status);
    if (engine::ui::Text* line = _statusLine.Get()) line->SetText(_status);
}

// A button with nothing behind it still answers.
void AdUnitStateDebuggerOverlay::ClickShowInterstitial() {
    // The callback runs inside the click, and the line it returns replaces the previous status.
    SetStatus(OnShowInterstitialClicked ? OnShowInterstitialClicked() : "Show Interstitial: nothing is connected to it.");
}

void AdUnitStateDebuggerOverlay::ClickShowRewarded() {
    SetStatus(OnShowRewardedClicked ? OnShowRewardedClicked() : "Show Rewarded: nothing is connected to it.");
}

// The content hangs from the view's top: its anchored y is how far it has scrolled up.
float AdUnitStateDebuggerOverlay::HiddenHeight() const {
    engine::GameObject* window = _window.Get();
    engine::GameObject* content = window != nullptr ? window->FindDescendant("Content") : nullptr;
    engine::GameObject* viewport = window != nullptr ? window->FindDescendant("Viewport") : nullptr;
    if (content == nullptr || viewport == nullptr) return 0.0f;
    // Content 1500 high in a 600 high viewport leaves 900 hidden. Content that fits gives 0, which
    // the callers treat as nothing to scroll.
    return std::max(0.0f, RectOf(*content).SizeDelta().y - RectOf(*viewport).SizeDelta().y);
}

float AdUnitStateDebuggerOverlay::ScrollPosition() const {
    engine::GameObject* window = _window.Get();
    engine::GameObject* content = window != nullptr ? window->FindDescendant("Content") : nullptr;
    const float hidden = HiddenHeight();
    // Content that fits counts as being at the top, and returning here avoids dividing by 0.
    if (content == nullptr || hidden <= 0.0f) return 1.0f;
    // With 900 hidden, an anchored y of 225 gives 0.75.
    return std::clamp(1.0f - RectOf(*content).AnchoredPosition().y / hidden, 0.0f, 1.0f);
}

void AdUnitStateDebuggerOverlay::SetScrollPosition(float position) {
    engine::GameObject* window = _window.Get();
    engine::GameObject* content = window != nullptr ? window->FindDescendant("Content") : nullptr;
    if (content == nullptr) return;
    // Ends any movement the scroll view still has, so it does not carry the content away from the
    // position set here.
    if (engine::ui::ScrollRect* scroll = _scroll.Get()) scroll->StopMovement();
    // The inverse of ScrollPosition: 0.75 with 900 hidden puts the content at y 225. The thumb
    // catches up in the next Layout.
    RectOf(*content).SetAnchoredPosition({0.0f, (1.0f - std::clamp(position, 0.0f, 1.0f)) * HiddenHeight()});
}

void AdUnitStateDebuggerOverlay::ScrollByLines(float lines) {
    const float hidden = HiddenHeight();
    if (hidden <= 0.0f) return;
    // The cached size is -1 until the first Update, and without the lower bound that would reverse
    // the scroll direction.
    const float lineHeight = static_cast<float>(std::max(_cachedFontSize, 12)) * 1.2f;
    // Turns lines into a fraction of the hidden height: 3 lines at size 20 are 72 pixels, or 0.08
    // of 900. Positive lines lower the position, since 0 is the end.
    SetScrollPosition(ScrollPosition() - lines * lineHeight / hidden);
}

void AdUnitStateDebuggerOverlay::Update() {
    if (_debugger == nullptr || !_isWindowOpen) return;
    const auto screenWidth = static_cast<float>(engine::Screen::Width());
    const auto screenHeight = static_cast<float>(engine::Screen::Height());
    if (!_isDefaultPresetApplied) ApplyDefaultPreset(screenWidth, screenHeight);
    // Repeated on each refresh, because the screen size may have changed and MoveBy does not check
    // limits. It comes before the font size, which depends on the final window size.
    ClampToScreen(screenWidth, screenHeight);
    _cachedFontSize = ComputeFontSize(_windowRect.width, _windowRect.height, FONT_SCALE);
    if (engine::ui::Text* header = _header.Get()) header->SetText(HeaderText());
    if (engine::ui::Text* body = _body.Get()) body->SetText(SectionsText());
    // Runs after the texts are set, because it measures their heights.
    Layout();
}

// Gives the window's objects their positions and sizes from _windowRect and the cached font size.
// Heights flow downwards through y, so the order of the blocks is the order on screen.
void AdUnitStateDebuggerOverlay::Layout() {
    engine::GameObject* window = _window.Get();
    if (window == nullptr) return;
    const float size = static_cast<float>(_cachedFontSize);
    const float w = _windowRect.width;
    const float h = _windowRect.height;
    Place(*window, _windowRect.x, _windowRect.y, w, h);
    auto placeLabel = [](engine::GameObject& owner, float width, float height, float fontSize) {
        engine::GameObject* label = owner.FindDescendant("Label");
        if (label == nullptr) return;
        Place(*label, 0.0f, 0.0f, width, height);
        if (auto* text = label->GetComponent<engine::ui::Text>()) text->SetFontSize(fontSize);
    };
    const float titleHeight = std::max(TITLE_BAR_HEIGHT, size + 8.0f);
    if (engine::GameObject* title = window->FindDescendant("Title")) {
        Place(*title, 0.0f, 0.0f, w, titleHeight);
        placeLabel(*title, w, titleHeight, size + 1.0f);
    }
    // The scroll view fills the window between the title and the resize handle's strip.
    const float viewTop = titleHeight + 6.0f;
    // Leaves 40 pixels at the bottom: the 28 pixel resize handle, 6 below it and 6 between it and
    // the view.
    const float viewHeight = std::max(1.0f, h - viewTop - ResizeHandleSize - 12.0f);
    // Together with the left margin of 12 this puts the bar flush with the window's right edge. A
    // 980 wide window gives a 922 wide view, and the bar spans 934 to 980.
    const float viewWidth = std::max(1.0f, w - 12.0f - SCROLL_BAR_WIDTH);
    engine::GameObject* scrollView = window->FindDescendant("ScrollView");
    engine::GameObject* viewport = window->FindDescendant("Viewport");
    engine::GameObject* content = window->FindDescendant("Content");
    if (scrollView == nullptr || viewport == nullptr || content == nullptr) return;
    Place(*scrollView, 12.0f, viewTop, viewWidth + SCROLL_BAR_WIDTH, viewHeight);
    Place(*viewport, 0.0f, 0.0f, viewWidth, viewHeight);

    // The content, top to bottom: the header lines, the buttons, the status line, the sections.
    const float innerWidth = viewWidth - 12.0f;
    auto placeText = [&](const char* name, engine::ui::Text* text, float y, float fontSize) {
        engine::GameObject* object = content->FindDescendant(name);
        if (object == nullptr || text == nullptr) return 0.0f;
        text->SetFontSize(fontSize);
        // The width and font size must be in place before measuring, since the height of wrapped
        // text depends on them. The height of 1 is provisional and replaced below.
        Place(*object, 0.0f, y, innerWidth, 1.0f);
        // Rounded up so that a fraction of a pixel does not cost the body its last line, as it
        // truncates overflow. Empty text reports 0, so it takes no room in the stack.
        const float height = text->GetText().empty() ? 0.0f : std::ceil(text->GetPreferredHeight());
        Place(*object, 0.0f, y, innerWidth, std::max(1.0f, height));
        return height;
    };
    float y = 0.0f;
    y += placeText("Header", _header.Get(), y, size) + 6.0f;
    // Half the inner width less 6 lets two buttons and the gap of 12 fill the row exactly. In a
    // 980 wide window at size 23 that limit is 449, so the caption-based width of 312 is used.
    const float buttonWidth = std::max(BUTTON_WIDTH, std::min(innerWidth / 2.0f - 6.0f, 12.0f * (size + 3.0f)));
    if (engine::GameObject* button = content->FindDescendant("ShowInterstitialButton")) {
        Place(*button, 0.0f, y, buttonWidth, BUTTON_HEIGHT);
        placeLabel(*button, buttonWidth, BUTTON_HEIGHT, size + 3.0f);
    }
    if (engine::GameObject* button = content->FindDescendant("ShowRewardedButton")) {
        Place(*button, buttonWidth + 12.0f, y, buttonWidth, BUTTON_HEIGHT);
        placeLabel(*button, buttonWidth, BUTTON_HEIGHT, size + 3.0f);
    }
    y += BUTTON_HEIGHT + 6.0f;
    const float statusHeight = placeText("Status", _statusLine.Get(), y, size);
    // An empty status leaves a small gap of 2 instead of 8.
    y += statusHeight + (statusHeight > 0.0f ? 8.0f : 2.0f);
    y += placeText("Body", _body.Get(), y, size) + 8.0f;
    // The scrolled distance stays within the new height: a body that shrank stays in view.
    RectTransform& contentRect = RectOf(*content);
    // The distance is kept in pixels and not as a fraction, so lines added further down do not
    // shift the ones in view.
    const float scrolled = contentRect.AnchoredPosition().y;
    // HiddenHeight reads this size and the viewport's, so both must be set before the clamp on the
    // next line.
    contentRect.SetSizeDelta({viewWidth, y});
    contentRect.SetAnchoredPosition({0.0f, std::clamp(scrolled, 0.0f, HiddenHeight())});

    if (engine::GameObject* bar = window->FindDescendant("ScrollBar")) {
        Place(*bar, viewWidth, 0.0f, SCROLL_BAR_WIDTH, viewHeight);
        if (engine::GameObject* up = bar->FindDescendant("ScrollUpButton")) {
            Place(*up, 0.0f, 0.0f, SCROLL_BAR_WIDTH, SCROLL_ARROW_HEIGHT);
            placeLabel(*up, SCROLL_BAR_WIDTH, SCROLL_ARROW_HEIGHT, size - 1.0f);
        }
        if (engine::GameObject* down = bar->FindDescendant("ScrollDownButton")) {
            Place(*down, 0.0f, viewHeight - SCROLL_ARROW_HEIGHT, SCROLL_BAR_WIDTH, SCROLL_ARROW_HEIGHT);
            placeLabel(*down, SCROLL_BAR_WIDTH, SCROLL_ARROW_HEIGHT, size - 1.0f);
        }
        if (engine::GameObject* thumb = bar->FindDescendant("Thumb")) {
            const float track = std::max(0.0f, viewHeight - 2.0f * SCROLL_ARROW_HEIGHT);
            const float shown = y > 0.0f ? std::min(1.0f, viewHeight / y) : 1.0f;
            // The thumb takes the share of the track that the view takes of the content. A 600
            // view of 1500 content shows 0.4, so on a track of 544 the thumb is 217.6 high. The
            // outer min keeps travel from going negative on a very short track.
            const float thumbHeight = std::min(track, std::max(MIN_THUMB_HEIGHT, track * shown));
            const float travel = track - thumbHeight;
            // Reads the scroll position after the content was placed above, so the thumb matches
            // this layout. With travel 326.4 and position 0.75 it sits 81.6 below the up arrow.
            Place(*thumb, 4.0f, SCROLL_ARROW_HEIGHT + (1.0f - ScrollPosition()) * travel, SCROLL_BAR_WIDTH - 8.0f, thumbHeight);
        }
    }
    if (engine::GameObject* handle = window->FindDescendant("ResizeHandle")) {
        Place(*handle, w - ResizeHandleSize - 6.0f, h - ResizeHandleSize - 6.0f, ResizeHandleSize, ResizeHandleSize);
        placeLabel(*handle, ResizeHandleSize, ResizeHandleSize, size - 1.0f);
    }
}
