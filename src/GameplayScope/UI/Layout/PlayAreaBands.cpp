#include "GameplayScope/UI/Layout/PlayAreaBands.h"

#include <algorithm>
#include <cmath>

#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/TargetWordBoardService.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SpriteRenderer.h"

namespace {

using engine::ui::RectTransformUtility;

// World units above and below the word preview's centre kept for it.
constexpr float PREVIEW_HALF_HEIGHT = 0.55f;

const engine::ui::Camera* CanvasCameraOf(const engine::GameObject& object) {
    engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(object);
    return canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr;
}

// The local y of a screen point in space.
bool LocalY(const engine::ui::RectTransform& space, engine::Vector2 screen, float& y) {
    engine::Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(space, screen, CanvasCameraOf(space.GetGameObject()), local)) {
        return false;
    }
    y = local.y;
    return true;
}

// The lowest and highest world points of the active sprites under root and below.
void WorldSpan(const engine::GameObject& object, bool& found, engine::Vector3& lowest, engine::Vector3& highest) {
    if (!object.ActiveInHierarchy()) return;
    object.ForEachComponent([&](engine::Component& c) {
        if ((c.KindTags() & engine::ui::kinds::Sprite) == 0) return;
        const auto& renderer = static_cast<const engine::ui::SpriteRenderer&>(c);
        if (!renderer.IsActiveAndEnabled()) return;
        const engine::Rect bounds = renderer.Bounds();
        if (bounds.width <= 0.0f || bounds.height <= 0.0f) return;
        if (!found || bounds.y < lowest.y) lowest = {bounds.x, bounds.y, 0.0f};
        if (!found || bounds.y + bounds.height > highest.y) highest = {bounds.x, bounds.y + bounds.height, 0.0f};
        found = true;
    });
    for (int i = 0; i < object.ChildCount(); ++i) WorldSpan(object.GetChild(i), found, lowest, highest);
}

// The local heights of every active sprite under root (world renderers seen through camera).
// World height maps to local height alike for every sprite, in one direction, so the board's
// lowest and highest points bound it: two conversions, not four for each of its tiles.
bool RendererSpan(const engine::ui::RectTransform& space, const engine::ui::Camera* camera, const engine::GameObject* root,
                  float& low, float& high) {
    if (root == nullptr || !root->ActiveInHierarchy() || camera == nullptr) return false;
    bool found = false;
    engine::Vector3 lowest{};
    engine::Vector3 highest{};
    WorldSpan(*root, found, lowest, highest);
    if (!found) return false;
    float bottom = 0.0f;
    float top = 0.0f;
    if (!LocalY(space, RectTransformUtility::WorldToScreenPoint(camera, lowest), bottom) ||
        !LocalY(space, RectTransformUtility::WorldToScreenPoint(camera, highest), top)) {
        return false;
    }
    low = std::min(bottom, top);
    high = std::max(bottom, top);
    return true;
}

// The local heights of an interface rectangle of another canvas.
bool RectSpan(const engine::ui::RectTransform& space, const engine::GameObject* object, float& low, float& high) {
    if (object == nullptr || !object->ActiveInHierarchy()) return false;
    const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(&object->GetTransform());
    if (rect == nullptr) return false;
    const auto corners = rect->GetWorldCorners();
    const engine::ui::Camera* camera = CanvasCameraOf(*object);
    float a = 0.0f;
    float b = 0.0f;
    if (!LocalY(space, RectTransformUtility::WorldToScreenPoint(camera, corners[0]), a) ||
        !LocalY(space, RectTransformUtility::WorldToScreenPoint(camera, corners[1]), b)) {
        return false;
    }
    low = std::min(a, b);
    high = std::max(a, b);
    return true;
}

}  // namespace

PlayAreaBands::Spans PlayAreaBands::MeasureSpans(const engine::ui::RectTransform& space, const engine::ui::Camera* worldCamera,
                                                 unsigned parts) {
    Spans spans;
    // The screen's own edges: the space may be a small rectangle (an anchor point) of its layer.
    const engine::Rect rect = space.GetRect();
    spans.bottom = rect.y;
    spans.top = rect.y + rect.height;
    float screenBottom = 0.0f;
    float screenTop = 0.0f;
    if (LocalY(space, {0.0f, 0.0f}, screenBottom) &&
        LocalY(space, {0.0f, static_cast<float>(engine::Screen::Height())}, screenTop)) {
        spans.bottom = std::min(screenBottom, screenTop);
        spans.top = std::max(screenBottom, screenTop);
    }
    float low = 0.0f;
    float high = 0.0f;
    auto keep = [&](Part part) { spans.parts.push_back({part, {low, high}}); };
    if ((parts & TopBar) != 0u && RectSpan(space, engine::GameObject::Find("TopPanel"), low, high)) keep(TopBar);
    const engine::GameObject* bottomBar =
        (parts & (BottomBar | Banner)) != 0u ? engine::GameObject::Find("BottomPanel") : nullptr;
    if ((parts & BottomBar) != 0u && RectSpan(space, bottomBar, low, high)) keep(BottomBar);
    if ((parts & Banner) != 0u) {
        // The bars stand in the interface's safe area, which is fitted above the banner while one
        // shows: everything under its bottom edge is the banner's strip (or the phone's own).
        if (bottomBar != nullptr && RectSpan(space, bottomBar->Parent(), low, high) && low > spans.bottom) {
            high = low;
            low = spans.bottom;
            keep(Banner);
        }
    }
    if ((parts & Rows) != 0u &&
        RendererSpan(space, worldCamera, engine::GameObject::Find(TargetWordBoardService::TARGET_WORDS_CONTEXT_NAME), low,
                     high)) {
        keep(Rows);
    }
    if ((parts & Board) != 0u &&
        RendererSpan(space, worldCamera, engine::GameObject::Find(GridManager::GRID_OBJECT_NAME), low, high)) {
        keep(Board);
    }
    if ((parts & Preview) != 0u) {
        // The preview shows above the board while a word is dragged: its whole band is kept,
        // shown or not.
        if (const engine::GameObject* preview = engine::GameObject::Find("WordPreview");
            preview != nullptr && worldCamera != nullptr) {
            const engine::Vector3 centre = preview->GetTransform().Position();
            float a = 0.0f;
            float b = 0.0f;
            if (LocalY(space,
                       RectTransformUtility::WorldToScreenPoint(worldCamera, {centre.x, centre.y - PREVIEW_HALF_HEIGHT, 0.0f}),
                       a) &&
                LocalY(space,
                       RectTransformUtility::WorldToScreenPoint(worldCamera, {centre.x, centre.y + PREVIEW_HALF_HEIGHT, 0.0f}),
                       b)) {
                low = std::min(a, b);
                high = std::max(a, b);
                keep(Preview);
            }
        }
    }
    return spans;
}

