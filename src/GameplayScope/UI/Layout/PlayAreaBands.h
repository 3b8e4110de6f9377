#pragma once
#include <string_view>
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
    enum Part : unsigned { Bars = 1u, Rows = 2u, Preview = 4u, Board = 8u, Everything = 15u };

    // worldCamera draws the board (the main camera).
    static PlayAreaBands Measure(const engine::ui::RectTransform& space, const engine::ui::Camera* worldCamera,
                                 unsigned parts = Everything);

    // The centre y of a box `height` tall, as near to preferredY as possible, that keeps `margin`
    // from every kept span and from the edges. False (y untouched) when no band is tall enough.
    bool TryPlace(float preferredY, float height, float margin, float& y) const;
    // Whether a box centred at y overlaps any kept span.
    bool Overlaps(float y, float height) const;

    const std::vector<Span>& Kept() const { return _kept; }

private:
    void Keep(float low, float high);

    float _bottom = 0.0f;
    float _top = 0.0f;
    std::vector<Span> _kept;  // merged, bottom to top
};
