#pragma once
#include <cstdint>

// How a purchase attempt ended, as the result popup tells it.
enum class PurchaseResultEnum : int32_t {
    Completed = 1,
    Failed = 2,
    NoConnection = 3,
};
