#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"

namespace engine::ui {
class Text;
}

// Bends the characters of its texts along a curve: across the text's width (0..1) each
// character is lifted by curve(x) x warp scale and turned to follow the curve's slope. While
// enabled it warps an element again whenever that element's text changes; never per frame.
// Main thread only.
class VorelWarpText final : public engine::Component {
public:
    void AddText(engine::ui::Text& text) { _texts.emplace_back(&text); }
    void SetWarpScale(float warpScale) { _warpScale = warpScale; }
    float WarpScale() const { return _warpScale; }
    void SetWarpCurve(engine::AnimationCurve curve) { _warpCurve = std::move(curve); }

    // Warps every element now.
    void SetTextWarp();
    void WarpTextObject(engine::ui::Text& text);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTextChanged(engine::ui::Text& text);

    std::vector<engine::WeakRef<engine::ui::Text>> _texts;
    float _warpScale = 1.0f;
    engine::AnimationCurve _warpCurve;
    bool _isForceUpdatingMesh = false;
    engine::Event<engine::ui::Text&>::Connection _textChangedConnection;
};
