#pragma once
#include <string>

#include "Core/UISystem/Data/SoundType.h"
#include "GameplayScope/UI/Expressions/ExpressionType.h"

// One praise request. The default record shows nothing.
struct ExpressionViewOpenData {
    bool ShouldShow = false;
    ::ExpressionType ExpressionType = ::ExpressionType::Nice;
    std::string LocalizationKey;  // an "id_" key of the ribbon text
    bool ShouldShowHandGesture = false;
    ::SoundType SoundType = ::SoundType::Undefined;  // Undefined plays nothing

    bool operator==(const ExpressionViewOpenData&) const = default;
};
