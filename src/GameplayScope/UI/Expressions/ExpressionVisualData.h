#pragma once
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameplayScope/UI/Expressions/ExpressionVisualEntry.h"

// The data asset "Data/UI/ExpressionVisualData": one look per praise type.
//   {"Expressions": [{"ExpressionType": 1, "RibbonBodySprite": "...", "RibbonEndSprite": "...",
//                     "LocalizationKey": "id_..."}, ...]}
class ExpressionVisualData {
public:
    static constexpr const char* RESOURCE_PATH = "Data/UI/ExpressionVisualData";

    std::vector<ExpressionVisualEntry> Expressions;

    // The first entry of the type; nullptr when the asset has none.
    const ExpressionVisualEntry* GetExpressionVisualByType(ExpressionType type) const;

    // None when the JSON is not an object with an "Expressions" array; entries that are not
    // objects are skipped, missing members keep their defaults.
    static std::optional<ExpressionVisualData> FromJson(const nlohmann::json& json);
    // The built-in looks, used when the asset is missing or damaged.
    static ExpressionVisualData Default();
};
