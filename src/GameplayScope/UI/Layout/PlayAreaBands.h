#pragma once
#include <string_view>
#include <utility>
#include <vector>

namespace engine::ui {
class Camera;
class RectTransform;
}  // namespace engine::ui

// The heights of an interface rectangle that the level's play area keeps for itself (the top
// and bottom bars, the word rows, the word preview and the board), measured from the scene in
// the rectangle's local space, and the free bands left between them. A card, ribbon or notice
// placed in a free band covers nothing the player reads or touches. Main thread only.
class PlayAreaBands {
public:
    struct Span {
        float low = 0.0f;   // local y, bottom
        float high = 0.0f;  // local y, top
    };
    // Banner: the banner advertisement's strip along the bottom edge while it shows. It belongs
    // to the bottom bar, and unlike the bars it is never given up.
    enum Part : unsigned {
        TopBar = 1u,
        Rows = 2u,
        Preview = 4u,
        Board = 8u,
        BottomBar = 16u,
        Bars = 17u,
        Banner = 32u,
        Everything = 63u
    };

    // worldCamera draws the board (the main camera).
    static PlayAreaBands Measure(const engine::ui::RectTransform& space, const engine::ui::Camera* worldCamera,
                                 unsigned parts = Everything);

    // Where a box `height` tall and centred at preferredY goes: where it is when it covers
    // nothing of `parts`; else the nearest free band; else the nearest band that may lie over the
    // top bar, then over both bars (never over the rows, the board or the banner). False (y untouched) when
    // none is tall enough.
    static bool Fit(const engine::ui::RectTransform& space, const engine::ui::Camera* worldCamera, unsigned parts,
                    float preferredY, float height, float margin, float& y);

    // The centre y of a box `height` tall, as near to preferredY as possible, that keeps `margin`
    // from every kept span and from the edges. False (y untouched) when no band is tall enough.
    bool TryPlace(float preferredY, float height, float margin, float& y) const;
    // The tallest free band, less margin at both ends: its height (0 without one) and centre.
    float TallestBand(float margin, float& centre) const;
    // Whether a box centred at y overlaps any kept span.
    bool Overlaps(float y, float height) const;

    const std::vector<Span>& Kept() const { return _kept; }

private:
    // Each part's span as measured, and the screen's edges.
    struct Spans {
        float bottom = 0.0f;
        float top = 0.0f;
        std::vector<std::pair<Part, Span>> parts;
    };
    static Spans MeasureSpans(const engine::ui::RectTransform& space, const engine::ui::Camera* worldCamera, unsigned parts);
    static PlayAreaBands FromSpans(const Spans& spans, unsigned parts);

    void Keep(float low, float high);
    std::vector<Span> FreeBands() const;

    float _bottom = 0.0f;
    float _top = 0.0f;
    std::vector<Span> _kept;  // merged, bottom to top
};
