#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ApplicationScope/Data/IAPProductDataJsonObject.h"

// Reads the product catalogue file. The file is hand-edited, so member names match in any
// letter case and the product kind and item type may be given by number or by name
// ("NonConsumable", "Coin").
class IAPProductDataReader {
public:
    // The catalogue, or none with the reason in errorMessage.
    static std::optional<IAPProductDataJsonObject> Read(std::string_view text, std::string* errorMessage = nullptr);
};
