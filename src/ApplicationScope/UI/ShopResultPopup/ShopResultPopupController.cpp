/*
 * Links the result popup to its visuals asset. The asset is read at the first lookup and then
 * kept, also across Reset, so later results are served from memory.
 */
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopupController.h"

#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopup.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"

void ShopResultPopupController::Initialize() {
    BasePopupController::Initialize();
    // Read after the base Initialize, and null if the popup is of another type.
    _shopResultPopup = dynamic_cast<ShopResultPopup*>(_popup);
}

void ShopResultPopupController::Reset() {
    BasePopupController::Reset();
    _shopResultPopup = nullptr;
}

const PurchaseResultVisualData* ShopResultPopupController::GetPurchaseResultVisualData(PurchaseResultEnum result) {
    if (!_visualsData) {
        const ResourcesScope* resources = GetResourcesScope();
        const std::optional<nlohmann::json> asset =
            resources != nullptr ? resources->GetPurchaseResultsVisualsData() : std::nullopt;
        _visualsData = asset ? PurchaseResultsVisualsData::FromJson(*asset) : std::nullopt;
        if (!_visualsData) {
            TavrixLog::ErrorLog("The purchase result visuals could not be read.", "UI");
            // An empty set is stored after a failure, so the read and the error are not repeated
            // and lookups give null.
            _visualsData = PurchaseResultsVisualsData{};
        }
    }
    return _visualsData->GetPurchaseResultVisualData(result);
}
