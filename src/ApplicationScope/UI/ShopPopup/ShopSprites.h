#pragma once

// The shop's pictures, drawn from shapes and named so that art can replace them: the coin pack,
// bundle and free pack icons, the ribbons, the purchase result icons and the inventory items'
// icons the shop lists. Registered once.
class ShopSprites {
public:
    static constexpr const char* BEST_VALUE_RIBBON = "shop_ribbon_best_value";
    static constexpr const char* GREAT_OFFER_RIBBON = "shop_ribbon_great_offer";
    static constexpr const char* LOADING_ELLIPSE = "shop_loading_ellipse";

    static void EnsureRegistered();
};
