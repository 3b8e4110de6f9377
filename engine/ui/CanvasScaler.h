#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/ComponentKinds.h"

namespace engine::ui {

enum class ScaleMode : uint8_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Sets the scale factor of the root canvas on its object so the interface keeps its size
// relative to a reference resolution. With ScaleWithScreenSize the factor blends, in log2
// space, the width ratio (match 0) and the height ratio (match 1):
//   factor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match)
// The game's canvases use the 1170 x 2532 reference and match 1 (height), so the canvas is
// always 2532 units high and its width follows the screen's aspect.
class CanvasScaler : public Component {
public:
    static constexpr Vector2 DEFAULT_REFERENCE_RESOLUTION{1170.0f, 2532.0f};
    // The smallest font size a player reads on a phone, in units of the default reference: 11
    // points at its density (a 2532-pixel-high phone draws 3 pixels to the point). A label that
    // shrinks to fit stops here and wraps rather than shrink further.
    static constexpr float READABLE_FONT_SIZE = 33.0f;
    // The least a label of `fontSize` shrinks to: `ratio` of it, and not below the readable size
    // unless it is smaller than that by design.
    static constexpr float ReadableMinimum(float fontSize, float ratio) {
        const float least = fontSize * ratio;
        return fontSize <= READABLE_FONT_SIZE || least >= READABLE_FONT_SIZE ? least : READABLE_FONT_SIZE;
    }

    CanvasScaler() { AddKindTag(kinds::CanvasScaler); }

    ScaleMode UiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode mode) { _mode = mode; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 r) { _referenceResolution = r; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    float ConstantScaleFactor() const { return _constantScale; }
    void SetConstantScaleFactor(float f) { _constantScale = f; }

    // The factor for a screen of the given pixel size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Applies the factor for the current Screen to the canvas on this object.
    void Apply();

    void OnEnable() override { Apply(); }

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    float _match = 1.0f;
    float _constantScale = 1.0f;
};

}  // namespace engine::ui
