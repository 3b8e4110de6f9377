#pragma once
#include <algorithm>
#include <cmath>

#include "engine/ui/Color.h"

namespace testsupport {

// Relative luminance contrast of two opaque colours, as the accessibility guidelines count it.
inline double Contrast(engine::ui::Color a, engine::ui::Color b) {
    auto luminance = [](engine::ui::Color c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace testsupport
