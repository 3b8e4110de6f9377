#pragma once
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

// Array helpers with a generator of their own, apart from ListExtensions' and the game's.
class ArrayExtensions {
public:
    ArrayExtensions() = delete;

    // Fisher-Yates from the last index down to 1, in place.
    template <class T>
    static std::span<T> Shuffle(std::span<T> array) {
        for (size_t i = array.size(); i > 1; --i) {
            const size_t k = std::uniform_int_distribution<size_t>(0, i - 1)(Generator());
            std::swap(array[k], array[i - 1]);
        }
        return array;
    }

    // The elements' texts joined by "-", or "Array is empty!".
    template <class T>
    static std::string ToArrayString(std::span<const T> values) {
        if (values.empty()) return "Array is empty!";
        return fmt::format("{}", fmt::join(values, "-"));
    }
    template <class T>
    static std::string ToArrayString(const std::vector<T>& values) {
        return ToArrayString(std::span<const T>(values));
    }

    static void SeedForTests(uint32_t seed);

private:
    static std::mt19937& Generator();
};
