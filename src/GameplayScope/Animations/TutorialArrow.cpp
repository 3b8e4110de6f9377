/*
 * Points an arrow at one target transform at a time and takes it off again for pooling. PointAt
 * looks up the placement's settings, works out a rest position in the target's local space, hangs
 * the root object there, picks the picture and starts an endless bob. The root carries position,
 * scale and bob, while the child sprite carries the picture, its mirroring and its half-unit
 * offset. The bob reads the rest position and the copied settings, so both must be stored before
 * it starts. Reset undoes all of this.
 */
#include "GameplayScope/Animations/TutorialArrow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
// Drawn art for the three arrow pictures until painted ones ship (a PNG under Sprites/ wins).
void RegisterArrowSprites() {
    const struct {
        const char* name;
        const char* glyph;
    } arrows[] = {{TutorialArrow::ARROW_UP_SPRITE, "\u25B2"},
                  {TutorialArrow::ARROW_DOWN_SPRITE, "\u25BC"},
                  {TutorialArrow::ARROW_RIGHT_SPRITE, "\u25B6"}};
    for (const auto& arrow : arrows) {
        // A name that is already registered keeps its picture, so calling this for each new arrow
        // is harmless.
        if (engine::ui::SpriteRegistry::Has(arrow.name)) continue;
        engine::ui::SpriteRecipe recipe;
        recipe.shape = engine::ui::SpriteShape::Glyph;
        recipe.glyph = arrow.glyph;
        recipe.fill = engine::ui::Color::FromBytes(255, 214, 64);
        engine::ui::SpriteRegistry::Register(arrow.name, {100.0f, 100.0f}, recipe);
    }
}
}  // namespace

TutorialArrow& TutorialArrow::CreateInstance(engine::GameObject& parent) {
    RegisterArrowSprites();
    engine::GameObject& object = engine::GameObject::Create("TutorialArrow", &parent);
    engine::GameObject& spriteObject = engine::GameObject::Create("Arrow", &object);
    // The tip sits at the rest point: an up arrow hangs below it (a down arrow, mirrored, above).
    spriteObject.GetTransform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    auto& sprite = spriteObject.AddComponent<engine::ui::SpriteRenderer>();
    sprite.SetSprite(ARROW_UP_SPRITE);
    sprite.SetSize({1.0f, 1.0f});
    sprite.SetSortingLayerName(SORTING_LAYER);
    sprite.SetSortingOrder(50);
    auto& arrow = object.AddComponent<TutorialArrow>();
    arrow._arrowSpriteRenderer = &sprite;
    return arrow;
}

// Can be called again while the arrow is shown: the old bob is stopped first, because it drives
// the same local position that is set below.
void TutorialArrow::PointAt(engine::Transform* target, TutorialArrowPlacement placement) {
    if (target == nullptr) return;
    StopBobTween();
    CacheArrowSpriteLocalY();
    const TutorialArrowSettings& settings = _data.GetSettings(placement);
    // A copy, so later edits through Data() don't change the arrow already shown.
    _activeSettings = settings;
    _baseLocalX = settings.LocalOffsetX;
    _baseLocalY = settings.LocalOffsetY;
    // Only a RectTransform has edges to measure from; under other targets the plain offsets stand.
    if (const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(target)) {
        const engine::Rect local = rect->GetRect();
        switch (placement) {
            case TutorialArrowPlacement::DailyPuzzle:
            case TutorialArrowPlacement::SagaJourney:
                // Horizontal centre of the rect, offset from its y edge: x -100, width 200, y -50
                // with offset -40 gives (0, -90).
                _baseLocalX = local.x + local.width * 0.5f + settings.LocalOffsetX;
                _baseLocalY = local.y + settings.LocalOffsetY;
                break;
            case TutorialArrowPlacement::LeaderboardIcon:
                _baseLocalX = local.x + local.width + LEADERBOARD_ICON_EDGE_GAP;
                // Cancels the child's own offset so the picture is level with the target's origin:
                // scale 100 and child y -0.5 give a rest y of 50, and 50 + 100 * -0.5 = 0.
                _baseLocalY = -(settings.DisplayScale.y * _arrowSpriteDefaultLocalY);
                break;
            case TutorialArrowPlacement::LeaderboardInfoButton:
            case TutorialArrowPlacement::SagaJourneyInfoButton:
                _baseLocalX = 0.0f;
                // The placement's own offsets are not used here; the gap constant decides.
                _baseLocalY = local.y - LEADERBOARD_INFO_BUTTON_EDGE_GAP;
                break;
            default: break;
        }
    }
    engine::Transform& transform = GetGameObject().GetTransform();
    transform.SetParent(target, false);
    transform.SetLocalPosition({_baseLocalX, _baseLocalY, 0.0f});
    transform.SetLocalRotationZ(0.0f);
    transform.SetLocalScale(settings.DisplayScale);
    GetGameObject().SetActive(true);
    ApplyArrowVisual(&settings);
    StartBobTween();
}

