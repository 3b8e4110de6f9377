#include "Core/ScopeSystem/Utility/Vorel2Int.h"

#include <cstdint>

#include <fmt/format.h>

size_t Vorel2Int::GetHashCode() const {
    // Both halves kept whole so (x, y) and (y, x) hash apart.
    const uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(X)) << 32) | static_cast<uint32_t>(Y);
    return std::hash<uint64_t>{}(packed * 0x9E3779B97F4A7C15ull);
}

std::string Vorel2Int::ToString() const { return fmt::format("({0}, {1})", X, Y); }
