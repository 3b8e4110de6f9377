#pragma once
#include <string>

#include "ApplicationScope/Data/ItemType.h"

class ItemTypeExtensions {
public:
    ItemTypeExtensions() = delete;

    // Coin and Life: the amount read as seconds in the hour-minute countdown form; "" otherwise.
    static std::string GetFormattedAmount(ItemType itemType, int amount);
};
