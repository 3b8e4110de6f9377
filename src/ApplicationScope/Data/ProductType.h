#pragma once
#include <cstdint>

// How the store treats a product; non-consumables are remembered as owned.
enum class ProductType : int32_t {
    Consumable = 0,
    NonConsumable = 1,
    Subscription = 2,
};
