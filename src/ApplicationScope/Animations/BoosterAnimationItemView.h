#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Image.h"

// The flying icon of the booster, menu-item and leaderboard-token flights: the item over its
// soft shadow. Main thread only.
class BoosterAnimationItemView final : public engine::Component {
public:
    // Builds the view (shadow, then image, both `size` canvas units) under parent.
    static BoosterAnimationItemView& Create(engine::GameObject& parent, const std::string& name, engine::Vector2 size);

    void Initialize(const std::string& itemSprite);  // both images take the sprite
    // The width the sprite really covers as if the view had scale 1 (world units).
    float GetFittedSpriteWorldWidthAtUnitScale() const;
    // The rectangle's world width, or less when a preserved aspect narrows the sprite inside it.
    static float GetFittedSpriteWorldWidth(const engine::ui::Image& image, float parentScaleX, float parentScaleY);

    engine::WeakRef<engine::ui::Image> BoosterItemImage;
    engine::WeakRef<engine::ui::Image> BoosterItemShadowImage;
};
