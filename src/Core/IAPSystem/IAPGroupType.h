#pragma once
#include <cstdint>

// The catalogue groups the shop shows.
enum class IAPGroupType : int32_t {
    Pack = 0,
    Bundle = 1,
    NoAdsProduct = 2,
    StarterPackProduct = 3,
};
