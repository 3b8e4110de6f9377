/*
 * Builds the list of weekend event items from JSON and answers lookups by id. Bad input is
 * contained instead of failing the whole load: without an item array the list stays empty, an
 * entry lacking an integer id is dropped, and an unusable picture or colour becomes an empty name
 * or a clear colour.
 */
#include "GameplayScope/Board/Data/WeekendEventItemList.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "TavrixSDK/Log/TavrixLog.h"

namespace {

// A missing or non-text value gives an empty name without a log entry, the same as an item that
// has no picture.
std::string ReadSprite(const nlohmann::json& entry, const char* name) {
    const auto it = entry.find(name);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// A missing colour is accepted silently as clear, while one that is present but not text or not
// parsable is logged with the item's id.
engine::ui::Color ReadColor(const nlohmann::json& entry, const char* name, int itemId) {
    const auto it = entry.find(name);
    if (it == entry.end()) return engine::ui::Color::Clear();
    std::optional<engine::ui::Color> color = it->is_string() ? engine::ui::Color::FromHex(it->get<std::string>()) : std::nullopt;
    if (!color) {
        TavrixLog::ErrorLog(fmt::format("Weekend event item {0} has a bad {1}.", itemId, name), WeekendEventItemList::LOG_TAG);
        return engine::ui::Color::Clear();
    }
    return *color;
}

}  // namespace

WeekendEventItemList WeekendEventItemList::FromJson(const nlohmann::json& json) {
    WeekendEventItemList list;
    const auto items = json.is_object() ? json.find("Items") : json.end();
    // The object test comes first so that, for any other JSON type, the end iterator made above is
    // never dereferenced.
    if (!json.is_object() || items == json.end() || !items->is_array()) {
        TavrixLog::ErrorLog("Weekend event item list has no Items array; the event has no items.", LOG_TAG);
        return list;
    }
    for (const nlohmann::json& entry : *items) {
        const auto id = entry.is_object() ? entry.find("ItemId") : entry.end();
        if (!entry.is_object() || id == entry.end() || !id->is_number_integer()) {
            TavrixLog::ErrorLog("Weekend event item list has an entry without an ItemId.", LOG_TAG);
            continue;
        }
        WeekendEventItemEntry item;
        item.ItemId = id->get<int32_t>();
        item.ItemSprite = ReadSprite(entry, "ItemSprite");
        item.PopupArtworkSprite = ReadSprite(entry, "PopupArtworkSprite");
        item.PopupHeaderSprite = ReadSprite(entry, "PopupHeaderSprite");
        item.PopupSliderSprite = ReadSprite(entry, "PopupSliderSprite");
        item.HeaderBaseColor = ReadColor(entry, "HeaderBaseColor", item.ItemId);
        item.HeaderInnerShadowColor = ReadColor(entry, "HeaderInnerShadowColor", item.ItemId);
        item.HeaderBottomLineColor = ReadColor(entry, "HeaderBottomLineColor", item.ItemId);
        item.HeaderBottomLineColor1 = ReadColor(entry, "HeaderBottomLineColor1", item.ItemId);
        // Entries keep their JSON order and repeated ids are not filtered; TryGetItemEntry then
        // returns the first match.
        list.Items.push_back(std::move(item));
    }
    return list;
}

bool WeekendEventItemList::TryGetItemEntry(int itemId, WeekendEventItemEntry& entry) const {
    for (const WeekendEventItemEntry& item : Items) {
        if (item.ItemId != itemId) continue;
        entry = item;
        return true;
    }
    // Resets the output on a miss, so a caller reusing the same object does not keep the previous
    // item's data.
    entry = {};
    return false;
}

std::optional<std::string> WeekendEventItemList::GetSprite(int itemId) const {
    WeekendEventItemEntry entry;
    // An unknown id and an item without a picture look the same to the caller.
    if (!TryGetItemEntry(itemId, entry) || entry.ItemSprite.empty()) return std::nullopt;
    return entry.ItemSprite;
}

// Last means position in the list, not the highest id: ids 3, 7, 5 give 5.
int WeekendEventItemList::GetLastItemId() const { return Items.empty() ? INVALID_ITEM_ID : Items.back().ItemId; }
