/*
 * Turns the shop's visuals asset into pack and bundle entries and finds them by product id.
 * FromJson fills the two lists in asset order, and the lookups scan them from the front. What they
 * return points into those lists, so it holds only while the lists stay unchanged.
 */
#include "ApplicationScope/UI/ShopPopup/ShopVisualsData.h"

#include <nlohmann/json.hpp>

const PackVisualData* ShopVisualsData::GetPackVisualDataByID(const std::string& id) const {
    for (const PackVisualData& pack : Packs) {
        if (pack.PackID == id) return &pack;
    }
    return nullptr;
}

const BundleVisualData* ShopVisualsData::GetBundleVisualDataByID(const std::string& id) const {
    for (const BundleVisualData& bundle : Bundles) {
        if (bundle.BundleID == id) return &bundle;
    }
    return nullptr;
}

std::optional<ShopVisualsData> ShopVisualsData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    // A missing key and a value of another type both read as empty text, so a malformed field
    // cannot throw.
    auto text = [](const nlohmann::json& item, const char* key) {
        const auto it = item.find(key);
        return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // Only a real boolean true counts; a number 1 or the text "true" reads as false.
    auto flag = [](const nlohmann::json& item, const char* key) {
        const auto it = item.find(key);
        return it != item.end() && it->is_boolean() && it->get<bool>();
    };
    ShopVisualsData data;
    if (auto packs = json.find("Packs"); packs != json.end() && packs->is_array()) {
        for (const nlohmann::json& item : *packs) {
            if (!item.is_object() || text(item, "PackID").empty()) continue;
            // Filled by position, in the order the struct declares its fields. Swapping the two
            // flags on either side would still compile but exchange their meaning.
            data.Packs.push_back(
                {text(item, "PackID"), text(item, "PackIconSprite"), flag(item, "IsBestValue"), flag(item, "IsBestOffer")});
        }
    }
    // A missing list simply stays empty; the other one is still read.
    if (auto bundles = json.find("Bundles"); bundles != json.end() && bundles->is_array()) {
        for (const nlohmann::json& item : *bundles) {
            if (!item.is_object() || text(item, "BundleID").empty()) continue;
            data.Bundles.push_back({text(item, "BundleID"), text(item, "BundleNameText"), text(item, "BundleIconSprite"),
                                    flag(item, "IsBestValue"), flag(item, "IsBestOffer")});
        }
    }
    return data;
}
