#pragma once
#include <cstdint>

// The in-game booster buttons; any other value is undefined.
enum class BoosterType : int32_t {
    Hint = 0,
    Firework = 1,
};

inline const char* ToBoosterTypeName(BoosterType type) {
    switch (type) {
        case BoosterType::Hint: return "Hint";
        case BoosterType::Firework: return "Firework";
    }
    return "Undefined";
}
