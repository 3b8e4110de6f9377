#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "GameplayScope/Board/Data/WeekendEventItemEntry.h"

// The data asset "Data/Board/WeekendEventItemList": the event's item kinds in list order.
class WeekendEventItemList {
public:
    static constexpr const char* LOG_TAG = "WeekendEventItemList";
    static constexpr int INVALID_ITEM_ID = -1;

    // Reads {"Items": [{"ItemId": 1, "ItemSprite": "...", "HeaderBaseColor": "#RRGGBB", ...}]}.
    // A damaged asset logs an error and reads as far as it is sound: entries without an integer
    // ItemId are skipped, bad sprites and colours are left empty.
    static WeekendEventItemList FromJson(const nlohmann::json& json);

    // The first entry with that id; otherwise an all-empty entry and false.
    bool TryGetItemEntry(int itemId, WeekendEventItemEntry& entry) const;
    // That entry's ItemSprite; none for an id not in the list or an entry without a picture.
    std::optional<std::string> GetSprite(int itemId) const;
    // The ItemId of the last entry; INVALID_ITEM_ID for an empty list.
    int GetLastItemId() const;

    std::vector<WeekendEventItemEntry> Items;
};
