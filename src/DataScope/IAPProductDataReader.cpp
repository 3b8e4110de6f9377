/*
 * Turns catalogue text into a typed record in three steps: parse the JSON, rebuild the tree with
 * canonical member names and numeric enumeration values, then hand that tree to the record's own
 * from_json. The helpers build new values and share only constant tables, so calls do not affect
 * one another. JSON and record-format exceptions end here as an empty result; other exceptions
 * pass through to the caller.
 */
#include "DataScope/IAPProductDataReader.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/io/JsonText.h"

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

constexpr std::array<const char*, 11> MEMBER_NAMES = {"iap_product_pack_data_list",
                                                      "iap_product_bundle_data_list",
                                                      "no_ads_product_data",
                                                      "starter_pack_product_data",
                                                      "ID",
                                                      "Type",
                                                      "RewardItemData",
                                                      "DefaultPrice",
                                                      "ItemType",
                                                      "Value",
                                                      "IsUnlimited"};
// An entry's position is the number it yields, so "NonConsumable" becomes 1; reordering would
// change what existing files mean. Entries must be lower case, because NameToNumber lowers only
// the input.
constexpr std::array<const char*, 3> PRODUCT_TYPE_NAMES = {"consumable", "nonconsumable", "subscription"};
constexpr std::array<const char*, 7> ITEM_TYPE_NAMES = {
    "none", "coin", "life", "endgamejourneycurrency", "hint", "firework", "dailydashcurrency"};

template <size_t N>
RecordJson NameToNumber(const RecordJson& value, const std::array<const char*, N>& names) {
    // Numbers pass through with no range check here.
    if (!value.is_string()) return value;
    std::string lower = Lower(value.get<std::string>());
    for (size_t i = 0; i < N; ++i) {
        if (lower == names[i]) return static_cast<int>(i);
    }
    return value;  // left for the record reader to reject
}

// Renames members to their declared spelling and turns enumeration names into numbers.
RecordJson Normalize(const RecordJson& json) {
    if (json.is_array()) {
        RecordJson array = RecordJson::array();
        for (const auto& element : json) array.push_back(Normalize(element));
        return array;
    }
    if (!json.is_object()) return json;
    RecordJson object = RecordJson::object();
    for (const auto& [key, value] : json.items()) {
        std::string name = key;
        std::string lower = Lower(key);
        for (const char* declared : MEMBER_NAMES) {
            // A member that matches no declared name keeps the spelling it has in the file.
            if (lower == Lower(declared)) name = declared;
        }
        if (object.contains(name)) continue;  // the first spelling wins
        // Compared after renaming, so "type" and "TYPE" arrive here too, at whatever depth the
        // object sits.
        if (name == "Type") {
            object[name] = NameToNumber(value, PRODUCT_TYPE_NAMES);
        } else if (name == "ItemType") {
            object[name] = NameToNumber(value, ITEM_TYPE_NAMES);
        } else {
            object[name] = Normalize(value);
        }
    }
    return object;
}

}  // namespace

std::optional<IAPProductDataJsonObject> IAPProductDataReader::Read(std::string_view text, std::string* errorMessage) {
    try {
        RecordJson json = Normalize(engine::io::ParseJson<RecordJson>(text));
        IAPProductDataJsonObject catalogue;
        from_json(json, catalogue);
        return catalogue;
    } catch (const nlohmann::json::exception& e) {
        // The message is written only on failure; a successful read leaves the caller's string as
        // it was.
        if (errorMessage) *errorMessage = e.what();
    } catch (const RecordFormatError& e) {
        if (errorMessage) *errorMessage = e.what();
    }
    return std::nullopt;
}
