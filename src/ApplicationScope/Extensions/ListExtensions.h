#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text <-> list conversions for stored and remote values, and an in-place shuffle with a
// generator of its own (seeded from the clock on first use, apart from the game's shared random).
class ListExtensions {
public:
    ListExtensions() = delete;

    // Split at ',' keeping empty parts; a part that is not a 32-bit integer reads 0.
    static std::vector<int> StringToIntArray(std::string_view text);
    static std::string IntArrayToString(const std::vector<int>& values);   // "" for no values
    static std::string BoolArrayToString(const std::vector<bool>& flags);  // '1' / '0' per flag
    static std::vector<bool> StringToBoolArray(std::string_view text);     // true only for '1'

    // Fisher-Yates in place; lists of 0 or 1 elements stay as they are.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            const size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(Generator());
            --n;
            std::swap(list[k], list[n]);
        }
        return list;
    }

    static void SeedForTests(uint32_t seed);

private:
    static std::mt19937& Generator();
};
