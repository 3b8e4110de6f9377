#pragma once
#include <compare>
#include <cstddef>
#include <functional>
#include <string>

// An integer pair: a board cell (X = column from the left, Y = row) or any other 2D index.
// Compared by value.
struct Vorel2Int {
    int X = 0;
    int Y = 0;

    static const Vorel2Int Empty;  // (-1, -1): no cell

    constexpr Vorel2Int() = default;
    constexpr Vorel2Int(int x, int y) : X(x), Y(y) {}

    constexpr bool Equals(const Vorel2Int& other) const { return X == other.X && Y == other.Y; }
    size_t GetHashCode() const;
    std::string ToString() const;  // "(X, Y)"

    // The difference (other - this) as a pair, not a length.
    constexpr Vorel2Int Distance(const Vorel2Int& other) const { return {other.X - X, other.Y - Y}; }

    constexpr bool operator==(const Vorel2Int&) const = default;
    constexpr auto operator<=>(const Vorel2Int&) const = default;  // X first, then Y; for ordered maps
};

inline constexpr Vorel2Int Vorel2Int::Empty{-1, -1};

template <>
struct std::hash<Vorel2Int> {
    size_t operator()(const Vorel2Int& v) const noexcept { return v.GetHashCode(); }
};
