#include "GameplayScope/Board/Booster/FireworkBooster.h"

#include <memory>

#include "engine/scene/WeakRef.h"

bool FireworkBooster::Activate(engine::Transform* fireworkButtonTransform) {
    if (fireworkButtonTransform == nullptr || _boosterManager == nullptr || _gridManager == nullptr) return false;
    if (!_boosterManager->CanActivateBooster()) return false;
    std::vector<TargetWordLetter*> letters;
    if (!_gridManager->TryGetRandomUnrevealedTargetWordLetters(LETTER_REVEAL_COUNT, letters) || letters.empty()) {
        return false;
    }

    // Before the effect starts, so no swipe can slip in between the promise and the reveals.
    _boosterManager->LockInputIfPromisedLettersWillWinLevel();

    // One activation plays the currency-collect sound at most once, on its first paid reveal. The
    // flag is shared by every particle's call, however the effect copies the callback.
    auto soundEnabled = std::make_shared<bool>(true);
    if (_visualFXManager == nullptr) {
        // No effect to wait for: the reserved letters must still show, or the lock above never ends.
        for (TargetWordLetter* letter : letters) RevealLetter(letter, *soundEnabled);
        return true;
    }
    // A particle may land after this component is gone (scene ending); then nothing is revealed.
    engine::WeakRef<FireworkBooster> self(this);
    _visualFXManager->PlayFireworkBoosterEffect(
        letters,
        [self, soundEnabled](TargetWordLetter* letter) {
            if (FireworkBooster* booster = self.Get()) booster->RevealLetter(letter, *soundEnabled);
        },
        nullptr);
    return true;
}

void FireworkBooster::RevealLetter(TargetWordLetter* letter, bool& isCurrencyCollectSoundEnabled) {
    if (_gridManager == nullptr) return;
    if (_gridManager->RevealTargetWordLetterOnly(letter, isCurrencyCollectSoundEnabled)) isCurrencyCollectSoundEnabled = false;
    TargetWord* targetWord = nullptr;
    if (_boosterManager != nullptr && _gridManager->TryGetTargetWordForLetter(letter, targetWord) && targetWord != nullptr) {
        _boosterManager->OnHintTargetWordLetterRevealed(_gridManager->GetWord(*targetWord), letter);
    }
}
