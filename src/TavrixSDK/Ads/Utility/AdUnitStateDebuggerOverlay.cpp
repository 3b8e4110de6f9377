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
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vector2;
using engine::ui::Color;
using engine::ui::RectTransform;

constexpr float TITLE_BAR_HEIGHT = 24.0f;
constexpr float BUTTON_HEIGHT = 52.0f;
constexpr float BUTTON_WIDTH = 220.0f;

RectTransform& RectOf(engine::GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

// A top-left anchored child; positions are pixels down and right from the parent's corner.
engine::GameObject& TopLeftChild(engine::GameObject& parent, const char* name) {
    engine::GameObject& object = engine::GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rect = RectOf(object);
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    return object;
}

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
    text.SetRaycastTarget(false);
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
    std::function<void(Vector2)> onBegin;
    std::function<void(Vector2)> onDrag;
    std::function<void()> onEnd;
    void OnPointerClick(engine::ui::PointerEventData&) override {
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

AdUnitStateDebuggerOverlay& AdUnitStateDebuggerOverlay::Create(AdUnitStateDebugger& debugger) {
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>("AdUnitsDebugOverlay", nullptr);
    engine::GameObject::DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingLayerName("BannerBackground");
    canvas.SetSortingOrder(32500);
    // Window units are pixels.
    auto& scaler = root.AddComponent<engine::ui::CanvasScaler>();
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
    engine::WeakRef<AdUnitStateDebuggerOverlay> self(this);
    // The title bar moves the window by the pointer's movement.
    auto lastPointer = std::make_shared<Vector2>();
    titleDrag.onBegin = [lastPointer](Vector2 position) { *lastPointer = position; };
    titleDrag.onDrag = [self, lastPointer](Vector2 position) {
        AdUnitStateDebuggerOverlay* overlay = self.Get();
        if (overlay == nullptr) return;
        overlay->MoveBy({position.x - lastPointer->x, lastPointer->y - position.y});
        *lastPointer = position;
    };

    engine::GameObject& body = TopLeftChild(window, "Body");
    _body = &AddText(body, 20.0f, false);
    _body->SetAlignment(engine::ui::TextAlignment::TopLeft);
    _body->SetWordWrapping(false);
    _body->SetOverflow(engine::ui::TextOverflow::Truncate);

    engine::GameObject& showInterstitial = Button(window, "ShowInterstitialButton", "Show Interstitial", 22.0f);
    showInterstitial.AddComponent<OverlayHandle>().onClick = [self] {
        if (AdUnitStateDebuggerOverlay* overlay = self.Get(); overlay != nullptr && overlay->OnShowInterstitialClicked) {
            overlay->OnShowInterstitialClicked();
        }
    };
    engine::GameObject& showRewarded = Button(window, "ShowRewardedButton", "Show Rewarded", 22.0f);
    showRewarded.AddComponent<OverlayHandle>().onClick = [self] {
        if (AdUnitStateDebuggerOverlay* overlay = self.Get(); overlay != nullptr && overlay->OnShowRewardedClicked) {
            overlay->OnShowRewardedClicked();
        }
    };
    engine::GameObject& resize = Button(window, "ResizeHandle", "==", 18.0f);
    auto& resizeDrag = resize.AddComponent<OverlayHandle>();
    resizeDrag.onBegin = [self](Vector2 position) {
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
    if (engine::GameObject* window = _window.Get()) window->SetActive(open);
    if (open) Update();
}

int AdUnitStateDebuggerOverlay::ComputeFontSize(float windowWidth, float windowHeight, float fontScale) {
    // nearbyint rounds halves to even under the default rounding mode.
    const float ratio = std::min(windowWidth / 52.0f, windowHeight / 30.0f);
    const int base = std::clamp(static_cast<int>(std::nearbyint(ratio)), 14, 36);
    return std::clamp(static_cast<int>(std::nearbyint(static_cast<float>(base) * fontScale)), 12, 64);
}

void AdUnitStateDebuggerOverlay::ApplyDefaultPreset(float screenWidth, float screenHeight) {
    _windowRect.width = std::max(MinWindowWidth, screenWidth * 0.9f);
    _windowRect.height = std::max(MinWindowHeight, screenHeight * 0.84f);
    _isDefaultPresetApplied = true;
    ClampToScreen(screenWidth, screenHeight);
}

void AdUnitStateDebuggerOverlay::ClampToScreen(float screenWidth, float screenHeight) {
    _windowRect.width = std::clamp(_windowRect.width, MinWindowWidth, std::max(MinWindowWidth, screenWidth - 8.0f));
    _windowRect.height = std::clamp(_windowRect.height, MinWindowHeight, std::max(MinWindowHeight, screenHeight - 8.0f));
    _windowRect.x = std::clamp(_windowRect.x, 0.0f, std::max(0.0f, screenWidth - _windowRect.width));
    _windowRect.y = std::clamp(_windowRect.y, 0.0f, std::max(0.0f, screenHeight - _windowRect.height));
}

void AdUnitStateDebuggerOverlay::BeginResize(Vector2 mousePosition) {
    _isResizing = true;
    _resizeStartMousePosition = mousePosition;
    _resizeStartSize = {_windowRect.width, _windowRect.height};
}

void AdUnitStateDebuggerOverlay::ResizeTo(Vector2 mousePosition, float screenWidth, float screenHeight) {
    if (!_isResizing) return;
    const float maxWidth = std::max(MinWindowWidth, screenWidth - _windowRect.x - 8.0f);
    const float maxHeight = std::max(MinWindowHeight, screenHeight - _windowRect.y - 8.0f);
    _windowRect.width =
        std::clamp(_resizeStartSize.x + (mousePosition.x - _resizeStartMousePosition.x), MinWindowWidth, maxWidth);
    _windowRect.height =
        std::clamp(_resizeStartSize.y + (mousePosition.y - _resizeStartMousePosition.y), MinWindowHeight, maxHeight);
}

void AdUnitStateDebuggerOverlay::MoveBy(Vector2 delta) {
    _windowRect.x += delta.x;
    _windowRect.y += delta.y;
}

std::string AdUnitStateDebuggerOverlay::BodyText() const {
    if (_debugger == nullptr) return "";
    const AdUnitStateDebugger& d = *_debugger;
    std::string text;
    text += "Current Interstitial Incremental: " + TavrixAds::GetCurrentInterstitialIncrementalAdUnitDebug() + "\n";
    text += "Interstitial Searching: " + d.GetSearchingAdUnits(AdType::Interstitial) + "\n";
    text += "Current Rewarded Incremental: " + TavrixAds::GetCurrentRewardedIncrementalAdUnitDebug() + "\n";
    text += "Rewarded Searching: " + d.GetSearchingAdUnits(AdType::Rewarded) + "\n\n\n";
    for (AdType type : {AdType::Interstitial, AdType::Rewarded}) {
        const int count = d.GetAdUnitCount(type);
        text += (type == AdType::Interstitial ? "Interstitial" : "Rewarded") + std::string(" (") + std::to_string(count) + ")\n";
        text += d.GetAlignedHeader(type) + "\n";
        for (int i = 0; i < count; ++i) text += d.GetAlignedLine(type, i) + "\n";
        text += "\n";
    }
    text += "Last Shown Ads (latest first)\n" + d.GetLastShownAdsLatestFirst(20) + "\n\n";
    text += "Recent Events (latest first)\n" + d.GetRecentEventsLatestFirst(50);
    return text;
}

void AdUnitStateDebuggerOverlay::Update() {
    if (_debugger == nullptr || !_isWindowOpen) return;
    const auto screenWidth = static_cast<float>(engine::Screen::Width());
    const auto screenHeight = static_cast<float>(engine::Screen::Height());
    if (!_isDefaultPresetApplied) ApplyDefaultPreset(screenWidth, screenHeight);
    ClampToScreen(screenWidth, screenHeight);
    _cachedFontSize = ComputeFontSize(_windowRect.width, _windowRect.height, FONT_SCALE);
    Layout();
    if (engine::ui::Text* body = _body.Get()) body->SetText(BodyText());
}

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
    float y = titleHeight + 6.0f;
    if (engine::GameObject* button = window->FindDescendant("ShowInterstitialButton")) {
        Place(*button, 12.0f, y, BUTTON_WIDTH, BUTTON_HEIGHT);
        placeLabel(*button, BUTTON_WIDTH, BUTTON_HEIGHT, size + 3.0f);
    }
    if (engine::GameObject* button = window->FindDescendant("ShowRewardedButton")) {
        Place(*button, 24.0f + BUTTON_WIDTH, y, BUTTON_WIDTH, BUTTON_HEIGHT);
        placeLabel(*button, BUTTON_WIDTH, BUTTON_HEIGHT, size + 3.0f);
    }
    y += BUTTON_HEIGHT + 8.0f;
    if (engine::GameObject* body = window->FindDescendant("Body"))
        Place(*body, 12.0f, y, w - 24.0f, h - y - ResizeHandleSize - 12.0f);
    if (engine::ui::Text* body = _body.Get()) body->SetFontSize(size);
    if (engine::GameObject* handle = window->FindDescendant("ResizeHandle")) {
        Place(*handle, w - ResizeHandleSize - 6.0f, h - ResizeHandleSize - 6.0f, ResizeHandleSize, ResizeHandleSize);
        placeLabel(*handle, ResizeHandleSize, ResizeHandleSize, size - 1.0f);
    }
}
