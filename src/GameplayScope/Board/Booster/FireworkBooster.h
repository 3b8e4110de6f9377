#pragma once
#include "GameplayScope/Board/Booster/Booster.h"

// Reveals up to five random unrevealed target-word letters at once, each when its firework
// particle lands.
class FireworkBooster : public Booster {
public:
    static constexpr int LETTER_REVEAL_COUNT = 5;

    // False, and nothing happens, without a button, while boosters are refused or when no letter
    // is left to reveal.
    bool Activate(engine::Transform* fireworkButtonTransform);

private:
    // One particle's arrival; clears the sound flag after the first paid reveal.
    void RevealLetter(TargetWordLetter* letter, bool& isCurrencyCollectSoundEnabled);
};
