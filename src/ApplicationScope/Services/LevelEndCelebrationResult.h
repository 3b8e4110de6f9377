#pragma once
#include <optional>
#include <string>

#include "ApplicationScope/Services/CelebrationType.h"

// The celebration line picked for the level-completed screen; the default means none.
struct LevelEndCelebrationResult {
    std::optional<std::string> LocalizationId;  // the key actually used
    std::optional<std::string> Message;         // localised and formatted
    ::CelebrationType CelebrationType = ::CelebrationType::Undefined;
};
