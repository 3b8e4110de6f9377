#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ApplicationScope/UI/ShopResultPopup/PurchaseResultEnum.h"
#include "engine/ui/Color.h"

// The look of one purchase result: its texts (localisation keys), its picture and the colours of
// the header band.
struct PurchaseResultVisualData {
    PurchaseResultEnum PurchaseResult = PurchaseResultEnum::Failed;
    std::string PurchaseResultHeader;
    std::string PurchaseResultDescription;
    std::string PurchaseResultIcon;  // sprite name
    engine::ui::Color PurchaseResultHeaderBaseColor = engine::ui::Color::White();
    engine::ui::Color PurchaseResultHeaderInnerShadowColor = engine::ui::Color::White();
    engine::ui::Color PurchaseResultHeaderBottomLineColor1 = engine::ui::Color::White();
    engine::ui::Color PurchaseResultHeaderBottomLineColor2 = engine::ui::Color::White();
    engine::ui::Color PurchaseResultHeaderTextShadowColor = engine::ui::Color::Black();
};

// The data asset "Data/UI/PurchaseResultsVisualsData": {"PurchaseResults": [{"PurchaseResult": 1,
// "PurchaseResultHeader": "...", ..., "PurchaseResultHeaderBaseColor": "#RRGGBB"}]}.
struct PurchaseResultsVisualsData {
    std::vector<PurchaseResultVisualData> PurchaseResults;

    // The first entry for the result, or null.
    const PurchaseResultVisualData* GetPurchaseResultVisualData(PurchaseResultEnum result) const;
    // Entries with an unknown result or a bad colour are left out (logged); none when the asset
    // is not an object with a list.
    static std::optional<PurchaseResultsVisualsData> FromJson(const nlohmann::json& json);
};
