#pragma once
#include <string>

#include "engine/ui/SpriteRegistry.h"

// One card of the album: a collected postcard (tappable, with its picture and name) or a locked
// one (the placeholder picture, no name).
struct SagaJourneyPostcardEntry {
    int PostcardId = 0;
    bool IsCollected = false;
    engine::ui::Sprite PostcardSprite;
    std::string PostcardName;  // empty for a locked card

    bool operator==(const SagaJourneyPostcardEntry&) const = default;
};
