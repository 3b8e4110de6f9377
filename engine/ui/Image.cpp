/*
 * Turns a sprite and its settings into quads or triangle fans on the context's draw list. Populate
 * is the way in: it compares the current settings with those last drawn, raises _drawVersion when
 * they differ, and hands _kept a callback that builds the geometry through PopulateType. The
 * builders work in the rectangle's local space with y up and convert points through a PixelFrame.
 * Sliced and tiled images fall back to the simple form when the sprite can't support them. The
 * preferred sizes answer the layout from the same sprite, type and multiplier.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

constexpr int MAX_TILES = 4096;  // a tiny sprite on a huge rectangle must not flood the list

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// Where a ray from `c` at `degrees` leaves the rectangle.
Vector2 RayExit(Vector2 c, float degrees, float minX, float minY, float maxX, float maxY) {
    // The direction has length 1, so t below is a distance; the nearest side the ray faces gives
    // the smallest t. From (50, 25) in a 100 by 50 rectangle, 45 degrees reaches the top first, at
    // (75, 50).
    const Vector2 d{std::cos(Radians(degrees)), std::sin(Radians(degrees))};
    float t = std::numeric_limits<float>::max();
    // At 90 degrees the computed cosine is a tiny number, not exactly 0. For a ray that starts on
    // a side edge, dividing by it could give t = 0 and end the ray where it began, so such
    // components are ignored.
    constexpr float EPS = 1e-6f;
    if (d.x > EPS) t = std::min(t, (maxX - c.x) / d.x);
    if (d.x < -EPS) t = std::min(t, (minX - c.x) / d.x);
    if (d.y > EPS) t = std::min(t, (maxY - c.y) / d.y);
    if (d.y < -EPS) t = std::min(t, (minY - c.y) / d.y);
    // A start point outside the rectangle can give a negative distance; t then drops to 0 and the
    // clamp brings the point back to the border.
    if (t == std::numeric_limits<float>::max() || t < 0.0f) t = 0.0f;
    return {std::clamp(c.x + d.x * t, minX, maxX), std::clamp(c.y + d.y * t, minY, maxY)};
}

}  // namespace

void Image::SetSprite(Sprite sprite) {
    // Compared before the move overwrites the old sprite. DrawState has no sprite field, so this
    // setter must raise _drawVersion itself.
    const bool changed = !(sprite == _sprite);
    _sprite = std::move(sprite);
    if (changed) {
        ++_drawVersion;
        SetLayoutDirty();
    }
}

// Needs no version change, since DrawState holds the type. Layout is marked dirty because the
// preferred size is worked out differently for sliced and tiled images.
void Image::SetType(ImageType type) {
    if (type == _type) return;
    _type = type;
    SetLayoutDirty();
}

void Image::SetPixelsPerUnitMultiplier(float value) {
    // Borders and tile sizes are divided by this value, so it is held at 0.01 or more; NaN fails
    // the comparison and also becomes 0.01.
    const float next = value > 0.01f ? value : 0.01f;
    if (next == _ppuMultiplier) return;
    _ppuMultiplier = next;
    SetLayoutDirty();
}

// Doesn't touch the layout, as the preferred size ignores the fill; Populate notices the new
// amount through DrawState.
void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// Moves both anchors to the old minimum, then sets the sprite's size as the size delta.
// _ppuMultiplier plays no part, and without a sprite nothing changes.
void Image::SetNativeSize() {
    if (!_sprite) return;
    const Vector2 size = _sprite.Size();
    RectTransform& rect = GetRectTransform();
    rect.SetAnchors(rect.AnchorMin(), rect.AnchorMin());
    rect.SetSizeDelta(size);
}

// Sliced and tiled images ask only for room for their borders, as the middle can stretch or
// repeat: borders of 12 and 12 with a multiplier of 2 give 12. Other types ask for the sprite's
// full width.
float Image::PreferredWidth() const {
    if (!_sprite) return 0.0f;
    if (_type == ImageType::Sliced || _type == ImageType::Tiled) {
        const SpriteBorder b = _sprite.Border();
        return (b.left + b.right) / _ppuMultiplier;
    }
    return _sprite.Size().x;
}

// Follows the same rule as PreferredWidth, with the bottom and top borders.
float Image::PreferredHeight() const {
    if (!_sprite) return 0.0f;
    if (_type == ImageType::Sliced || _type == ImageType::Tiled) {
        const SpriteBorder b = _sprite.Border();
        return (b.bottom + b.top) / _ppuMultiplier;
    }
    return _sprite.Size().y;
}

namespace {
// Comparing bits makes a NaN equal to itself, so it doesn't count as a change on every draw. In
// return 0 and -0 differ, which costs at most a needless rebuild.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

// Must cover each field that CurrentDrawState fills in. A new setting that affects the geometry
// belongs in both, or changing it would not raise the version.
bool Image::DrawState::SameAs(const DrawState& o) const {
    return SameBits(rect.x, o.rect.x) && SameBits(rect.y, o.rect.y) && SameBits(rect.width, o.rect.width) &&
           SameBits(rect.height, o.rect.height) && SameBits(pivot.x, o.pivot.x) && SameBits(pivot.y, o.pivot.y) &&
           SameBits(color.r, o.color.r) && SameBits(color.g, o.color.g) && SameBits(color.b, o.color.b) &&
           SameBits(color.a, o.color.a) && SameBits(fillAmount, o.fillAmount) && SameBits(ppuMultiplier, o.ppuMultiplier) &&
           SameBits(cornerRadius, o.cornerRadius) && fillOrigin == o.fillOrigin && type == o.type && fillMethod == o.fillMethod &&
           preserveAspect == o.preserveAspect && fillCenter == o.fillCenter && fillClockwise == o.fillClockwise;
}

Image::DrawState Image::CurrentDrawState(const RectTransform& rect) const {
    DrawState s;
    s.rect = rect.GetRect();
    s.pivot = rect.Pivot();
    // The pivot counts as well as the rectangle because DrawRect uses it to place a sprite that
    // keeps its aspect.
    s.color = _color;
    s.fillAmount = _fillAmount;
    s.ppuMultiplier = _ppuMultiplier;
    s.cornerRadius = _cornerRadius;
    s.fillOrigin = _fillOrigin;
    s.type = _type;
    s.fillMethod = _fillMethod;
    s.preserveAspect = _preserveAspect;
    s.fillCenter = _fillCenter;
    s.fillClockwise = _fillClockwise;
    return s;
}

void Image::Populate(DrawContext& context) {
    Color color = _color;
    color.a *= context.alpha;
    // Leaves before the state is compared, so a change made while invisible is still found on the
    // next visible draw.
    if (color.a <= 0.0f) {
        context.list->AddTransparentSprite(_sprite.Name());
        return;
    }
    const RectTransform& rect = GetRectTransform();
    const DrawState state = CurrentDrawState(rect);
    if (!state.SameAs(_drawn)) {
        _drawn = state;
        ++_drawVersion;
    }
    // The version goes along with the callback, so it must already be raised here. The callback
    // ignores the frame it is given, as each builder makes its own.
    _kept.Draw(context, InstanceId(), _drawVersion, rect, [&](const PixelFrame&) { PopulateType(context, color); });
}

void Image::PopulateType(DrawContext& context, Color color) {
    switch (_type) {
        case ImageType::Simple: PopulateSimple(context, color); break;
        case ImageType::Sliced: PopulateSliced(context, color); break;
        case ImageType::Tiled: PopulateTiled(context, color); break;
        case ImageType::Filled: PopulateFilled(context, color); break;
    }
}

namespace {

// The drawn rectangle: the whole rect, or the sprite's aspect fitted inside around the pivot.
Rect DrawRect(const RectTransform& rect, const Sprite& sprite, bool preserveAspect) {
    Rect r = rect.GetRect();
    if (!preserveAspect || !sprite) return r;
    const Vector2 size = sprite.Size();
    // A zero size on either side would make the aspect ratios below divide by zero or come out as
    // zero.
    if (size.x <= 0.0f || size.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    const float spriteAspect = size.x / size.y;
    const float rectAspect = r.width / r.height;
    const Vector2 pivot = rect.Pivot();
    // A wider sprite keeps the full width and loses height: 200 by 100 in a 100 by 100 rectangle
    // becomes 50 high, and a pivot of 0.5 moves it up by 25. A narrower one keeps the height and
    // shifts in x instead.
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

}  // namespace

// Also serves as the fallback for sliced and tiled images, which then follow the aspect and corner
// radius settings too.
void Image::PopulateSimple(DrawContext& context, Color color) {
    const RectTransform& rect = GetRectTransform();
    const Rect r = DrawRect(rect, _sprite, _preserveAspect);
    if (_cornerRadius > 0.0f && r.width > 0.0f && r.height > 0.0f) {
        PopulateRounded(context, color, r);
        return;
    }
    const PixelFrame frame(context, rect);
    AddLocalQuad(context, frame, _sprite.Name(), r.Min(), r.Max(), {0, 0}, {1, 1}, color, InstanceId());
}

// A fan around the middle through each corner's arc; the picture keeps its place under the cut.
void Image::PopulateRounded(DrawContext& context, Color color, const Rect& r) {
    constexpr int ARC_STEPS = 8;
    // Half the shorter side is the limit, so opposite arcs can meet but not cross: a radius of 30
    // on a 100 by 40 rectangle becomes 20.
    const float radius = std::min({_cornerRadius, r.width * 0.5f, r.height * 0.5f});
    const float minX = r.XMin(), minY = r.YMin(), maxX = r.XMax(), maxY = r.YMax();
    // Corner centres counter-clockwise from the bottom right, each with its arc's first angle.
    const Vector2 centres[4] = {{maxX - radius, minY + radius},
                                {maxX - radius, maxY - radius},
                                {minX + radius, maxY - radius},
                                {minX + radius, minY + radius}};
    const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const DrawColor drawColor = DrawColor::From(color);
    const PixelFrame frame(context, GetRectTransform());
    const auto vertex = [&](Vector2 p) {
        // V is 1 at the bottom and 0 at the top for fan vertices, while the quads pass values that
        // grow upwards to AddLocalQuad.
        const Vector2 uv{(p.x - minX) / (maxX - minX), 1.0f - (p.y - minY) / (maxY - minY)};
        return DrawVertex{frame.Apply(p), uv, drawColor};
    };
    std::vector<DrawVertex> polygon;
    // Room for the middle, 9 points on each of 4 arcs and the closing point: 38 in all.
    polygon.reserve(2 + 4 * (ARC_STEPS + 1));
    polygon.push_back(vertex({(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}));
    for (int corner = 0; corner < 4; ++corner) {
        // Includes both ends of the arc, since the straight edges are simply the lines from one
        // arc's last point to the next arc's first.
        for (int step = 0; step <= ARC_STEPS; ++step) {
            const float angle = Radians(starts[corner] + 90.0f * static_cast<float>(step) / ARC_STEPS);
            polygon.push_back(vertex(centres[corner] + Vector2{std::cos(angle), std::sin(angle)} * radius));
        }
    }
    // Index 0 is the middle, so the first point on the outline is at 1.
    polygon.push_back(polygon[1]);  // closes the fan
    context.list->AddFan(_sprite.Name(), polygon.data(), polygon.size(), context.clip, context.layer, context.order,
                         InstanceId());
}

// Cuts the rectangle and the sprite at matching lines into 3 by 3 cells. Corners keep their size,
// edges stretch one way and the middle both ways.
void Image::PopulateSliced(DrawContext& context, Color color) {
    const SpriteBorder b = _sprite.Border();
    const Vector2 size = _sprite.Size();
    if (!_sprite || b.IsZero() || size.x <= 0.0f || size.y <= 0.0f) {
        PopulateSimple(context, color);
        return;
    }
    const RectTransform& rect = GetRectTransform();
    const Rect r = rect.GetRect();
    float l = b.left / _ppuMultiplier, rr = b.right / _ppuMultiplier;
    float bt = b.bottom / _ppuMultiplier, tp = b.top / _ppuMultiplier;
    // Borders larger than the rectangle shrink together so the corners still meet.
    if (l + rr > r.width && l + rr > 0.0f) {
        // With borders of 40 and 40 in a width of 40, k is 0.5 and each side gets 20, leaving a
        // middle of no width.
        const float k = r.width / (l + rr);
        l *= k, rr *= k;
    }
    if (bt + tp > r.height && bt + tp > 0.0f) {
        const float k = r.height / (bt + tp);
        bt *= k, tp *= k;
    }
    const float xs[4] = {r.XMin(), r.XMin() + l, r.XMax() - rr, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + bt, r.YMax() - tp, r.YMax()};
    // Taken from the sprite's own borders, not the shrunken ones, so squeezed corners show their
    // whole picture instead of a cropped part. A left border of 16 on a 64 wide sprite cuts at
    // 0.25.
    const float us[4] = {0.0f, b.left / size.x, 1.0f - b.right / size.x, 1.0f};
    const float vs[4] = {0.0f, b.bottom / size.y, 1.0f - b.top / size.y, 1.0f};
    const PixelFrame frame(context, rect);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // PopulateTiled relies on this skip to draw the frame without its middle.
            if (x == 1 && y == 1 && !_fillCenter) continue;
            AddLocalQuad(context, frame, _sprite.Name(), {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]},
                         {us[x + 1], vs[y + 1]}, color, InstanceId());
        }
    }
}

void Image::PopulateTiled(DrawContext& context, Color color) {
    const Vector2 size = _sprite.Size();
    if (!_sprite || size.x <= 0.0f || size.y <= 0.0f) {
        PopulateSimple(context, color);
        return;
    }
    const SpriteBorder b = _sprite.Border();
    const RectTransform& rect = GetRectTransform();
    const Rect r = rect.GetRect();
    const PixelFrame frame(context, rect);
    // Sliced edges stay stretched; the middle repeats the sprite's middle part.
    if (!b.IsZero()) {
        const bool fill = _fillCenter;
        // Switched off just for this call so that PopulateSliced draws only the eight outer cells,
        // then put back. It must be restored before returning, as it is the image's real setting.
        _fillCenter = false;
        PopulateSliced(context, color);
        _fillCenter = fill;
        if (!fill) return;
    }
    const float l = b.left / _ppuMultiplier, rr = b.right / _ppuMultiplier;
    const float bt = b.bottom / _ppuMultiplier, tp = b.top / _ppuMultiplier;
    // The borders are not shrunk here as in PopulateSliced, so in a small rectangle this can be
    // empty or negative; the check below then stops with only the frame drawn.
    const Rect inner{r.x + l, r.y + bt, r.width - l - rr, r.height - bt - tp};
    const Vector2 uvMin{b.left / size.x, b.bottom / size.y};
    const Vector2 uvMax{1.0f - b.right / size.x, 1.0f - b.top / size.y};
    // One tile is the sprite without its borders: 64 wide with borders of 16 and 16 and a
    // multiplier of 2 gives 16.
    const float tileW = (size.x - b.left - b.right) / _ppuMultiplier;
    const float tileH = (size.y - b.bottom - b.top) / _ppuMultiplier;
    if (tileW <= 0.0f || tileH <= 0.0f || inner.width <= 0.0f || inner.height <= 0.0f) return;
    // Rounds up so that a partial tile covers the rest: 100 across with tiles of 32 takes 4
    // columns, the last only 4 wide.
    const int cols = static_cast<int>(std::ceil(inner.width / tileW));
    const int rows = static_cast<int>(std::ceil(inner.height / tileH));
    // Multiplied in 64 bits so the product can't overflow an int. Above the limit the middle is
    // drawn once, stretched: 65 by 65 tiles would be 4225.
    if (static_cast<int64_t>(cols) * rows > MAX_TILES) {
        AddLocalQuad(context, frame, _sprite.Name(), inner.Min(), inner.Max(), uvMin, uvMax, color, InstanceId());
        return;
    }
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const float x0 = inner.x + x * tileW, y0 = inner.y + y * tileH;
            const float x1 = std::min(x0 + tileW, inner.XMax()), y1 = std::min(y0 + tileH, inner.YMax());
            // A cut tile shows the same share of the picture: 4 of 32 wide uses an eighth of the U
            // range.
            const Vector2 uv1{uvMin.x + (uvMax.x - uvMin.x) * (x1 - x0) / tileW,
                              uvMin.y + (uvMax.y - uvMin.y) * (y1 - y0) / tileH};
            AddLocalQuad(context, frame, _sprite.Name(), {x0, y0}, {x1, y1}, uvMin, uv1, color, InstanceId());
        }
    }
}

// Straight fills crop the rectangle and its texture range by the same share, so the picture is
// uncovered rather than squeezed; the other methods go to PopulateRadial.
void Image::PopulateFilled(DrawContext& context, Color color) {
    if (_fillAmount <= 0.0f) return;
    const RectTransform& rect = GetRectTransform();
    const Rect r = DrawRect(rect, _sprite, _preserveAspect);
    const PixelFrame frame(context, rect);
    float minX = r.XMin(), maxX = r.XMax(), minY = r.YMin(), maxY = r.YMax();
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right: 0.25 of a 200 wide rectangle draws the last 50 with U
            // from 0.75 to 1. Other values fill from the left.
            if (_fillOrigin == 1) {
                minX = maxX - r.width * _fillAmount;
                uvMin.x = 1.0f - _fillAmount;
            } else {
                maxX = minX + r.width * _fillAmount;
                uvMax.x = _fillAmount;
            }
            AddLocalQuad(context, frame, _sprite.Name(), {minX, minY}, {maxX, maxY}, uvMin, uvMax, color, InstanceId());
            return;
        case FillMethod::Vertical:
            // Here 1 means from the top, as y points up; other values fill from the bottom.
            if (_fillOrigin == 1) {
                minY = maxY - r.height * _fillAmount;
                uvMin.y = 1.0f - _fillAmount;
            } else {
                maxY = minY + r.height * _fillAmount;
                uvMax.y = _fillAmount;
            }
            AddLocalQuad(context, frame, _sprite.Name(), {minX, minY}, {maxX, maxY}, uvMin, uvMax, color, InstanceId());
            return;
        default: PopulateRadial(context, color, minX, minY, maxX, maxY); return;
    }
}

// Builds a fan from the centre, the point where the sweep starts, the corners it passes and the
// point where it ends. On a square, a clockwise full-circle fill from the top at 0.25 gives the
// centre, the top middle, the top right corner and the right middle.
void Image::PopulateRadial(DrawContext& context, Color color, float minX, float minY, float maxX, float maxY) {
    // An empty rectangle would divide by zero in the texture coordinates.
    if (maxX <= minX || maxY <= minY) return;
    Vector2 center{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
    float low = 0.0f, sweepTotal = 360.0f;  // the angular range [low, low + sweepTotal]
    // Wraps any integer into 0 to 3 so it can index the tables: -1 gives 3.
    const int origin = ((_fillOrigin % 4) + 4) % 4;
    if (_fillMethod == FillMethod::Radial90) {
        // Paired by index with the corners below: each low angle starts the 90 degrees that lie
        // inside the rectangle. The bottom left covers 0 to 90, the top left -90 to 0.
        static constexpr float LOWS[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        const Vector2 corners[4] = {{minX, minY}, {minX, maxY}, {maxX, maxY}, {maxX, minY}};
        center = corners[origin];
        low = LOWS[origin];
        sweepTotal = 90.0f;
    } else if (_fillMethod == FillMethod::Radial180) {
        // Directions from each edge's middle into the rectangle; the range reaches 90 degrees to
        // either side, so the bottom edge covers 0 to 180.
        static constexpr float OUTWARD[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        const Vector2 mids[4] = {{center.x, minY}, {minX, center.y}, {center.x, maxY}, {maxX, center.y}};
        center = mids[origin];
        low = OUTWARD[origin] - 90.0f;
        sweepTotal = 180.0f;
    } else {
        static constexpr float STARTS[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        low = STARTS[origin];
        sweepTotal = 360.0f;
    }
    // Clockwise on screen is decreasing angle in our y-up space.
    const float start = _fillClockwise && sweepTotal < 360.0f ? low + sweepTotal : low;
    const float sweep = sweepTotal * _fillAmount;
    const float dir = _fillClockwise ? -1.0f : 1.0f;

    std::vector<Vector2> points;
    points.push_back(center);
    points.push_back(RayExit(center, start, minX, minY, maxX, maxY));
    struct Corner {
        float progress;
        Vector2 p;
    };
    std::vector<Corner> corners;
    for (Vector2 c : {Vector2{minX, minY}, Vector2{minX, maxY}, Vector2{maxX, maxY}, Vector2{maxX, minY}}) {
        const Vector2 d = c - center;
        // In a 90 degree fill one corner is the centre itself and has no angle.
        if (d.SqrMagnitude() < 1e-10f) continue;
        const float angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
        // Measures how far along the sweep the corner lies. fmod keeps the sign, hence the added
        // 360: clockwise from 90, a corner at 135 gives -45 and becomes 315.
        float progress = std::fmod((angle - start) * dir, 360.0f);
        if (progress < 0.0f) progress += 360.0f;
        // The margins drop corners lying on the first or last ray, whose points RayExit already
        // supplies.
        if (progress > 1e-3f && progress < sweep - 1e-3f) corners.push_back({progress, c});
    }
    // The corners were tested in a fixed order; the fan needs them in the order the sweep meets
    // them, or its triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.progress < b.progress; });
    for (const Corner& c : corners) points.push_back(c.p);
    points.push_back(RayExit(center, start + dir * sweep, minX, minY, maxX, maxY));

    std::vector<DrawVertex> polygon;
    polygon.reserve(points.size());
    const DrawColor drawColor = DrawColor::From(color);
    const PixelFrame frame(context, GetRectTransform());
    for (Vector2 p : points) {
        const Vector2 uv{(p.x - minX) / (maxX - minX), 1.0f - (p.y - minY) / (maxY - minY)};
        polygon.push_back(DrawVertex{frame.Apply(p), uv, drawColor});
    }
    context.list->AddFan(_sprite.Name(), polygon.data(), polygon.size(), context.clip, context.layer, context.order,
                         InstanceId());
}

}  // namespace engine::ui
