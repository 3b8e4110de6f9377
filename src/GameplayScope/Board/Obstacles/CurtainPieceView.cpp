/*
 * Handles one drawable piece made of up to two sprite renderers, a main sprite and a shadow, and
 * applies copying, fading, measuring and resizing to them. SetRenderers has to run first, because
 * until then both pointers are null and the other methods skip the drawing work or return an empty
 * result. CreateCopy duplicates a configured piece and calls SetRenderers on the result, so a copy
 * is ready to use at once. Fading treats the two renderers differently at rest: the sprite returns
 * to full alpha, the shadow to DROP_SHADOW_ALPHA.
 */
#include "GameplayScope/Board/Obstacles/CurtainPieceView.h"

#include <algorithm>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"

namespace {

using engine::ui::SpriteRenderer;

// Copies property by property, so a renderer setting not listed here keeps its default on copied
// pieces.
void CopyRenderer(const SpriteRenderer& from, SpriteRenderer& to) {
    to.SetSprite(from.GetSprite());
    to.SetColor(from.GetColor());
    to.SetFlipX(from.FlipX());
    to.SetFlipY(from.FlipY());
    to.SetDrawMode(from.DrawMode());
    to.SetSize(from.Size());
    to.SetSortingLayerName(from.SortingLayerName());
    to.SetSortingOrder(from.SortingOrder());
}

void SetAlpha(SpriteRenderer* renderer, float alpha) {
    if (renderer != nullptr) renderer->SetAlpha(alpha);
}

}  // namespace

// Stores plain pointers without taking ownership; calling it again just replaces them.
void CurtainPieceView::SetRenderers(SpriteRenderer* pieceSpriteRenderer, SpriteRenderer* dropShadowSpriteRenderer) {
    _pieceSpriteRenderer = pieceSpriteRenderer;
    _dropShadowSpriteRenderer = dropShadowSpriteRenderer;
}

// The pose is copied as local values, so under a parent with a different transform the copy lands
// elsewhere in the world.
CurtainPieceView& CurtainPieceView::CreateCopy(engine::GameObject& parent, std::string name) const {
    engine::GameObject& object = engine::GameObject::Create(std::move(name), &parent);
    const engine::Transform& own = GetTransform();
    object.GetTransform().SetLocalPosition(own.LocalPosition());
    object.GetTransform().SetLocalRotationZ(own.LocalRotationZ());
    object.GetTransform().SetLocalScale(own.LocalScale());
    // Renderers on this object stay on the copy's object; those on children get a child each.
    auto copyOf = [&](const SpriteRenderer* source) -> SpriteRenderer* {
        // A missing renderer stays missing in the copy, so a piece without a shadow yields a copy
        // without one.
        if (source == nullptr) return nullptr;
        engine::GameObject* target = &object;
        // The new child hangs directly under the copy with the source's local pose, which
        // reproduces the layout when the source renderer sits on a direct child of this piece.
        if (&source->GetGameObject() != &GetGameObject()) {
            target = &engine::GameObject::Create(source->GetGameObject().Name(), &object);
            const engine::Transform& t = source->GetTransform();
            target->GetTransform().SetLocalPosition(t.LocalPosition());
            target->GetTransform().SetLocalRotationZ(t.LocalRotationZ());
            target->GetTransform().SetLocalScale(t.LocalScale());
        }
        auto& renderer = target->AddComponent<SpriteRenderer>();
        CopyRenderer(*source, renderer);
        return &renderer;
    };
    SpriteRenderer* piece = copyOf(_pieceSpriteRenderer);
    SpriteRenderer* shadow = copyOf(_dropShadowSpriteRenderer);
    auto& copy = object.AddComponent<CurtainPieceView>();
    copy.SetRenderers(piece, shadow);
    return copy;
}

