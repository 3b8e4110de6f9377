/*
 * Turns a coin or life amount into a duration text by treating it as whole seconds.
 */
#include "ApplicationScope/Extensions/ItemTypeExtensions.h"

#include <chrono>

#include "Core/TimeSystem/TimeManager.h"

std::string ItemTypeExtensions::GetFormattedAmount(ItemType itemType, int amount) {
    if (itemType != ItemType::Coin && itemType != ItemType::Life) return {};
    return TimeManager::GetFormattedRewardTimeString(std::chrono::seconds(amount));
}
