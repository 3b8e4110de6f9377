/*
 * Declares the catalogue as two optional product lists and two optional single products, so that
 * an absent part stays distinct from an empty list, together with the JSON pair that converts it.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "ApplicationScope/Data/IAPProductData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The product catalogue file "iap_product_data.json".
struct IAPProductDataJsonObject {
    std::optional<std::vector<IAPProductData>> IAPProductPackDataList;
    std::optional<std::vector<IAPProductData>> IAPProductBundleDataList;
    std::optional<IAPProductData> NoAdsProductData;
    std::optional<IAPProductData> StarterPackProductData;

    bool operator==(const IAPProductDataJsonObject&) const = default;
};

void to_json(RecordJson& json, const IAPProductDataJsonObject& record);
void from_json(const RecordJson& json, IAPProductDataJsonObject& record);
