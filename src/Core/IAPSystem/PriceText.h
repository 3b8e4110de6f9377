#pragma once
#include <optional>
#include <string_view>

// Reads the amount of a price as stores write it in any storefront: a currency sign or code
// before or after the number ("$1.99", "1,99 €", "₺64,99", "R$ 10,90", "TRY 64,99"), a comma or
// a point as the decimal mark, and points, commas, apostrophes or (narrow) no-break spaces
// between thousands ("1.234,56 €", "1 234,56 ₽", "$1,234.56"). None when it holds no number.
class PriceText {
public:
    static std::optional<double> ParseAmount(std::string_view text);
};