engine::Vector3 TutorialArrow::GetArrowWorldPosition() const {
    if (const auto* sprite = _arrowSpriteRenderer.Get()) return sprite->GetTransform().Position();
    return GetGameObject().GetTransform().Position();
}

// Read once only, before the first ApplyArrowVisual. That method may mirror the child's y, and a
// later read could take +0.5 for the default.
void TutorialArrow::CacheArrowSpriteLocalY() {
    if (_hasCachedArrowSpriteLocalY) return;
    if (const auto* sprite = _arrowSpriteRenderer.Get()) {
        _arrowSpriteDefaultLocalY = sprite->GetTransform().LocalPosition().y;
        _hasCachedArrowSpriteLocalY = true;
    }
}

// Null settings give the plain up arrow. The child's y is always derived from the cached default,
// so repeated calls don't add up: pointing down turns -0.5 into 0.5.
void TutorialArrow::ApplyArrowVisual(const TutorialArrowSettings* settings) {
    engine::ui::SpriteRenderer* sprite = _arrowSpriteRenderer.Get();
    if (sprite == nullptr) return;
    engine::Transform& child = sprite->GetTransform();
    float y = _arrowSpriteDefaultLocalY;
    float xScale = 1.0f;
    if (settings != nullptr && (settings->PointRight || settings->PointLeft)) {
        sprite->SetSprite(ARROW_RIGHT_SPRITE);
        // PointRight wins over PointLeft and draws the picture mirrored; PointLeft alone leaves it
        // unmirrored.
        xScale = settings->PointRight ? -1.0f : 1.0f;
        if (settings->PointDown) y = -y;
    } else if (settings != nullptr && settings->PointDown) {
        sprite->SetSprite(ARROW_DOWN_SPRITE);
        y = -y;
    } else {
        sprite->SetSprite(ARROW_UP_SPRITE);
    }
    const engine::Vector3 position = child.LocalPosition();
    child.SetLocalPosition({position.x, y, position.z});
    child.SetLocalRotationZ(0.0f);
    child.SetLocalScale({xScale, 1.0f, 1.0f});
}

void TutorialArrow::StartBobTween() {
    if (!_activeSettings.has_value()) return;
    const TutorialArrowSettings& settings = *_activeSettings;
    engine::Transform& transform = GetGameObject().GetTransform();
    if (settings.PointLeft || settings.PointRight) {
        _bobTween = engine::Tweens::LocalMoveX(transform, _baseLocalX + settings.BobOffsetX, settings.BobDuration);
    } else {
        _bobTween = engine::Tweens::LocalMoveY(transform, _baseLocalY + settings.BobOffsetY, settings.BobDuration);
    }
    _bobTween.SetEase(settings.BobEase).SetLoops(-1, engine::LoopType::Yoyo);
}

// Leaves the arrow wherever the bob had it, so callers must place it afterwards.
void TutorialArrow::StopBobTween() {
    if (_bobTween.IsActive()) _bobTween.Kill(false);
    _bobTween = {};
}

// The bob stops before the pose is restored, or it would move the arrow again. The arrow also
// leaves its target, so it no longer shares that object's transform.
void TutorialArrow::Reset() {
    StopBobTween();
    _activeSettings.reset();
    CacheArrowSpriteLocalY();
    ApplyArrowVisual(nullptr);
    engine::Transform& transform = GetGameObject().GetTransform();
    transform.SetParent(nullptr, false);
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalRotationZ(0.0f);
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
}
