/*
 * Draws random numbers either from its own generator or, when _random is empty, from the engine's
 * shared one. Both Next and NextFloat scale a 32-bit draw when the service has its own generator.
 */
#include "ApplicationScope/Services/RandomService.h"

#include <functional>
#include <string>

#include "engine/core/Random.h"

RandomService::RandomService() { InitializeRandom(false); }

RandomService::RandomService(bool isSeeded) { InitializeRandom(isSeeded); }

void RandomService::InitializeRandom(bool isSeeded) {
    if (isSeeded) {
        _isSeeded = true;
        // A fresh unique value stands in for the hash of a new identifier.
        std::random_device device;
        _hashCode = static_cast<int>(device());
        _random.emplace(static_cast<uint32_t>(_hashCode));
    } else {
        _random.reset();
    }
}

void RandomService::Reset() { InitializeRandom(_isSeeded); }

// Leaves _isSeeded as it is, so Reset on a service built unseeded returns to the engine's
// generator.
void RandomService::SetSeed(std::string_view seed) {
    _hashCode = static_cast<int>(static_cast<uint32_t>(std::hash<std::string_view>{}(seed)));
    _random.emplace(static_cast<uint32_t>(_hashCode));
}

uint32_t RandomService::NextUInt() { return _random ? static_cast<uint32_t>((*_random)()) : engine::Random::NextUInt(); }

int RandomService::Next(int min, int max) {
    if (max <= min) return min;
    if (!_random) return engine::Random::Range(min, max);
    // Widened to 64 bits, as max - min can overflow an int. For 10 to 14, a draw of 2147483648
    // times 4, shifted by 32, gives 2, hence 12.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * range) >> 32));
}

float RandomService::NextFloat(float min, float max) {
    const double unit = static_cast<double>(NextUInt()) / 4294967296.0;  // [0, 1)
    return static_cast<float>((static_cast<double>(max) - min) * unit + min);
}
