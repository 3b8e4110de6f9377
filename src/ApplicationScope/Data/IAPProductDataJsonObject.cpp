/*
 * Converts the product catalogue, two product lists and two single products, to and from JSON. The
 * keys here are snake_case, unlike those inside each product such as "DefaultPrice", and must stay
 * equal in both functions.
 */
#include "ApplicationScope/Data/IAPProductDataJsonObject.h"

void to_json(RecordJson& json, const IAPProductDataJsonObject& record) {
    json = RecordJson::object();
    json["iap_product_pack_data_list"] = JsonRecordUtility::FromArray(record.IAPProductPackDataList);
    json["iap_product_bundle_data_list"] = JsonRecordUtility::FromArray(record.IAPProductBundleDataList);
    // FromRecord handles a single optional product, where FromArray above handles an optional list
    // of them.
    json["no_ads_product_data"] = JsonRecordUtility::FromRecord(record.NoAdsProductData);
    json["starter_pack_product_data"] = JsonRecordUtility::FromRecord(record.StarterPackProductData);
}

void from_json(const RecordJson& json, IAPProductDataJsonObject& record) {
    JsonRecordUtility::RequireObject(json, "IAPProductDataJsonObject");
    JsonRecordUtility::Read(json, "iap_product_pack_data_list", record.IAPProductPackDataList);
    JsonRecordUtility::Read(json, "iap_product_bundle_data_list", record.IAPProductBundleDataList);
    JsonRecordUtility::Read(json, "no_ads_product_data", record.NoAdsProductData);
    JsonRecordUtility::Read(json, "starter_pack_product_data", record.StarterPackProductData);
}