// Both tweens start at the same time in the caller's sequence, so sprite and shadow fade together.
// The end values of a fade-in match those set by RestoreFadeAlpha.
void CurtainPieceView::InsertFadeAnimation(engine::Sequence& sequence, bool isFadeOut, float duration, engine::Ease ease,
                                           float startTime) {
    if (_pieceSpriteRenderer != nullptr) {
        sequence.Insert(startTime, engine::Tweens::Fade(*_pieceSpriteRenderer, isFadeOut ? 0.0f : 1.0f, duration).SetEase(ease));
    }
    if (_dropShadowSpriteRenderer != nullptr) {
        sequence.Insert(
            startTime,
            engine::Tweens::Fade(*_dropShadowSpriteRenderer, isFadeOut ? 0.0f : DROP_SHADOW_ALPHA, duration).SetEase(ease));
    }
}

// Gives both renderers the same alpha, so passing 1 makes the shadow fully opaque; use
// RestoreFadeAlpha to get the resting look back.
void CurtainPieceView::SetFadeAlpha(float alpha) {
    SetAlpha(_pieceSpriteRenderer, alpha);
    SetAlpha(_dropShadowSpriteRenderer, alpha);
}

void CurtainPieceView::RestoreFadeAlpha() {
    SetAlpha(_pieceSpriteRenderer, 1.0f);
    SetAlpha(_dropShadowSpriteRenderer, DROP_SHADOW_ALPHA);
}

// Without a sprite the result is a zero-sized rectangle at this object's position, still expressed
// in the space of relativeTo.
engine::Rect CurtainPieceView::GetBounds(const engine::Transform& relativeTo) const {
    if (_pieceSpriteRenderer == nullptr) {
        const engine::Vector3 p = relativeTo.InverseTransformPoint(GetTransform().Position());
        return {p.x, p.y, 0.0f, 0.0f};
    }
    // The sprite's world box; pieces are never rotated, so its corners are the sprite's corners.
    const engine::Rect world = _pieceSpriteRenderer->Bounds();
    const float z = _pieceSpriteRenderer->GetTransform().Position().z;
    // Starting from the opposite extremes lets the first corner replace all four values. It has to
    // be lowest() for the maxima, since min() of a float is the smallest positive normal number
    // and would hide negative coordinates.
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
    // All four corners are converted because relativeTo may be mirrored or rotated, and then the
    // world minimum need not stay the local minimum. With an x scale of -1 at the origin, world x
    // from 2 to 5 becomes -2 to -5, giving minX -5 and width 3.
    for (engine::Vector2 corner : {engine::Vector2{world.XMin(), world.YMin()}, engine::Vector2{world.XMin(), world.YMax()},
                                   engine::Vector2{world.XMax(), world.YMax()}, engine::Vector2{world.XMax(), world.YMin()}}) {
        const engine::Vector3 local = relativeTo.InverseTransformPoint({corner.x, corner.y, z});
        minX = std::min(minX, local.x);
        minY = std::min(minY, local.y);
        maxX = std::max(maxX, local.x);
        maxY = std::max(maxY, local.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

engine::Vector2 CurtainPieceView::GetPieceSize() const {
    return _pieceSpriteRenderer != nullptr ? _pieceSpriteRenderer->Size() : engine::Vector2{};
}

void CurtainPieceView::SetPieceSize(engine::Vector2 size) {
    // Stretched, not tiled: the window renderer drops the whole frame's sprites when a straight's
    // cut-off last tile is drawn, and the folds read the same stretched.
    if (_pieceSpriteRenderer != nullptr) {
        _pieceSpriteRenderer->SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
        _pieceSpriteRenderer->SetSize(size);
    }
    if (_dropShadowSpriteRenderer != nullptr) {
        // The size is read before the setters run, so the kept height is the one the shadow had on
        // entry: a 1 by 0.2 shadow under a piece set to 3 by 1 becomes 3 by 0.2.
        const engine::Vector2 own = _dropShadowSpriteRenderer->Size();
        _dropShadowSpriteRenderer->SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
        _dropShadowSpriteRenderer->SetSize({size.x, own.y});
    }
}
