/*
 * Places and turns each visible character by sampling a curve at its position across the text. A
 * text change anywhere reaches OnTextChanged, which picks out this component's own texts and sends
 * them to WarpTextObject. A flag shared by the two keeps a warp from setting off another one.
 */
#include "ApplicationScope/UI/VorelWarpText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"

namespace {
constexpr float RADIANS_TO_DEGREES = 57.29577951f;
}

void VorelWarpText::OnEnable() {
    _textChangedConnection =
        engine::ui::Text::OnAnyTextChanged().Subscribe([this](engine::ui::Text& text) { OnTextChanged(text); });
}

// The handler captures this component, so the connection must not outlive its enabled time.
void VorelWarpText::OnDisable() { _textChangedConnection.Disconnect(); }

void VorelWarpText::OnTextChanged(engine::ui::Text& text) {
    // Rebuilding the mesh below can itself report a text change; without this check the warp would
    // call itself again.
    if (_isForceUpdatingMesh) return;
    for (const auto& ref : _texts) {
        if (ref.Get() == &text) {
            WarpTextObject(text);
            return;
        }
    }
}

void VorelWarpText::SetTextWarp() {
    for (const auto& ref : _texts) {
        if (engine::ui::Text* text = ref.Get()) WarpTextObject(*text);
    }
}

void VorelWarpText::WarpTextObject(engine::ui::Text& text) {
    _isForceUpdatingMesh = true;
    // Brings the character positions up to date with the current text before they are measured.
    // Each path out of this method must clear the flag, or later changes would be ignored.
    text.ForceMeshUpdate();
    const engine::ui::TextInfo& info = text.GetTextInfo();
    if (info.characters.empty()) {
        _isForceUpdatingMesh = false;
        return;
    }
    const engine::Rect bounds = text.GetTextBounds();
    const float minX = bounds.x;
    const float maxX = bounds.x + bounds.width;
    const float width = maxX - minX;
    for (int i = 0; i < info.CharacterCount(); ++i) {
        const engine::ui::TextCharacterInfo& ch = info.characters[static_cast<size_t>(i)];
        if (!ch.isVisible) continue;
        // The middle of the character's baseline is where it sits on the curve.
        const float originX = (ch.bottomLeft.x + ch.topRight.x) * 0.5f;
        // Position as a share of the width: with minX -100, width 200 and originX 0 it is 0.5.
        // Zero width would divide by zero, so it samples the curve's start.
        const float x0 = width > 0.0f ? (originX - minX) / width : 0.0f;
        // A second sample slightly to the right gives the slope.
        const float x1 = x0 + 0.0001f;
        const float y0 = _warpCurve.Evaluate(x0) * _warpScale;
        const float y1 = _warpCurve.Evaluate(x1) * _warpScale;
        float tangentX = minX + x1 * width - originX;
        float tangentY = y1 - y0;
        const float length = std::sqrt(tangentX * tangentX + tangentY * tangentY);
        float angle = 0.0f;  // no direction to follow: keep the character upright
        if (length >= 0.00001f) {
            tangentX /= length;
            tangentY /= length;
            angle = std::acos(std::clamp(tangentX, -1.0f, 1.0f)) * RADIANS_TO_DEGREES;
            // acos gives 0 to 180 and cannot tell up from down, so a falling slope is mirrored: 45
            // becomes 315. A flat one gives 360, which fmod below turns into 0.
            if (!(tangentY > 0.0f)) angle = 360.0f - angle;
        }
        text.SetCharacterOffset(i, {0.0f, y0});
        text.SetCharacterRotation(i, std::fmod(angle, 360.0f));
    }
    _isForceUpdatingMesh = false;
}
