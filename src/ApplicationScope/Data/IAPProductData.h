#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/Data/ProductType.h"
#include "ApplicationScope/Data/RewardItemData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// A shop product: the store id, how the store treats it, what one purchase grants and the price
// shown when the store gives none (a currency sign, then a number with a decimal point).
struct IAPProductData {
    std::string ID;
    ProductType Type = ProductType::Consumable;
    std::optional<std::vector<::RewardItemData>> RewardItemData;
    std::string DefaultPrice;

    bool operator==(const IAPProductData&) const = default;
};

void to_json(RecordJson& json, const IAPProductData& record);
void from_json(const RecordJson& json, IAPProductData& record);
