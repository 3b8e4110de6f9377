/*
 * Maps item types to sprite names and reads those names from JSON over the built-in defaults.
 */
#include "ResourcesScope/Data/InventoryItemList.h"

// Returns a reference into this list, so it must not outlive the list.
const std::string& InventoryItemList::GetSprite(ItemType itemType) const {
    switch (itemType) {
        case ItemType::Hint: return Hint;
        case ItemType::Firework: return Firework;
        case ItemType::DailyDashCurrency: return DailyDashCurrency;
        default: return Coin;
    }
}

std::optional<InventoryItemList> InventoryItemList::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    InventoryItemList list;
    // Writes only when the member is a string, so a number or null leaves the default; an empty
    // string does replace it.
    auto read = [&json](const char* name, std::string& into) {
        if (auto it = json.find(name); it != json.end() && it->is_string()) into = it->get<std::string>();
    };
    read("Coin", list.Coin);
    read("Hint", list.Hint);
    read("Firework", list.Firework);
    read("DailyDashCurrency", list.DailyDashCurrency);
    return list;
}
