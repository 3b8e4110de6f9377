#pragma once
#include "GameplayScope/Board/Booster/Booster.h"

// Reveals the next letter the target-word board chooses, flying a projectile to it from the
// booster button.
class HintBooster : public Booster {
public:
    // False, and nothing happens, without a button, while boosters are refused or when no letter
    // can be chosen.
    bool Activate(engine::Transform* hintButtonTransform);

    void RevealLetterWithEffect(engine::Vector3 startWorldPosition, TargetWordLetter* targetLetter, TargetWord* targetWord);
    // The same without the projectile (the rewarded hint).
    void RevealLetter(TargetWordLetter* targetLetter, TargetWord* targetWord);
    void CompleteLetterReveal(TargetWordLetter* targetLetter, TargetWord* targetWord);

    // The middle of the button's bottom edge, brought onto the board's plane; the button's own
    // world position when there is no main camera or the button is not a rectangle.
    engine::Vector3 GetHintEffectStartWorldPosition(engine::Transform& hintButtonTransform) const;
};
