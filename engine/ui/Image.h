#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/scene/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::ui {

enum class ImageType : uint8_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : uint8_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// Fill origins by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
// Radial90 corner BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3;
// Radial180 edge Bottom 0, Left 1, Top 2, Right 3; Radial360 start Bottom 0, Right 1, Top 2, Left 3.

// A sprite (or, without one, a solid rectangle of its colour) filling its rectangle.
// One sprite pixel is one canvas unit, times PixelsPerUnitMultiplier for slicing and tiling.
class Image : public Graphic {
public:
    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite);
    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    bool FillCenter() const { return _fillCenter; }  // sliced and tiled: draw the middle part
    void SetFillCenter(bool value) { _fillCenter = value; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value) { _fillClockwise = value; }
    float PixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);
    // Simple images: the corners cut round by this many canvas units (a picture shown as a card;
    // a sprite drawn by a recipe rounds itself). 0 draws the plain rectangle.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = std::max(0.0f, radius); }

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    // Layout: the sprite's size for Simple and Filled, the border sum for Sliced and Tiled.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0.0f; }
    float MinHeight() const override { return 0.0f; }

    void Populate(DrawContext& context) override;

private:
    void PopulateSimple(DrawContext& context, Color color);
    void PopulateRounded(DrawContext& context, Color color, const Rect& r);
    void PopulateSliced(DrawContext& context, Color color);
    void PopulateTiled(DrawContext& context, Color color);
    void PopulateFilled(DrawContext& context, Color color);
    void PopulateRadial(DrawContext& context, Color color, float minX, float minY, float maxX, float maxY);

    // Everything the image's quads are made from besides the sprite's name and the placement,
    // compared by bits: the last frame's commands are appended again while it holds.
    struct DrawState {
        Rect rect;
        Vector2 pivot;
        Color color;
        float fillAmount = 0.0f, ppuMultiplier = 0.0f, cornerRadius = 0.0f;
        int fillOrigin = 0;
        ImageType type = ImageType::Simple;
        FillMethod fillMethod = FillMethod::Radial360;
        bool preserveAspect = false, fillCenter = false, fillClockwise = false;
        bool SameAs(const DrawState& other) const;
    };
    DrawState CurrentDrawState(const RectTransform& rect) const;
    void PopulateType(DrawContext& context, Color color);

    Sprite _sprite;
    uint64_t _drawVersion = 1;  // counts sprite and state changes
    DrawState _drawn;
    KeptDrawRun _kept;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    float _ppuMultiplier = 1.0f;
    float _cornerRadius = 0.0f;
};

}  // namespace engine::ui
