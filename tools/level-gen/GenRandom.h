#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// The generator's own random source (splitmix64): content must come out byte for byte the same
// for a seed on every machine, so no standard distributions and no shared state.
class GenRandom {
public:
    explicit GenRandom(uint64_t seed) : _state(seed) {}

    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // min when maxExclusive <= min.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) {
            return min;
        }
        return min + static_cast<int>(Next() % static_cast<uint64_t>(maxExclusive - min));
    }

    bool Chance(int percent) { return Range(0, 100) < percent; }

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<size_t>(Range(0, static_cast<int>(i)))]);
        }
    }

    static uint64_t Mix(uint64_t a, uint64_t b) {
        GenRandom random(a * 0x100000001B3ull ^ b);
        return random.Next();
    }

    static uint64_t Hash(std::string_view text) {
        uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
        for (unsigned char c : text) {
            h = (h ^ c) * 0x100000001B3ull;
        }
        return h;
    }

private:
    uint64_t _state;
};
