/*
 * Draws the debug panel as a full-screen sheet with a header and a scrolling list, built in code
 * from the options DebugPanel holds. Create builds the fixed frame and subscribes to the panel's
 * events; the rows are made later, when the sheet opens or a row is asked for while _rowsStale is
 * set. Buttons and fields change options through DebugPanel by name, and RefreshValues then reads
 * the values back into the rows. Update runs Layout while the panel is open, and while it is
 * closed watches for the key or corner taps that open it.
 */
#include "services/DebugPanel/DebugPanelOverlay.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include "engine/loop/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "services/DebugPanel/DebugPanel.h"

namespace services {
namespace {

using engine::Vector2;
using engine::ui::Color;
using engine::ui::RectTransform;

constexpr const char* BOX_SPRITE = "DebugPanel/Box";
// In front of the banner strip, behind the ad network's screens and the ads monitor, which the
// panel's buttons open over it.
constexpr const char* LAYER = "BannerBackground";
constexpr float REFERENCE_HEIGHT = 2532.0f;

// Sizes below are in canvas units, on a screen taken to be REFERENCE_HEIGHT units high.
constexpr float MARGIN = 24.0f;
constexpr float HEADER_HEIGHT = 150.0f;
constexpr float CATEGORY_HEIGHT = 100.0f;
constexpr float ROW_HEIGHT = 128.0f;
constexpr float ROW_GAP = 12.0f;
constexpr float ROW_PADDING = 20.0f;
// Wide enough for a step button, a gap, the field, a gap and the other step button: 112 + 16 + 304
// + 16 + 112 = 560. The field gets whatever the buttons leave, so widening STEP_WIDTH or GAP
// narrows it.
constexpr float EDITOR_WIDTH = 560.0f;
constexpr float STEP_WIDTH = 112.0f;
constexpr float CONTROL_HEIGHT = 100.0f;
constexpr float TOGGLE_WIDTH = 220.0f;
constexpr float GAP = 16.0f;

const Color SHEET(0.04f, 0.05f, 0.08f, 0.99f);
const Color ROW(0.12f, 0.13f, 0.18f);
const Color INK(0.95f, 0.96f, 0.98f);
const Color CATEGORY_INK(0.98f, 0.82f, 0.36f);
const Color BUTTON(0.16f, 0.36f, 0.70f);
const Color STEP(0.24f, 0.27f, 0.36f);
const Color FIELD(0.02f, 0.03f, 0.05f);
const Color ON(0.09f, 0.45f, 0.22f);
const Color OFF(0.32f, 0.34f, 0.40f);
const Color CLOSE(0.66f, 0.16f, 0.21f);

void RegisterSprites() {
    // The registry outlives a panel, so a second start finds the sprite already there.
    if (engine::ui::SpriteRegistry::Has(BOX_SPRITE)) return;
    engine::ui::SpriteRecipe box;
    box.shape = engine::ui::SpriteShape::RoundedRect;
    // White, so that the colour each Box sets on its image is the one that shows.
    box.fill = Color(1.0f, 1.0f, 1.0f);
    box.radius = 24.0f;
    // The 30-unit borders are larger than the 24-unit corner radius, so slicing stretches only the
    // straight parts and the corners stay round at any size.
    engine::ui::SpriteRegistry::Register(BOX_SPRITE, {96.0f, 96.0f}, box, {30, 30, 30, 30});
}

// The cast is unchecked: pass only objects created with a RectTransform, as Node and the overlay's
// root are.
RectTransform& RectOf(engine::GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

engine::GameObject& Node(engine::GameObject& parent, const char* name) {
    return engine::GameObject::CreateWith<RectTransform>(name, &parent);
}

// Positions in canvas units from the parent's top-left corner, y down.
void PlaceTopLeft(engine::GameObject& object, float x, float y, float width, float height) {
    RectTransform& rect = RectOf(object);
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    // Anchored positions grow upwards, so the downward y is negated.
    rect.SetAnchoredPosition({x, -y});
    rect.SetSizeDelta({width, height});
}

// Fills the parent less the given insets. The right and top offsets are measured from the parent's
// top-right corner, so they are negated to point inwards: insets of 24 left and 300 right give a
// minimum x of 24 and a maximum x of -300.
void Stretch(engine::GameObject& object, float left, float top, float right, float bottom) {
    RectTransform& rect = RectOf(object);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsetMin({left, bottom});
    rect.SetOffsetMax({-right, -top});
}

engine::ui::Image& Box(engine::GameObject& object, Color colour) {
    auto& image = object.AddComponent<engine::ui::Image>();
    image.SetSprite(BOX_SPRITE);
    image.SetType(engine::ui::ImageType::Sliced);
    image.SetColor(colour);
    return image;
}

// The new label fills its parent; callers that need insets call Stretch on it again. Text shrinks
// from the given size down to the readable minimum before it runs out of room.
engine::ui::Text& Label(engine::GameObject& parent, const char* name, std::string text, float size, bool bold,
                        engine::ui::TextAlignment alignment, Color colour = INK) {
    engine::GameObject& object = Node(parent, name);
    Stretch(object, 0.0f, 0.0f, 0.0f, 0.0f);
    auto& label = object.AddComponent<engine::ui::Text>();
    label.SetFontSize(size);
    label.SetAutoSize(true);
    label.SetFontSizeMin(engine::ui::CanvasScaler::ReadableMinimum(size, 0.6f));
    label.SetFontSizeMax(size);
    label.SetFontWeight(bold ? 700 : 400);
    label.SetWordWrapping(true);
    label.SetAlignment(alignment);
    label.SetColor(colour);
    // Touches must reach the button or field behind the text, not stop at the label.
    label.SetRaycastTarget(false);
    // Option names and values show exactly as written, even if they contain something that looks
    // like a markup tag.
    label.SetRichTextEnabled(false);
    label.SetText(std::move(text));
    return label;
}

// The button gets no position or size here. The caller places it, except for the buttons of Action
// rows, which Layout stretches over their row.
engine::GameObject& Button(engine::GameObject& parent, const char* name, std::string caption, Color colour,
                           std::function<void()> onClick) {
    engine::GameObject& button = Node(parent, name);
    Box(button, colour);
    auto& target = button.AddComponent<engine::ui::Button>();
    target.OnClick.SubscribeForever(std::move(onClick));
    engine::GameObject& label =
        Label(button, "Label", std::move(caption), 44.0f, true, engine::ui::TextAlignment::Center).GetGameObject();
    Stretch(label, 12.0f, 6.0f, 12.0f, 6.0f);
    return button;
}

// Converts screen pixels to canvas units: a screen 1266 pixels high gives 2532 / 1266 = 2 units
// per pixel. A height of 0 gives 1 rather than a division by zero.
float UnitsPerPixel() {
    const int height = engine::Screen::Height();
    return height > 0 ? REFERENCE_HEIGHT / static_cast<float>(height) : 1.0f;
}

std::string ValueText(const DebugOption& option, int value) {
    switch (option.kind) {
        case DebugOption::Kind::Bool: return value != 0 ? "On" : "Off";
        // An enum whose getter returns a number without a name shows the number itself.
        case DebugOption::Kind::Enum:
            return value >= 0 && static_cast<size_t>(value) < option.enumNames.size()
                       ? option.enumNames[static_cast<size_t>(value)]
                       : std::to_string(value);
        default: return std::to_string(value);
    }
}

// Moves a value by delta from what the option holds now, not from the text on screen. SetValue may
// still refuse or the option may adjust the result, which is why callers refresh the row
// afterwards.
void Step(const std::string& name, int delta) {
    const DebugOption* option = DebugPanel::Find(name);
    if (option == nullptr || !option->get) return;
    int value = option->get() + delta;
    if (option->kind == DebugOption::Kind::Enum) {
        const int count = static_cast<int>(option->enumNames.size());
        if (count == 0) return;
        // In C++ the remainder of a negative number is negative, hence the added count. With 3
        // choices, stepping back from 0 gives -1, then -1 + 3 = 2; stepping on from 2 gives 3,
        // which becomes 0.
        value = ((value % count) + count) % count;  // the choice wraps round
    }
    DebugPanel::SetValue(name, value);
}

}  // namespace

DebugPanelOverlay& DebugPanelOverlay::Create() {
    RegisterSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>(OBJECT_NAME, nullptr);
    // The panel belongs to no scene, so the window has to survive scene changes; Shutdown is what
    // destroys it.
    engine::GameObject::DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingLayerName(LAYER);
    canvas.SetSortingOrder(SORTING_ORDER);
    root.AddComponent<engine::ui::CanvasScaler>();
    DebugPanelOverlay& overlay = root.AddComponent<DebugPanelOverlay>();
    // Must precede ShowSheet, which does nothing until the sheet exists.
    overlay.Build();
    // The callbacks hold a weak reference, so a notice that arrives after the window is gone does
    // nothing.
    engine::WeakRef<DebugPanelOverlay> self(&overlay);
    overlay._openConnection = DebugPanel::OnOpenChanged().Subscribe([self](bool open) {
        if (DebugPanelOverlay* o = self.Get()) o->ShowSheet(open);
    });
    overlay._propertyConnection = DebugPanel::OnPropertyChanged().Subscribe([self](const std::string&) {
        if (DebugPanelOverlay* o = self.Get()) o->RefreshValues();
    });
    // Notices sent before the subscription were missed, so the current state is applied once by
    // hand. On a normal start that hides the sheet.
    overlay.ShowSheet(DebugPanel::IsOpen());
    return overlay;
}

void DebugPanelOverlay::Build() {
    engine::GameObject& sheet = Node(GetGameObject(), "DebugPanelSheet");
    _sheet = &sheet;
    Stretch(sheet, 0.0f, 0.0f, 0.0f, 0.0f);
    // The sheet takes every touch while open: nothing of the game under it reacts.
    sheet.AddComponent<engine::ui::Image>().SetColor(SHEET);

    engine::GameObject& header = Node(sheet, "Header");
    _header = &header;
    engine::GameObject& title =
        Label(header, "Title", "Debug Options", 64.0f, true, engine::ui::TextAlignment::Left).GetGameObject();
    // The 300 units kept free on the right hold the close button: 240 wide plus the 24 margin is
    // 264.
    Stretch(title, MARGIN, 0.0f, 300.0f, 0.0f);
    // The button only asks the panel to close; the sheet is hidden when the resulting event comes
    // back to ShowSheet.
    engine::GameObject& close = Button(header, "CloseButton", "Close", CLOSE, [] { DebugPanel::Close(); });
    _closeButton = &close;
    RectTransform& closeRect = RectOf(close);
    closeRect.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    closeRect.SetPivot({1.0f, 0.5f});
    closeRect.SetAnchoredPosition({-MARGIN, 0.0f});
    closeRect.SetSizeDelta({240.0f, CONTROL_HEIGHT});

    engine::GameObject& viewport = Node(sheet, "Viewport");
    _viewport = &viewport;
    viewport.AddComponent<engine::ui::Image>().SetColor(Color(0.0f, 0.0f, 0.0f, 0.01f));  // takes the drags
    viewport.AddComponent<engine::ui::Mask>().SetShowMaskGraphic(false);
    engine::GameObject& content = Node(viewport, "Content");
    _content = &content;
    auto& scroll = viewport.AddComponent<engine::ui::ScrollRect>();
    scroll.SetViewport(&RectOf(viewport));
    scroll.SetContent(&RectOf(content));
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    scroll.SetMovementType(engine::ui::MovementType::Clamped);
    _scroll = &scroll;
    // The rows wait for the sheet to open: a closed panel (every start of a development build)
    // builds none of its dozens of buttons.
    _rowsStale = true;
}

// Called when options are added. While the sheet is hidden the work is put off, so several
// containers added in a row cost one build at the next opening.
void DebugPanelOverlay::Rebuild() {
    _rowsStale = true;
    if (engine::GameObject* sheet = _sheet.Get(); sheet != nullptr && sheet->ActiveSelf()) BuildRows();
}

// Throws away the old rows and makes one for each option, with a heading wherever the category
// changes. Positions and shown values are not set here but by Layout and RefreshValues at the end.
void DebugPanelOverlay::BuildRows() {
    engine::GameObject* content = _content.Get();
    if (content == nullptr) return;
    // Cleared only once the content is known to exist, so a build that could not run is tried
    // again.
    _rowsStale = false;
    while (content->ChildCount() > 0) engine::GameObject::DestroyImmediate(content->GetChild(content->ChildCount() - 1));
    _rows.clear();
    // What an edit or a press changed elsewhere (amounts back to 0, a level clamped) shows at once.
    engine::WeakRef<DebugPanelOverlay> self(this);
    // Wraps a button's action so that the values of all rows are read again after it, since one
    // action can change several options. The overlay is looked up after the action has run.
    auto refreshed = [self](std::function<void()> act) {
        return [self, act = std::move(act)] {
            act();
            if (DebugPanelOverlay* overlay = self.Get()) overlay->RefreshValues();
        };
    };
    std::string category;
    for (const DebugOption* option : DebugPanel::Options()) {
        // The options arrive sorted by category, so a change of name marks a new group. The check
        // for no rows gives the first option a heading whatever its category is called.
        if (option->category != category || _rows.empty()) {
            category = option->category;
            engine::GameObject& heading = Node(*content, "Category");
            Label(heading, "Label", category, 52.0f, true, engine::ui::TextAlignment::Left, CATEGORY_INK);
            Row header;
            // A heading keeps an empty name; RefreshValues and Layout tell it from an option row
            // by that.
            header.object = &heading;
            _rows.push_back(std::move(header));
        }
        // The callbacks capture this copy and look the option up again when used, because the
        // option pointer does not survive a growing options list.
        const std::string name = option->name;
        engine::GameObject& object = Node(*content, name.c_str());
        Row row;
        row.name = name;
        row.object = &object;
        if (option->kind == DebugOption::Kind::Action) {
            // Layout finds this object by the name "Button", so the two must be changed together.
            Button(object, "Button", option->displayName, BUTTON, refreshed([name] { DebugPanel::Press(name); }));
            _rows.push_back(std::move(row));
            continue;
        }
        Box(object, ROW);
        engine::GameObject& label =
            Label(object, "Name", option->displayName, 42.0f, false, engine::ui::TextAlignment::Left).GetGameObject();
        // The right inset keeps the name clear of the editor: 560 plus padding of 20 on both sides
        // is 600.
        Stretch(label, ROW_PADDING, 8.0f, EDITOR_WIDTH + 2.0f * ROW_PADDING, 8.0f);
        engine::GameObject& editor = Node(object, "Editor");
        RectTransform& editorRect = RectOf(editor);
        editorRect.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
        editorRect.SetPivot({1.0f, 0.5f});
        editorRect.SetAnchoredPosition({-ROW_PADDING, 0.0f});
        editorRect.SetSizeDelta({EDITOR_WIDTH, CONTROL_HEIGHT});
        switch (option->kind) {
            case DebugOption::Kind::Bool: {
                // The click reads the value at that moment and flips it, whatever the row last
                // showed. The empty caption and OFF colour last only until RefreshValues fills
                // them in at the end of the build.
                engine::GameObject& toggle = Button(editor, "Toggle", "", OFF, refreshed([name] {
                                                        if (auto value = DebugPanel::Value(name))
                                                            DebugPanel::SetValue(name, *value == 0 ? 1 : 0);
                                                    }));
                // Set against the editor's right edge: 560 - 220 = 340.
                PlaceTopLeft(toggle, EDITOR_WIDTH - TOGGLE_WIDTH, 0.0f, TOGGLE_WIDTH, CONTROL_HEIGHT);
                row.toggle = toggle.GetComponent<engine::ui::Image>();
                row.value = toggle.GetComponentInChildren<engine::ui::Text>(true);
                break;
            }
            case DebugOption::Kind::Int: {
                // 560 - 2 * (112 + 16) leaves 304 units. The field starts at 128 and ends at 432,
                // one gap before the increase button at 448.
                const float fieldWidth = EDITOR_WIDTH - 2.0f * (STEP_WIDTH + GAP);
                PlaceTopLeft(Button(editor, "Decrease", "-", STEP, refreshed([name] { Step(name, -1); })), 0.0f, 0.0f, STEP_WIDTH,
                             CONTROL_HEIGHT);
                engine::GameObject& fieldObject = Node(editor, "Field");
                PlaceTopLeft(fieldObject, STEP_WIDTH + GAP, 0.0f, fieldWidth, CONTROL_HEIGHT);
                Box(fieldObject, FIELD);
                auto& field = fieldObject.AddComponent<engine::ui::InputField>();
                // Eleven characters are enough for the longest int, -2147483648.
                field.SetCharacterLimit(11);
                engine::ui::Text& shown = Label(fieldObject, "Value", "", 44.0f, true, engine::ui::TextAlignment::Center);
                field.SetTextComponent(&shown);
                engine::WeakRef<engine::ui::InputField> fieldRef(&field);
                // Only text that is a whole int reaches the option, so "12a" changes nothing.
                // Either way the field is then rewritten from the option's value, directly,
                // because RefreshValues passes over a focused field.
                field.OnEndEdit.SubscribeForever([self, name, fieldRef](const std::string& text) {
                    int typed = 0;
                    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
                    if (error == std::errc{} && end == text.data() + text.size()) DebugPanel::SetValue(name, typed);
                    // The value as the option took it (a level below 1 reads 1), or as it was.
                    if (engine::ui::InputField* f = fieldRef.Get()) {
                        if (auto value = DebugPanel::Value(name)) f->SetTextWithoutNotify(std::to_string(*value));
                    }
                    if (DebugPanelOverlay* overlay = self.Get()) overlay->RefreshValues();
                });
                PlaceTopLeft(Button(editor, "Increase", "+", STEP, refreshed([name] { Step(name, 1); })),
                             EDITOR_WIDTH - STEP_WIDTH, 0.0f, STEP_WIDTH, CONTROL_HEIGHT);
                row.field = &field;
                break;
            }
            case DebugOption::Kind::Enum: {
                const float nameWidth = EDITOR_WIDTH - 2.0f * (STEP_WIDTH + GAP);
                PlaceTopLeft(Button(editor, "Previous", "<", STEP, refreshed([name] { Step(name, -1); })), 0.0f, 0.0f, STEP_WIDTH,
                             CONTROL_HEIGHT);
                engine::GameObject& choice = Node(editor, "Choice");
                PlaceTopLeft(choice, STEP_WIDTH + GAP, 0.0f, nameWidth, CONTROL_HEIGHT);
                Box(choice, FIELD);
                engine::ui::Text& shown = Label(choice, "Value", "", 40.0f, true, engine::ui::TextAlignment::Center);
                Stretch(shown.GetGameObject(), 8.0f, 4.0f, 8.0f, 4.0f);
                row.value = &shown;
                PlaceTopLeft(Button(editor, "Next", ">", STEP, refreshed([name] { Step(name, 1); })), EDITOR_WIDTH - STEP_WIDTH,
                             0.0f, STEP_WIDTH, CONTROL_HEIGHT);
                break;
            }
            case DebugOption::Kind::Action: break;
        }
        _rows.push_back(std::move(row));
    }
    // No screen has this width, so Layout cannot take its early return and places the new rows
    // even though the screen size is unchanged.
    _laidOutWidth = -1;
    Layout();
    RefreshValues();
}

// Copies the current values into the rows without rebuilding them. It runs on every property
// notice, whichever option the notice names, and after each edit or press.
void DebugPanelOverlay::RefreshValues() {
    for (Row& row : _rows) {
        if (row.name.empty()) continue;
        const DebugOption* option = DebugPanel::Find(row.name);
        const std::optional<int> value = DebugPanel::Value(row.name);
        // Action rows drop out here, since Value returns nothing for them.
        if (option == nullptr || !value) continue;
        // A field being typed in is left alone, otherwise a notice from elsewhere would overwrite
        // the half-typed number.
        if (engine::ui::InputField* field = row.field.Get(); field != nullptr && !field->IsFocused()) {
            field->SetTextWithoutNotify(std::to_string(*value));
        }
        if (engine::ui::Text* text = row.value.Get()) text->SetText(ValueText(*option, *value));
        if (engine::ui::Image* toggle = row.toggle.Get()) toggle->SetColor(*value != 0 ? ON : OFF);
    }
}

void DebugPanelOverlay::Layout() {
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    // Update calls this every frame while the panel is open, so the work is skipped until the
    // screen size changes or BuildRows resets the width.
    if (width == _laidOutWidth && height == _laidOutHeight) return;
    _laidOutWidth = width;
    _laidOutHeight = height;
    const float units = UnitsPerPixel();
    // The notch and the home bar stay clear.
    const engine::Rect safe = engine::Screen::SafeArea();
    const bool hasSafe = safe.width > 0.0f && safe.height > 0.0f;
    // The safe area is measured in pixels from the bottom of the screen. With a height of 2532, y
    // of 102 and a safe height of 2289, the top inset is 2532 - 2391 = 141 units and the bottom
    // inset 102.
    const float topInset = hasSafe ? std::max(0.0f, (static_cast<float>(height) - (safe.y + safe.height)) * units) : 0.0f;
    const float bottomInset = hasSafe ? std::max(0.0f, safe.y * units) : 0.0f;
    if (engine::GameObject* header = _header.Get()) {
        RectTransform& rect = RectOf(*header);
        rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetAnchoredPosition({0.0f, -topInset});
        rect.SetSizeDelta({0.0f, HEADER_HEIGHT});
    }
    if (engine::GameObject* viewport = _viewport.Get()) Stretch(*viewport, MARGIN, topInset + HEADER_HEIGHT, MARGIN, bottomInset);
    engine::GameObject* content = _content.Get();
    if (content == nullptr) return;
    // Running distance from the top of the content. A heading at 0 takes 100 + 12, so the first
    // option sits at 112 and the next at 112 + 128 + 12 = 252.
    float y = 0.0f;
    for (Row& row : _rows) {
        engine::GameObject* object = row.object.Get();
        if (object == nullptr) continue;
        const float rowHeight = row.name.empty() ? CATEGORY_HEIGHT : ROW_HEIGHT;
        RectTransform& rect = RectOf(*object);
        rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetAnchoredPosition({0.0f, -y});
        rect.SetSizeDelta({0.0f, rowHeight});
        if (row.name.empty()) {
            if (auto* label = object->FindDescendant("Label")) Stretch(*label, 8.0f, 0.0f, 8.0f, 0.0f);
        } else if (auto* button = object->FindDescendant("Button")) {
            Stretch(*button, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        y += rowHeight + ROW_GAP;
    }
    RectTransform& contentRect = RectOf(*content);
    contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect.SetPivot({0.5f, 1.0f});
    // Both anchors lie on the top edge, so the size delta is the real height, which ScrollTo
    // relies on. The anchored position is not touched here.
    contentRect.SetSizeDelta({0.0f, y});
}

engine::GameObject* DebugPanelOverlay::RowOf(const std::string& name) {
    // Builds the rows even while the sheet is hidden, so a row can be looked up before the panel
    // has been opened. The returned object is replaced at the next build.
    if (_rowsStale) BuildRows();
    for (const Row& row : _rows) {
        if (row.name == name) return row.object.Get();
    }
    return nullptr;
}

void DebugPanelOverlay::ScrollTo(const std::string& name) {
    engine::GameObject* content = _content.Get();
    engine::GameObject* viewport = _viewport.Get();
    engine::GameObject* row = RowOf(name);
    if (content == nullptr || viewport == nullptr || row == nullptr) return;
    // Row positions and the viewport's size are read below, so both the layout and the canvases
    // have to be up to date first.
    Layout();
    engine::ui::Canvas::ForceUpdateCanvases();
    const float contentHeight = RectOf(*content).SizeDelta().y;
    const float viewHeight = RectOf(*viewport).GetRect().height;
    const float range = contentHeight - viewHeight;
    // Everything fits, so there is nowhere to scroll to, and range must not be zero in the
    // division below.
    if (range <= 0.0f) return;
    // Layout stored the distance from the top as a negative y; this turns it back.
    const float rowTop = -RectOf(*row).AnchoredPosition().y;
    // Normalised positions run from the bottom (0) to the top (1).
    const float position = 1.0f - std::clamp(rowTop - ROW_HEIGHT, 0.0f, range) / range;
    if (engine::ui::ScrollRect* scroll = _scroll.Get()) scroll->SetVerticalNormalizedPosition(position);
}

// Hides or shows the sheet, not the root object: the overlay's Update must keep running while
// closed to notice the opening key or taps.
void DebugPanelOverlay::ShowSheet(bool open) {
    engine::GameObject* sheet = _sheet.Get();
    if (sheet == nullptr) return;
    if (open) {
        // The rows are built, placed and filled before the sheet becomes active, so it appears
        // with current values. Closing keeps them for the next opening.
        if (_rowsStale) BuildRows();
        Layout();
        RefreshValues();
    }
    sheet->SetActive(open);
}

void DebugPanelOverlay::Update() {
    if (DebugPanel::IsOpen()) {
        Layout();
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            // The back key is the panel's: the game under it does not also go back.
            engine::Input::UseKeyDown(engine::KeyCode::Escape);
            DebugPanel::Close();
        }
        // An open panel skips the opening key and the tap watch, so presses on the sheet never
        // count as corner taps.
        return;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::F1)) {
        engine::Input::UseKeyDown(engine::KeyCode::F1);
        DebugPanel::Open();
        return;
    }
    WatchOpenGestures();
}

// Opens the panel after CORNER_TAP_COUNT presses in the top-left corner, all within
// CORNER_TAP_SECONDS. The corner is a square whose side is a share of the shorter screen edge, so
// it is the same size in portrait and landscape.
void DebugPanelOverlay::WatchOpenGestures() {
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    const float corner = CORNER_SHARE * static_cast<float>(std::min(width, height));
    const double now = engine::Time::RealtimeSinceStartup();
    // Old taps are dropped one by one, so the time window slides: a slow first tap does not spoil
    // the quick ones after it.
    std::erase_if(_cornerTaps, [now](double at) { return now - at > CORNER_TAP_SECONDS; });
    // The primary pointer's press: a quick tap may go down and up within one frame.
    if (!engine::Input::GetMouseButtonDown(0)) return;
    const engine::Vector2 position = engine::Input::MousePosition();
    // Pointer positions start at the bottom-left corner.
    if (position.x > corner || position.y < static_cast<float>(height) - corner) {
        // One press elsewhere starts the count again, which keeps ordinary play from adding up to
        // the gesture.
        _cornerTaps.clear();
        return;
    }
    _cornerTaps.push_back(now);
    if (static_cast<int>(_cornerTaps.size()) < CORNER_TAP_COUNT) return;
    // Emptied before opening, so that the next opening after a close needs the full number of taps
    // again.
    _cornerTaps.clear();
    DebugPanel::Open();
}

// The events live on after the panel, and each start subscribes a new window, so without this the
// callbacks of old windows would pile up.
void DebugPanelOverlay::OnDestroy() {
    _openConnection.Disconnect();
    _propertyConnection.Disconnect();
}

}  // namespace services
