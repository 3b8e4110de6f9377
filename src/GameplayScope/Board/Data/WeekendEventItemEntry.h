#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/Color.h"

// One kind of weekend-event item: its board and popup pictures (sprite names, empty for none)
// and the colours of the event popup's header.
struct WeekendEventItemEntry {
    int32_t ItemId = 0;
    std::string ItemSprite;
    std::string PopupArtworkSprite;
    std::string PopupHeaderSprite;
    std::string PopupSliderSprite;
    engine::ui::Color HeaderBaseColor = engine::ui::Color::Clear();
    engine::ui::Color HeaderInnerShadowColor = engine::ui::Color::Clear();
    engine::ui::Color HeaderBottomLineColor = engine::ui::Color::Clear();
    engine::ui::Color HeaderBottomLineColor1 = engine::ui::Color::Clear();

    bool operator==(const WeekendEventItemEntry&) const = default;
};
