#pragma once
#include "engine/ui/Color.h"

// The colours of a letter tile: base and bevel paint its body, text the letter, stroke the word
// preview's outline, particle the reveal burst.
struct WordLetterColor {
    engine::ui::Color BaseColor = engine::ui::Color::White();
    engine::ui::Color StrokeColor = engine::ui::Color::Black();
    engine::ui::Color BevelColor = engine::ui::Color::White();
    engine::ui::Color TextColor = engine::ui::Color::Black();
    engine::ui::Color ParticleColor = engine::ui::Color::White();

    constexpr bool operator==(const WordLetterColor&) const = default;
};
