#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct PackVisualData {
    std::string PackID;
    std::string PackIconSprite;
    bool IsBestValue = false;
    bool IsBestOffer = false;
};

struct BundleVisualData {
    std::string BundleID;
    std::string BundleNameText;  // localisation key
    std::string BundleIconSprite;
    bool IsBestValue = false;
    bool IsBestOffer = false;
};

// The data asset "Data/UI/ShopVisualsData": {"Packs": [{"PackID", "PackIconSprite",
// "IsBestValue", "IsBestOffer"}], "Bundles": [{"BundleID", "BundleNameText",
// "BundleIconSprite", "IsBestValue", "IsBestOffer"}]}. Ids are the catalogue's product ids.
struct ShopVisualsData {
    std::vector<PackVisualData> Packs;
    std::vector<BundleVisualData> Bundles;

    // The first entry whose id equals the product id exactly, or null.
    const PackVisualData* GetPackVisualDataByID(const std::string& id) const;
    const BundleVisualData* GetBundleVisualDataByID(const std::string& id) const;
    // Entries without an id are left out; none when the asset is not an object.
    static std::optional<ShopVisualsData> FromJson(const nlohmann::json& json);
};
