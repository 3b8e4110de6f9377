#pragma once
#include <optional>
#include <string>

#include "ApplicationScope/Services/CelebrationType.h"

// One candidate celebration text of "celebration_text_data.json".
struct CelebrationTextData {
    std::optional<std::string> LocalizationId;  // with or without the "id_" prefix
    ::CelebrationType CelebrationType = ::CelebrationType::Undefined;
    int RequiredProgress = 0;  // meaning depends on the type
};
