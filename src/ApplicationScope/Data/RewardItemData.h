#pragma once
#include <cstdint>

#include "ApplicationScope/Data/ItemType.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// One amount of one item. IsUnlimited travels with catalogue products; grants add Value as an
// amount whatever it says.
struct RewardItemData {
    ::ItemType ItemType = ::ItemType::None;
    int32_t Value = 0;
    bool IsUnlimited = false;

    RewardItemData() = default;
    RewardItemData(::ItemType type, int32_t value, bool isUnlimited = false)
        : ItemType(type), Value(value), IsUnlimited(isUnlimited) {}

    bool operator==(const RewardItemData&) const = default;
};

void to_json(RecordJson& json, const RewardItemData& item);
void from_json(const RecordJson& json, RewardItemData& item);
