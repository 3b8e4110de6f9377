#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ApplicationScope/Data/ItemType.h"

// The sprite names of the inventory items (data asset "Sprites/InventoryItemList":
// {"Coin": "...", "Hint": "...", "Firework": "...", "DailyDashCurrency": "..."}).
struct InventoryItemList {
    std::string Coin = "icon_coin";
    std::string Hint = "icon_hint";
    std::string Firework = "icon_firework";
    std::string DailyDashCurrency = "icon_daily_dash_currency";

    // Hint, Firework and DailyDashCurrency have their own; every other type shows the coin.
    const std::string& GetSprite(ItemType itemType) const;

    // Members missing from the asset keep their defaults; none when it is not an object.
    static std::optional<InventoryItemList> FromJson(const nlohmann::json& json);
};
