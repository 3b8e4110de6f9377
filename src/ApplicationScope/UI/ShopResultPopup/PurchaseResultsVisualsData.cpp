/*
 * Reads how the purchase results look from the asset and finds the entry for a given result.
 * FromJson takes the list item by item: a bad item is dropped with the rest still read, while a
 * wrong outer shape gives no data at all. The lookup returns a pointer into the list, valid while
 * the list is unchanged.
 */
#include "ApplicationScope/UI/ShopResultPopup/PurchaseResultsVisualsData.h"

#include <nlohmann/json.hpp>

#include "TavrixSDK/Log/TavrixLog.h"

const PurchaseResultVisualData* PurchaseResultsVisualsData::GetPurchaseResultVisualData(PurchaseResultEnum result) const {
    for (const PurchaseResultVisualData& entry : PurchaseResults) {
        if (entry.PurchaseResult == result) return &entry;
    }
    return nullptr;
}

std::optional<PurchaseResultsVisualsData> PurchaseResultsVisualsData::FromJson(const nlohmann::json& json) {
    // The order of the tests matters: indexing a const JSON object by a key it lacks is undefined,
    // so the key is checked first.
    if (!json.is_object() || !json.contains("PurchaseResults") || !json["PurchaseResults"].is_array()) return std::nullopt;
    PurchaseResultsVisualsData data;
    for (const nlohmann::json& item : json["PurchaseResults"]) {
        if (!item.is_object()) continue;
        // A missing result number becomes 0, which the range test below then rejects.
        const int result = item.value("PurchaseResult", 0);
        // The limits repeat the first and last values of PurchaseResultEnum and make the cast
        // below valid. A new result needs a wider range here too.
        if (result < 1 || result > 3) {
            TavrixLog::WarningLog("A purchase result visual entry names no known result.", "UI");
            continue;
        }
        PurchaseResultVisualData entry;
        entry.PurchaseResult = static_cast<PurchaseResultEnum>(result);
        entry.PurchaseResultHeader = item.value("PurchaseResultHeader", std::string());
        entry.PurchaseResultDescription = item.value("PurchaseResultDescription", std::string());
        entry.PurchaseResultIcon = item.value("PurchaseResultIcon", std::string());
        // One flag covers all five colours: it starts true and a single failed parse turns it
        // false for good, so an entry with several bad colours is dropped with one warning.
        bool colorsRead = true;
        auto color = [&](const char* key, engine::ui::Color& into) {
            const auto parsed = engine::ui::Color::FromHex(item.value(key, std::string()));
            if (parsed) {
                into = *parsed;
            } else {
                colorsRead = false;
            }
        };
        color("PurchaseResultHeaderBaseColor", entry.PurchaseResultHeaderBaseColor);
        color("PurchaseResultHeaderInnerShadowColor", entry.PurchaseResultHeaderInnerShadowColor);
        color("PurchaseResultHeaderBottomLineColor1", entry.PurchaseResultHeaderBottomLineColor1);
        color("PurchaseResultHeaderBottomLineColor2", entry.PurchaseResultHeaderBottomLineColor2);
        color("PurchaseResultHeaderTextShadowColor", entry.PurchaseResultHeaderTextShadowColor);
        if (!colorsRead) {
            TavrixLog::WarningLog("A purchase result visual entry has a colour that is not #RRGGBB.", "UI");
            continue;
        }
        data.PurchaseResults.push_back(std::move(entry));
    }
    return data;
}
