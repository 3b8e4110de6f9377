#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector2.h"
#include "engine/tween/Easing.h"

namespace engine {
class Sequence;
class Transform;
namespace ui {
class SpriteRenderer;
}
}  // namespace engine

// One drawn piece of a curtain: its sprite and an optional drop shadow under it.
class CurtainPieceView final : public engine::Component {
public:
    static constexpr float DROP_SHADOW_ALPHA = 0.2980392f;  // 76 / 255

    // The piece's renderers; the drop shadow may be null.
    void SetRenderers(engine::ui::SpriteRenderer* pieceSpriteRenderer, engine::ui::SpriteRenderer* dropShadowSpriteRenderer);
    engine::ui::SpriteRenderer* PieceSpriteRenderer() const { return _pieceSpriteRenderer; }
    engine::ui::SpriteRenderer* DropShadowSpriteRenderer() const { return _dropShadowSpriteRenderer; }

    // A copy of this piece (sprites, colours, layers, local pose) under parent, named name.
    CurtainPieceView& CreateCopy(engine::GameObject& parent, std::string name) const;

    // The sprite fades to 0 or 1, the drop shadow to 0 or its resting alpha, from startTime.
    void InsertFadeAnimation(engine::Sequence& sequence, bool isFadeOut, float duration, engine::Ease ease, float startTime);
    void SetFadeAlpha(float alpha);
    void RestoreFadeAlpha();
    // The piece sprite's rectangle in relativeTo's local space.
    engine::Rect GetBounds(const engine::Transform& relativeTo) const;
    engine::Vector2 GetPieceSize() const;
    // Tiled drawing at the size; the drop shadow takes the new width and keeps its height.
    void SetPieceSize(engine::Vector2 size);

private:
    engine::ui::SpriteRenderer* _pieceSpriteRenderer = nullptr;
    engine::ui::SpriteRenderer* _dropShadowSpriteRenderer = nullptr;
};
