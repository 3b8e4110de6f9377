/*
 * Converts a purchase record to and from a JSON object, with the same seven member names in both
 * directions. PurchaseDate passes through as plain text; its format is neither parsed nor checked
 * here.
 */
#include "ApplicationScope/Data/IAPReceipt.h"

void to_json(RecordJson& json, const IAPReceipt& record) {
    json = RecordJson::object();
    // Id keeps its place in the stored object, but the sequence number that tells receipts apart
    // is in the storage key.
    json["Id"] = JsonRecordUtility::FromElement(record.Id);
    json["TransactionId"] = JsonRecordUtility::FromElement(record.TransactionId);
    json["ProductId"] = JsonRecordUtility::FromElement(record.ProductId);
    json["LocalizedPrice"] = JsonRecordUtility::FromElement(record.LocalizedPrice);
    json["CurrencyCode"] = JsonRecordUtility::FromElement(record.CurrencyCode);
    json["Receipt"] = JsonRecordUtility::FromElement(record.Receipt);
    json["PurchaseDate"] = JsonRecordUtility::FromElement(record.PurchaseDate);
}

void from_json(const RecordJson& json, IAPReceipt& record) {
    JsonRecordUtility::RequireObject(json, "IAPReceipt");
    JsonRecordUtility::Read(json, "Id", record.Id);
    JsonRecordUtility::Read(json, "TransactionId", record.TransactionId);
    JsonRecordUtility::Read(json, "ProductId", record.ProductId);
    JsonRecordUtility::Read(json, "LocalizedPrice", record.LocalizedPrice);
    JsonRecordUtility::Read(json, "CurrencyCode", record.CurrencyCode);
    JsonRecordUtility::Read(json, "Receipt", record.Receipt);
    JsonRecordUtility::Read(json, "PurchaseDate", record.PurchaseDate);
}