PlayAreaBands PlayAreaBands::FromSpans(const Spans& spans, unsigned parts) {
    PlayAreaBands bands;
    bands._bottom = spans.bottom;
    bands._top = spans.top;
    for (const auto& [part, span] : spans.parts) {
        if ((parts & part) != 0u) bands.Keep(span.low, span.high);
    }
    return bands;
}

PlayAreaBands PlayAreaBands::Measure(const engine::ui::RectTransform& space, const engine::ui::Camera* worldCamera,
                                     unsigned parts) {
    return FromSpans(MeasureSpans(space, worldCamera, parts), parts);
}

bool PlayAreaBands::Fit(const engine::ui::RectTransform& space, const engine::ui::Camera* worldCamera, unsigned parts,
                        float preferredY, float height, float margin, float& y) {
    // Measured once: the board alone is hundreds of sprites, and the fallbacks only leave parts out.
    const Spans spans = MeasureSpans(space, worldCamera, parts);
    const PlayAreaBands bands = FromSpans(spans, parts);
    if (!bands.Overlaps(preferredY, height)) {
        y = preferredY;
        return true;
    }
    if (bands.TryPlace(preferredY, height, margin, y)) return true;
    // A short screen or a tall board: the level's title and coins give way before a tile does,
    // then the bottom bar.
    if ((parts & TopBar) != 0u && FromSpans(spans, parts & ~TopBar).TryPlace(preferredY, height, margin, y)) return true;
    if ((parts & Bars) == 0u) return false;
    return FromSpans(spans, parts & ~Bars).TryPlace(preferredY, height, margin, y);
}

void PlayAreaBands::Keep(float low, float high) {
    _kept.push_back({low, high});
    std::sort(_kept.begin(), _kept.end(), [](const Span& a, const Span& b) { return a.low < b.low; });
    std::vector<Span> merged;
    for (const Span& span : _kept) {
        if (!merged.empty() && span.low <= merged.back().high) {
            merged.back().high = std::max(merged.back().high, span.high);
        } else {
            merged.push_back(span);
        }
    }
    _kept = std::move(merged);
}

bool PlayAreaBands::Overlaps(float y, float height) const {
    const float low = y - height * 0.5f;
    const float high = y + height * 0.5f;
    return std::any_of(_kept.begin(), _kept.end(), [&](const Span& span) { return low < span.high && high > span.low; });
}

std::vector<PlayAreaBands::Span> PlayAreaBands::FreeBands() const {
    // From the bottom edge up, between the kept spans, to the top edge.
    std::vector<Span> free;
    float floor = _bottom;
    for (const Span& span : _kept) {
        if (span.low > floor) free.push_back({floor, span.low});
        floor = std::max(floor, span.high);
    }
    if (_top > floor) free.push_back({floor, _top});
    return free;
}

float PlayAreaBands::TallestBand(float margin, float& centre) const {
    float tallest = 0.0f;
    for (const Span& band : FreeBands()) {
        const float height = band.high - band.low - 2.0f * margin;
        if (height <= tallest) continue;
        tallest = height;
        centre = (band.low + band.high) * 0.5f;
    }
    return tallest;
}

bool PlayAreaBands::TryPlace(float preferredY, float height, float margin, float& y) const {
    const std::vector<Span> free = FreeBands();
    bool placed = false;
    float bestDistance = 0.0f;
    for (const Span& band : free) {
        const float lowest = band.low + margin + height * 0.5f;
        const float highest = band.high - margin - height * 0.5f;
        if (highest < lowest) continue;
        const float candidate = std::clamp(preferredY, lowest, highest);
        const float distance = std::abs(candidate - preferredY);
        if (!placed || distance < bestDistance) {
            y = candidate;
            bestDistance = distance;
            placed = true;
        }
    }
    return placed;
}
