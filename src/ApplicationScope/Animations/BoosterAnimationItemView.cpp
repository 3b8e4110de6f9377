/*
 * Builds an icon made of two images that share one sprite, and measures how wide that sprite
 * really appears in the world. Create() makes the images with no sprite, and Initialize() gives
 * both the same one. The measurement depends on the sprite's aspect ratio, so it is meaningful
 * only after Initialize(). Callers can divide a wanted world width by the result to get the scale
 * for the view.
 */
#include "ApplicationScope/Animations/BoosterAnimationItemView.h"

#include <cfloat>
#include <cmath>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::Vector2 SHADOW_OFFSET{6.0f, -8.0f};
constexpr engine::ui::Color SHADOW_COLOR{0.0f, 0.0f, 0.0f, 0.35f};
}  // namespace

BoosterAnimationItemView& BoosterAnimationItemView::Create(engine::GameObject& parent, const std::string& name,
                                                           engine::Vector2 size) {
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>(name, &parent);
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&object.GetTransform())) rect->SetSizeDelta(size);
    auto& view = object.AddComponent<BoosterAnimationItemView>();
    // The shadow is added before the image so that the item lies over it. It uses the item's own
    // sprite, tinted by SHADOW_COLOR, so its outline matches.
    engine::ui::Image& shadow = EffectBuilder::AddImageChild(object, "Shadow", "", size);
    shadow.SetColor(SHADOW_COLOR);
    shadow.SetPreserveAspect(true);
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&shadow.GetTransform())) rect->SetAnchoredPosition(SHADOW_OFFSET);
    engine::ui::Image& image = EffectBuilder::AddImageChild(object, "Image", "", size);
    image.SetPreserveAspect(true);
    view.BoosterItemImage = &image;
    view.BoosterItemShadowImage = &shadow;
    return view;
}

void BoosterAnimationItemView::Initialize(const std::string& itemSprite) {
    if (auto* image = BoosterItemImage.Get()) image->SetSprite(itemSprite);
    if (auto* shadow = BoosterItemShadowImage.Get()) shadow->SetSprite(itemSprite);
}

float BoosterAnimationItemView::GetFittedSpriteWorldWidthAtUnitScale() const {
    const engine::ui::Image* image = BoosterItemImage.Get();
    if (image == nullptr) return 0.0f;
    // Starts from the view's parent, which leaves the view's own scale out. The result is
    // therefore usable even while the view is scaled to zero. Absolute values keep a mirrored
    // parent from giving a negative width.
    const engine::Transform* parent = GetTransform().Parent();
    const engine::Vector3 scale = parent != nullptr ? parent->LossyScale() : engine::Vector3::One();
    return GetFittedSpriteWorldWidth(*image, std::abs(scale.x), std::abs(scale.y));
}

float BoosterAnimationItemView::GetFittedSpriteWorldWidth(const engine::ui::Image& image, float parentScaleX,
                                                          float parentScaleY) {
    const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(&image.GetTransform());
    if (rect == nullptr) return 0.0f;
    const engine::Vector3 local = rect->LocalScale();
    const float width = rect->Width() * std::abs(local.x) * parentScaleX;
    const engine::Vector2 sprite = image.GetSprite().Size();
    // Without a preserved aspect the sprite fills the rectangle. A sprite with no height has no
    // usable ratio, and this test also prevents the division by zero below.
    if (!image.PreserveAspect() || sprite.y <= FLT_EPSILON) return width;
    const float aspect = sprite.x / sprite.y;
    const float height = rect->Height() * std::abs(local.y) * parentScaleY;
    if (height <= FLT_EPSILON) return width;
    // The sprite is fitted inside the rectangle. In a 2 by 2 rectangle, a 200x100 sprite has
    // aspect 2 > 1 and covers the full width 2, while a 100x200 sprite has aspect 0.5 and is
    // limited by height: 2 * 0.5 = 1.
    return aspect > width / height ? width : height * aspect;
}
