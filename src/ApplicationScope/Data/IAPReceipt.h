#pragma once
#include <cstdint>
#include <string>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The record of one completed purchase, stored under "c_receipt_" + its sequence number.
// PurchaseDate is "yyyy-MM-dd HH:mm:ss" on the time system's clock; Id is never assigned.
struct IAPReceipt {
    int32_t Id = 0;
    std::string TransactionId;
    std::string ProductId;
    std::string LocalizedPrice;
    std::string CurrencyCode;
    std::string Receipt;
    std::string PurchaseDate;

    bool operator==(const IAPReceipt&) const = default;
};

void to_json(RecordJson& json, const IAPReceipt& record);
void from_json(const RecordJson& json, IAPReceipt& record);
