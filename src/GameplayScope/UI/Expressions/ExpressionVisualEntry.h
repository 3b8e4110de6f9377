#pragma once
#include <string>

#include "GameplayScope/UI/Expressions/ExpressionType.h"

// The look of one praise: the ribbon's body and end sprites and the default text key.
struct ExpressionVisualEntry {
    ::ExpressionType ExpressionType = ::ExpressionType::Nice;
    std::string RibbonBodySprite;
    std::string RibbonEndSprite;
    std::string LocalizationKey;
};
