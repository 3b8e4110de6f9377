/*
 * Builds pooled weekend-event items and supplies their built-in gem pictures. CreateInstance makes
 * the object and lets BuildVisuals fill it in, and ReturnToPool hands it back to the pool of its
 * own type. RegisterSprites works on no item; it fills the shared sprite registry by name.
 */
#include "GameplayScope/Animations/WeekendEventItem.h"

#include <string>

#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/ui/SpriteRegistry.h"

WeekendEventItem& WeekendEventItem::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("WeekendEventItem", &parent);
    auto& item = object.AddComponent<WeekendEventItem>();
    BuildVisuals(object, "", item);
    return item;
}

void WeekendEventItem::ReturnToPool(ObjectPoolManager* pools) { BoardObjectPools::Return<WeekendEventItem>(pools, *this); }

void WeekendEventItem::RegisterSprites() {
    // A gem per event window, each in its own colour; real art can replace them as PNGs.
    const engine::ui::Color colours[][2] = {
        {{0.96f, 0.36f, 0.42f, 1.0f}, {0.72f, 0.16f, 0.24f, 1.0f}},
        {{0.36f, 0.74f, 0.98f, 1.0f}, {0.14f, 0.44f, 0.76f, 1.0f}},
        {{0.98f, 0.80f, 0.28f, 1.0f}, {0.80f, 0.54f, 0.10f, 1.0f}},
        {{0.52f, 0.88f, 0.46f, 1.0f}, {0.22f, 0.58f, 0.22f, 1.0f}},
    };
    // The bound must match the rows of colours: row 0 becomes "WeekendEventItem1" and row 3
    // "WeekendEventItem4".
    for (int i = 0; i < 4; ++i) {
        const std::string name = "WeekendEventItem" + std::to_string(i + 1);
        // A name that is already registered keeps its picture, so a repeated call changes nothing.
        if (engine::ui::SpriteRegistry::Has(name)) continue;
        engine::ui::SpriteRecipe recipe;
        recipe.shape = engine::ui::SpriteShape::Gem;
        recipe.fill = colours[i][0];
        recipe.secondary = colours[i][1];
        engine::ui::SpriteRegistry::Register(name, {96.0f, 96.0f}, recipe);
    }
}
