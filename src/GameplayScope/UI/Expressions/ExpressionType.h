#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The praise ribbons, in the numbering stored content and debug options use.
enum class ExpressionType : int32_t {
    Nice = 0,
    Great = 1,
    Perfect = 2,
    Fantastic = 3,
    Incredible = 4,
    WellDone = 5,
};

inline constexpr std::array<const char*, 6> EXPRESSION_TYPE_NAMES = {"Nice",      "Great",      "Perfect",
                                                                     "Fantastic", "Incredible", "WellDone"};

// "Unknown" for a number outside the enumeration.
inline const char* ToExpressionTypeName(ExpressionType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < EXPRESSION_TYPE_NAMES.size() ? EXPRESSION_TYPE_NAMES[index] : "Unknown";
}
