#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "Core/ScopeSystem/VorelService.h"

// The game's shared pseudo-random source: celebrations, board services, the fortune wheel.
// Unseeded it draws from the engine's shared generator (which tests pin with
// engine::Random::InitState); seeded it keeps a generator of its own. Main thread only.
class RandomService final : public VorelService {
public:
    RandomService();
    explicit RandomService(bool isSeeded);

    void Reset() override;  // a new generator, seeded or not as before

    int Next(int min, int max);             // uniform in [min, max); min when max <= min
    float NextFloat(float min, float max);  // (max - min) * [0, 1) + min
    void SetSeed(std::string_view seed);    // seeds from the text's hash

    bool IsSeeded() const { return _isSeeded; }
    int HashCode() const { return _hashCode; }  // the seed last used, when seeded

private:
    void InitializeRandom(bool isSeeded);
    uint32_t NextUInt();

    std::optional<std::mt19937> _random;  // none: the engine's shared generator
    int _hashCode = 0;
    bool _isSeeded = false;
};
