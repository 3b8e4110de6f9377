#pragma once
// The screen as a player sees it, read from the last frame's draw list: every drawn rectangle
// with the layer it sits on and the scene object that drew it, and the rules of the house look
// checked on it. Headless: the draw list is built whatever the backend, so a test takes a
// frame, captures it and asserts what a player needs to see.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "tests/support/ColorContrast.h"

namespace testsupport {

// Pixels, top-left origin, y down (the draw list's own convention).
struct ScreenBox {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool valid = false;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    float Area() const { return valid ? std::max(0.0f, Width()) * std::max(0.0f, Height()) : 0.0f; }
    void Add(float x, float y) {
        if (!valid) {
            left = right = x;
            top = bottom = y;
            valid = true;
            return;
        }
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    void Add(const ScreenBox& other) {
        if (!other.valid) return;
        Add(other.left, other.top);
        Add(other.right, other.bottom);
    }
    // Overlap deeper than `slack` pixels on both axes (shadows and anti-aliased edges may touch).
    bool Overlaps(const ScreenBox& other, float slack = 2.0f) const {
        if (!valid || !other.valid) return false;
        return std::min(right, other.right) - std::max(left, other.left) > slack &&
               std::min(bottom, other.bottom) - std::max(top, other.top) > slack;
    }
    std::string ToString() const { return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", left, top, Width(), Height()); }
};

struct DrawnItem {
    size_t index = 0;  // position in the draw list: higher is drawn later, on top
    engine::ui::DrawKind kind = engine::ui::DrawKind::Mesh;
    int layer = 0;
    std::string layerName;
    engine::Component* source = nullptr;  // null when the drawing component is gone
    engine::GameObject* object = nullptr;
    std::string path;  // "Root/Child/Leaf"
    ScreenBox box;
    float maxAlpha = 0.0f;         // 0..1, the most opaque vertex or glyph
    std::vector<ScreenBox> quads;  // particle systems: one box per particle
    std::string sprite;            // meshes: the sprite drawn, empty when untextured
    // Meshes: the tint when every vertex has the same one. Texts: one colour per glyph.
    std::vector<engine::ui::Color> colors;
};

// The one effect allowed to light the whole screen.
inline const std::vector<std::string> FULL_SCREEN_EFFECTS = {"ComboScreenEffect"};

// What must stay in sight: a name for the report and its box on the screen.
struct ProtectedArea {
    std::string name;
    ScreenBox box;
    size_t drawnAt = 0;  // the draw-list index of its topmost part
};

class ScreenCheck {
public:
    // The frame RenderSystem built last.
    static ScreenCheck Capture() {
        ScreenCheck check;
        const engine::ui::DrawList& list = engine::ui::RenderSystem::CurrentDrawList();
        check._width = static_cast<float>(list.screenWidth);
        check._height = static_cast<float>(list.screenHeight);
        std::unordered_map<uint32_t, engine::Component*> byId;
        for (engine::Component* component : engine::Scene::FindObjectsOfType<engine::Component>(true)) {
            byId[component->InstanceId()] = component;
        }
        for (size_t i = 0; i < list.commands.size(); ++i) {
            const engine::ui::DrawCommand& command = list.commands[i];
            DrawnItem item;
            item.index = i;
            item.kind = command.kind;
            item.layer = command.sortingLayer;
            const auto& layers = engine::ui::SortingLayers::Names();
            if (command.sortingLayer >= 0 && static_cast<size_t>(command.sortingLayer) < layers.size()) {
                item.layerName = layers[static_cast<size_t>(command.sortingLayer)];
            }
            if (auto it = byId.find(command.sourceId); it != byId.end()) {
                item.source = it->second;
                item.object = &it->second->GetGameObject();
                item.path = PathOf(*item.object);
            }
            if (command.kind == engine::ui::DrawKind::Mesh) {
                const bool particles = dynamic_cast<engine::ui::ParticleSystem*>(item.source) != nullptr;
                item.sprite = command.sprite;
                bool uniform = true;
                for (uint32_t v = 0; v < command.vertexCount; ++v) {
                    const engine::ui::DrawVertex& vertex = list.vertices[command.firstVertex + v];
                    const engine::ui::DrawColor& first = list.vertices[command.firstVertex].color;
                    uniform = uniform && vertex.color.r == first.r && vertex.color.g == first.g && vertex.color.b == first.b &&
                              vertex.color.a == first.a;
                    item.box.Add(vertex.position.x, vertex.position.y);
                    item.maxAlpha = std::max(item.maxAlpha, vertex.color.a / 255.0f);
                    // A particle is one quad of four corners.
                    if (particles) {
                        if (v % 4 == 0) item.quads.emplace_back();
                        item.quads.back().Add(vertex.position.x, vertex.position.y);
                    }
                }
                if (uniform && command.vertexCount > 0) item.colors.push_back(ToColor(list.vertices[command.firstVertex].color));
            } else {
                const auto* text = dynamic_cast<const engine::ui::Text*>(item.source);
                const float ascent = command.pixelSize * 0.8f;
                const float descent = command.pixelSize * 0.2f;
                for (uint32_t g = 0; g < command.glyphCount; ++g) {
                    const engine::ui::DrawGlyph& glyph = list.glyphs[command.firstGlyph + g];
                    const float size = command.pixelSize * glyph.scale;
                    const float advance = size * 0.6f;
                    item.box.Add(glyph.origin.x, glyph.origin.y - ascent * glyph.scale);
                    item.box.Add(glyph.origin.x + advance, glyph.origin.y + descent * glyph.scale);
                    item.maxAlpha = std::max(item.maxAlpha, glyph.color.a / 255.0f);
                    if (!IsSpace(glyph.codePoint)) item.colors.push_back(ToColor(glyph.color));
                }
                (void)text;
            }
            // A masked shape shows only inside its mask.
            if (command.clip.enabled && item.box.valid) {
                item.box.left = std::max(item.box.left, command.clip.x);
                item.box.top = std::max(item.box.top, command.clip.y);
                item.box.right = std::min(item.box.right, command.clip.x + command.clip.width);
                item.box.bottom = std::min(item.box.bottom, command.clip.y + command.clip.height);
                if (item.box.right <= item.box.left || item.box.bottom <= item.box.top) item.box.valid = false;
            }
            if (item.box.valid) check._items.push_back(std::move(item));
        }
        return check;
    }

    float Width() const { return _width; }
    float Height() const { return _height; }
    const std::vector<DrawnItem>& Items() const { return _items; }

    // Every drawn rectangle, grouped by sorting layer, back to front: what a test prints when
    // a rule fails.
    std::string Listing() const {
        std::map<int, std::vector<const DrawnItem*>> byLayer;
        for (const DrawnItem& item : _items) byLayer[item.layer].push_back(&item);
        std::string out = fmt::format("screen {:.0f}x{:.0f}\n", _width, _height);
        for (const auto& [layer, items] : byLayer) {
            out += fmt::format("layer {} ({})\n", layer, items.front()->layerName);
            for (const DrawnItem* item : items) {
                out += fmt::format("  #{} {} {} a={:.2f} {}\n", item->index,
                                   item->kind == engine::ui::DrawKind::Text ? "text" : "mesh", item->box.ToString(),
                                   item->maxAlpha, item->path);
            }
        }
        return out;
    }

    // The items drawn by objects at or under any object for which `pick` holds.
    template <class Pick>
    std::vector<const DrawnItem*> Under(Pick pick) const {
        std::vector<const DrawnItem*> found;
        for (const DrawnItem& item : _items) {
            for (engine::GameObject* object = item.object; object != nullptr; object = object->Parent()) {
                if (pick(*object)) {
                    found.push_back(&item);
                    break;
                }
            }
        }
        return found;
    }
    std::vector<const DrawnItem*> UnderName(std::string_view name) const {
        return Under([name](const engine::GameObject& object) { return object.Name() == name; });
    }
    // One area per object of component T that drew anything (its whole subtree).
    template <class T>
    std::vector<ProtectedArea> AreasOf(const std::string& label) const {
        std::vector<ProtectedArea> areas;
        for (T* component : engine::Scene::FindObjectsOfType<T>(false)) {
            engine::GameObject* owner = &component->GetGameObject();
            ProtectedArea area;
            area.name = fmt::format("{} {}", label, PathOf(*owner));
            for (const DrawnItem* item : Under([owner](const engine::GameObject& object) { return &object == owner; })) {
                if (item->maxAlpha <= 0.05f) continue;
                area.box.Add(item->box);
                area.drawnAt = std::max(area.drawnAt, item->index);
            }
            if (area.box.valid) areas.push_back(std::move(area));
        }
        return areas;
    }
    static ProtectedArea Bounds(const std::string& name, const std::vector<const DrawnItem*>& items) {
        ProtectedArea area;
        area.name = name;
        for (const DrawnItem* item : items) {
            if (item->maxAlpha <= 0.05f) continue;
            area.box.Add(item->box);
            area.drawnAt = std::max(area.drawnAt, item->index);
        }
        return area;
    }

    // ---- the rules ------------------------------------------------------------------------------

    // Nothing of `cover` drawn on top of a protected area overlaps it.
    std::vector<std::string> Covering(const std::string& coverName, const std::vector<const DrawnItem*>& cover,
                                      const std::vector<ProtectedArea>& areas) const {
        std::vector<std::string> faults;
        for (const ProtectedArea& area : areas) {
            for (const DrawnItem* item : cover) {
                if (item->maxAlpha <= 0.05f || item->index < area.drawnAt) continue;
                if (!item->box.Overlaps(area.box)) continue;
                faults.push_back(fmt::format("{} covers {} {}: {} {}", coverName, area.name, area.box.ToString(), item->path,
                                             item->box.ToString()));
                break;
            }
        }
        return faults;
    }

    // A plate holds its content in the middle: the card below the content is not deeper than the
    // card above it (by more than `slack` pixels), as a band left for a button it does not show is.
    static std::vector<std::string> EmptyBottomBand(const std::string& name, const ProtectedArea& plate,
                                                    const ProtectedArea& content, float slack = 6.0f) {
        if (!plate.box.valid || !content.box.valid) return {};
        const float above = content.box.top - plate.box.top;
        const float below = plate.box.bottom - content.box.bottom;
        if (below - above <= slack) return {};
        return {fmt::format("{} {} leaves an empty band of {:.0f} px under its content {} ({:.0f} px above it)", name,
                            plate.box.ToString(), below, content.box.ToString(), above)};
    }

    // Texts a player reads as one row (the amounts of a reward row) stand on one line: their
    // bottoms differ by no more than `slack` pixels.
    static std::vector<std::string> RaggedRow(const std::string& name, const std::vector<ProtectedArea>& row,
                                              float slack = 3.0f) {
        std::vector<std::string> faults;
        for (size_t i = 1; i < row.size(); ++i) {
            if (!row[0].box.valid || !row[i].box.valid) continue;
            if (std::abs(row[i].box.bottom - row[0].box.bottom) <= slack) continue;
            faults.push_back(fmt::format("{}: {} {} does not stand on the line of {} {}", name, row[i].name,
                                         row[i].box.ToString(), row[0].name, row[0].box.ToString()));
        }
        return faults;
    }

    // A dialog card's title stands on the house header band (the last plain shape drawn under
    // its middle has the band's colour), as every card of the house look has it.
    std::vector<std::string> TitleOffTheHeaderBand(const std::string& name, const std::vector<const DrawnItem*>& title) const {
        for (const DrawnItem* text : title) {
            if (text->kind != engine::ui::DrawKind::Text || text->maxAlpha < 0.9f) continue;
            const float x = (text->box.left + text->box.right) * 0.5f;
            const float y = (text->box.top + text->box.bottom) * 0.5f;
            const DrawnItem* backing = nullptr;
            for (const DrawnItem& item : _items) {
                if (item.index >= text->index || item.kind != engine::ui::DrawKind::Mesh || item.maxAlpha <= 0.05f) continue;
                if (x < item.box.left || x > item.box.right || y < item.box.top || y > item.box.bottom) continue;
                if (item.quads.empty()) backing = &item;
            }
            engine::ui::Color plate;
            if (backing != nullptr && PlainColour(*backing, plate) && Contrast(plate, PopupCardLook::HEADER_COLOR) < 1.05)
                return {};
            return {fmt::format("the title of {} stands on {}, not on the header band", name,
                                backing != nullptr ? backing->path : std::string("nothing"))};
        }
        return {fmt::format("the title of {} was not drawn", name)};
    }

    // Nothing of `items` lies under a dimming veil (a see-through layer over most of the screen
    // drawn after it), where it cannot be read.
    std::vector<std::string> Dimmed(const std::string& name, const std::vector<const DrawnItem*>& items) const {
        std::vector<std::string> faults;
        size_t first = SIZE_MAX;
        for (const DrawnItem* item : items) {
            if (item->maxAlpha > 0.05f && item->box.Area() > 1.0f) first = std::min(first, item->index);
        }
        if (first == SIZE_MAX) return faults;
        for (const DrawnItem& veil : _items) {
            if (veil.index <= first || veil.kind != engine::ui::DrawKind::Mesh) continue;
            if (veil.maxAlpha < 0.2f || veil.maxAlpha > 0.95f) continue;
            if (veil.box.Area() < 0.8f * _width * _height) continue;
            faults.push_back(fmt::format("{} lies under the veil {}", name, veil.path));
            break;
        }
        return faults;
    }

    // No effect particle (nor any sprite of an effect) is bigger than `maxShare` of the screen,
    // unless it belongs to a named full-screen effect.
    std::vector<std::string> OversizedEffects(const std::vector<std::string>& fullScreenEffects, float maxShare = 0.05f) const {
        std::vector<std::string> faults;
        const float limit = maxShare * _width * _height;
        for (const DrawnItem& item : _items) {
            if (dynamic_cast<engine::ui::ParticleSystem*>(item.source) == nullptr) continue;
            bool named = false;
            for (const std::string& name : fullScreenEffects) named = named || item.path.find(name) != std::string::npos;
            if (named) continue;
            for (const ScreenBox& quad : item.quads) {
                // Only what shows on the screen counts.
                ScreenBox seen = quad;
                seen.left = std::max(seen.left, 0.0f), seen.top = std::max(seen.top, 0.0f);
                seen.right = std::min(seen.right, _width), seen.bottom = std::min(seen.bottom, _height);
                if (seen.Area() > limit) {
                    faults.push_back(fmt::format("effect particle of {} is {:.0f}% of the screen {}", item.path,
                                                 100.0f * seen.Area() / (_width * _height), quad.ToString()));
                    break;
                }
            }
        }
        return faults;
    }

    // Each text drawn and not clear, once, with the first item that drew it.
    std::vector<std::pair<const engine::ui::Text*, const DrawnItem*>> VisibleTexts() const {
        std::vector<std::pair<const engine::ui::Text*, const DrawnItem*>> texts;
        for (const DrawnItem& item : _items) {
            const auto* text = dynamic_cast<const engine::ui::Text*>(item.source);
            if (text == nullptr || item.maxAlpha <= 0.05f) continue;
            if (std::any_of(texts.begin(), texts.end(), [text](const auto& seen) { return seen.first == text; })) continue;
            texts.emplace_back(text, &item);
        }
        return texts;
    }

    // Every drawn text fits its box and breaks lines only between words.
    std::vector<std::string> TextFaults() const {
        std::vector<std::string> faults;
        for (const auto& [text, item] : VisibleTexts()) {
            const engine::ui::TextInfo& info = text->GetTextInfo();
            for (size_t i = 1; i < info.characters.size(); ++i) {
                const auto& before = info.characters[i - 1];
                const auto& after = info.characters[i];
                if (before.lineIndex != after.lineIndex && !IsSpace(before.codePoint) && !IsSpace(after.codePoint) &&
                    before.codePoint != U'-') {
                    faults.push_back(fmt::format("text \"{}\" of {} breaks inside a word", text->GetText(), item->path));
                    break;
                }
            }
            if (text->IsOverflowing()) {
                faults.push_back(
                    fmt::format("text \"{}\" of {} does not fit its box {}", text->GetText(), item->path, item->box.ToString()));
            }
        }
        return faults;
    }

    // A label's letters stay clear of the pictures laid out beside it: nothing drawn on top of
    // the label under its parent or grandparent (a header's icons, a button's own picture), and
    // not holding the label, covers the drawn letters by more than `share` of the smaller of the
    // two. The grandparent counts since a label usually fills a box of its own.
    static constexpr float MIN_READABLE_PIXELS = 10.0f;
    std::vector<std::string> TextOverPictures(float share = 0.1f) const {
        std::vector<std::string> faults;
        for (const DrawnItem& text : _items) {
            // Letters too small to read are a label on its way in or out.
            if (text.kind != engine::ui::DrawKind::Text || text.maxAlpha < 0.5f || text.object == nullptr ||
                text.box.Height() < MIN_READABLE_PIXELS) {
                continue;
            }
            const engine::GameObject* parent = text.object->Parent();
            const engine::GameObject* around = parent != nullptr && parent->Parent() != nullptr ? parent->Parent() : parent;
            if (around == nullptr) continue;
            for (const DrawnItem& picture : _items) {
                if (picture.kind != engine::ui::DrawKind::Mesh || picture.index < text.index || picture.maxAlpha < 0.5f ||
                    picture.object == nullptr || dynamic_cast<engine::ui::ParticleSystem*>(picture.source) != nullptr) {
                    continue;
                }
                // Beside: under the parent or grandparent, but neither the label's own part nor one
                // of the boxes holding it.
                bool beside = false;
                for (const engine::GameObject* o = picture.object; o != nullptr; o = o->Parent()) {
                    if (o == text.object) break;
                    if (o->Parent() == parent || o->Parent() == around) {
                        beside = o != parent;
                        break;
                    }
                }
                if (!beside || !text.box.Overlaps(picture.box)) continue;
                const ScreenBox& a = text.box;
                const ScreenBox& b = picture.box;
                if (b.left <= a.left && b.top <= a.top && b.right >= a.right && b.bottom >= a.bottom) continue;
                const float overlap = (std::min(a.right, b.right) - std::max(a.left, b.left)) *
                                      (std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
                if (overlap > share * std::min(a.Area(), b.Area())) {
                    const auto* label = dynamic_cast<const engine::ui::Text*>(text.source);
                    faults.push_back(fmt::format("text \"{}\" of {} {} runs under {} {}",
                                                 label != nullptr ? label->GetText() : "", text.path, a.ToString(), picture.path,
                                                 b.ToString()));
                }
            }
        }
        return faults;
    }

    // A label that shrinks to fit stays readable: drawn below the readable size while its text
    // would fit its box wrapped at that size, its minimum is set too low (it should wrap sooner).
    // Labels made smaller than that on purpose (their largest size is below it) are not judged.
    std::vector<std::string> UnreadablySmallText(float readable = engine::ui::CanvasScaler::READABLE_FONT_SIZE) const {
        std::vector<std::string> faults;
        for (const auto& [text, item] : VisibleTexts()) {
            if (!text->AutoSize() || !text->WordWrapping() || text->FontSizeMax() < readable) continue;
            const float used = text->FontSizeUsed();
            if (used >= readable - 0.05f || !text->FitsAt(readable)) continue;
            faults.push_back(
                fmt::format("text \"{}\" of {} is drawn at {:.1f} (its minimum {:.1f}), below the readable {:.0f} "
                            "at which it fits its box wrapped",
                            text->GetText(), item->path, used, text->FontSizeMin(), readable));
        }
        return faults;
    }

    // Text drawn on a plain colour keeps a contrast of at least minRatio with it. The backing is
    // the last opaque plain shape drawn under the text's middle; text over a picture, a gradient
    // or a see-through shape is not judged.
    std::vector<std::string> LowContrast(double minRatio = 4.5) const {
        std::vector<std::string> faults;
        for (const DrawnItem& text : _items) {
            if (text.kind != engine::ui::DrawKind::Text || text.maxAlpha < 0.9f || text.colors.empty()) continue;
            // Interface text only: the board's letters are judged by their tile colour sets.
            if (!OnInterface(text)) continue;
            const float x = (text.box.left + text.box.right) * 0.5f;
            const float y = (text.box.top + text.box.bottom) * 0.5f;
            const DrawnItem* backing = nullptr;
            for (const DrawnItem& item : _items) {
                if (item.index >= text.index || item.kind != engine::ui::DrawKind::Mesh || item.maxAlpha <= 0.05f) continue;
                if (x < item.box.left || x > item.box.right || y < item.box.top || y > item.box.bottom) continue;
                if (item.quads.empty()) backing = &item;
            }
            engine::ui::Color plate;
            if (backing == nullptr || !PlainColour(*backing, plate)) continue;
            double worst = 100.0;
            for (const engine::ui::Color& glyph : text.colors) {
                if (glyph.a < 0.9f) continue;
                worst = std::min(worst, Contrast(glyph, plate));
            }
            if (worst >= minRatio) continue;
            const auto* source = dynamic_cast<const engine::ui::Text*>(text.source);
            faults.push_back(fmt::format("text \"{}\" of {} has a contrast of {:.1f}:1 on {}", source ? source->GetText() : "",
                                         text.path, worst, backing->path));
        }
        return faults;
    }

    // Boxes a player sees as shapes have rounded corners: a plain square sprite (or a picture
    // without rounding) bigger than a thin line is a fault, unless it fills most of the screen
    // (a backdrop or a veil) or is a thin bar. minSide: pixels.
    static bool OnInterface(const DrawnItem& item) {
        return item.object != nullptr && engine::ui::Canvas::FindFor(*item.object) != nullptr;
    }
    // An image that cuts its own corners round (a picture shown as a card).
    static bool CutRound(const DrawnItem& item) {
        const auto* image = dynamic_cast<const engine::ui::Image*>(item.source);
        if (image == nullptr || image->CornerRadius() <= 0.0f) return false;
        // A sliced sprite without borders is drawn as a simple one.
        return image->Type() == engine::ui::ImageType::Simple ||
               (image->Type() == engine::ui::ImageType::Sliced && image->GetSprite().Border().IsZero());
    }
    // judged: which shapes are boxes (the board's joined pieces, links and curtains, are not).
    std::vector<std::string> SquareCorners(float minSide, const std::function<bool(const DrawnItem&)>& judged) const {
        std::vector<std::string> faults;
        for (const DrawnItem& item : _items) {
            if (item.kind != engine::ui::DrawKind::Mesh || item.maxAlpha < 0.5f || !item.quads.empty()) continue;
            if (item.source == nullptr || !judged(item)) continue;
            if (std::min(item.box.Width(), item.box.Height()) < minSide) continue;
            if (item.box.Width() >= 0.9f * _width || item.box.Area() >= 0.5f * _width * _height) continue;
            const engine::ui::SpriteInfo* info = engine::ui::SpriteRegistry::Find(item.sprite);
            const bool square = info == nullptr || (info->imagePath.empty() ? info->recipe.shape == engine::ui::SpriteShape::Solid
                                                                            : info->recipe.radius <= 0.0f);
            if (!square || CutRound(item)) continue;
            faults.push_back(fmt::format("{} draws square corners ({}) {}", item.path,
                                         item.sprite.empty() ? "no sprite" : item.sprite, item.box.ToString()));
        }
        return faults;
    }

    // No text reaches past the screen's left or right edge (by more than `slack` pixels). With
    // `cutOnly`, only text the edge cuts counts: one wholly outside is parked there, unseen.
    std::vector<std::string> OffScreenText(float slack = 4.0f, bool cutOnly = false) const {
        std::vector<std::string> faults;
        for (const DrawnItem& item : _items) {
            if (item.kind != engine::ui::DrawKind::Text || item.maxAlpha <= 0.05f) continue;
            if (item.box.left >= -slack && item.box.right <= _width + slack) continue;
            if (cutOnly && (item.box.right <= 0.0f || item.box.left >= _width)) continue;
            const auto* source = dynamic_cast<const engine::ui::Text*>(item.source);
            faults.push_back(fmt::format("text \"{}\" of {} runs off the screen {}", source ? source->GetText() : "", item.path,
                                         item.box.ToString()));
        }
        return faults;
    }

    // The rules every frame keeps, whatever the screen: no oversized effect outside the named
    // full-screen ones, text that fits, breaks between words, keeps off the pictures beside it
    // and stays readable, no silent button, no plain "X" close, readable contrast, rounded boxes
    // on the interface and in the word rows.
    std::vector<std::string> EveryFrameFaults(const std::vector<std::string>& fullScreenEffects) const {
        std::vector<std::string> faults = OversizedEffects(fullScreenEffects);
        auto add = [&faults](std::vector<std::string> more) { faults.insert(faults.end(), more.begin(), more.end()); };
        add(TextFaults());
        add(TextOverPictures());
        add(UnreadablySmallText());
        add(SilentButtons());
        add(PlainCloseButtons());
        add(LowContrast());
        // Thinner than this is a line or a bar, not a box. The banner is the ad network's own art.
        add(SquareCorners(0.03f * _width, [](const DrawnItem& item) {
            if (item.path.find("StandInBanner") != std::string::npos) return false;
            return OnInterface(item) || item.path.find("/TargetWordLetter") != std::string::npos;
        }));
        return faults;
    }

    // A close button is the house one (PopupCardLook's red square with its cross), never a
    // button captioned with the letter X, nor a cross on a face of its own colour (a hand-built
    // copy drifts from the house look). includeInactive: also buttons not on the
    // screen, for sweeping templates built but not shown.
    static std::vector<std::string> PlainCloseButtons(bool includeInactive = false) {
        std::vector<std::string> faults;
        for (VorelButton* button : engine::Scene::FindObjectsOfType<VorelButton>(includeInactive)) {
            for (const engine::ui::Text* text : button->GetGameObject().GetComponentsInChildren<engine::ui::Text>(true)) {
                const std::string& caption = text->GetText();
                const size_t first = caption.find_first_not_of(' ');
                const size_t last = caption.find_last_not_of(' ');
                if (first == std::string::npos) continue;
                if (first == last && (caption[first] == 'X' || caption[first] == 'x')) {
                    faults.push_back(fmt::format("button {} closes with a plain \"X\", not the house close button",
                                                 PathOf(button->GetGameObject())));
                    break;
                }
                if (caption.substr(first, last - first + 1) != CROSS) continue;
                // The face is the first picture under the button (a press-effect button's "Face").
                const auto faces = button->GetGameObject().GetComponentsInChildren<engine::ui::Image>(true);
                if (faces.empty() || !(faces.front()->GetColor() == PopupCardLook::CLOSE_COLOR))
                    faults.push_back(fmt::format("button {} draws its own close cross, not the house close button",
                                                 PathOf(button->GetGameObject())));
                break;
            }
        }
        return faults;
    }
    static constexpr std::string_view CROSS = "\u2715";

    // Every button a player can press has something to do.
    static std::vector<std::string> SilentButtons() {
        std::vector<std::string> faults;
        for (VorelButton* button : engine::Scene::FindObjectsOfType<VorelButton>(false)) {
            if (!button->IsInteractable() || button->HasListeners()) continue;
            faults.push_back(fmt::format("button {} does nothing", PathOf(button->GetGameObject())));
        }
        return faults;
    }

    static std::string PathOf(const engine::GameObject& object) {
        std::string path = object.Name();
        for (const engine::GameObject* parent = object.Parent(); parent != nullptr; parent = parent->Parent()) {
            path = parent->Name() + "/" + path;
        }
        return path;
    }

private:
    static engine::ui::Color ToColor(const engine::ui::DrawColor& c) { return engine::ui::Color::FromBytes(c.r, c.g, c.b, c.a); }
    // The one colour a mesh shows: its tint times a single-colour sprite's fill.
    static bool PlainColour(const DrawnItem& item, engine::ui::Color& colour) {
        if (item.colors.size() != 1 || item.colors.front().a < 0.9f) return false;
        const engine::ui::SpriteInfo* info = engine::ui::SpriteRegistry::Find(item.sprite);
        if (info == nullptr || !info->imagePath.empty()) return false;
        using engine::ui::SpriteShape;
        const SpriteShape shape = info->recipe.shape;
        if (shape != SpriteShape::Solid && shape != SpriteShape::RoundedRect && shape != SpriteShape::Circle) return false;
        if (shape == SpriteShape::RoundedRect && info->recipe.outline > 0.0f) return false;
        const engine::ui::Color tint = item.colors.front();
        const engine::ui::Color fill = info->recipe.fill;
        colour = engine::ui::Color{tint.r * fill.r, tint.g * fill.g, tint.b * fill.b, 1.0f};
        return fill.a >= 0.9f;
    }
    static bool IsSpace(char32_t c) { return c == U' ' || c == U'\n' || c == U'\t' || c == U'\r'; }

    float _width = 0.0f;
    float _height = 0.0f;
    std::vector<DrawnItem> _items;
};

inline std::string JoinFaults(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& fault : faults) out += fault + "\n";
    return out;
}

}  // namespace testsupport
