#pragma once
#include <string>

#include "ApplicationScope/UI/Ribbon/RibbonColor.h"

// The body and end sprites of one ribbon colour.
struct RibbonColorSprites {
    RibbonColor Color = RibbonColor::Blue;
    std::string BodySprite;
    std::string EndSprite;
};
