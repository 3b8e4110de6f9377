#include "GameplayScope/Board/Booster/FireworkBooster.h"

#include <memory>

bool FireworkBooster::Activate(engine::Transform* fireworkButtonTransform) {
    if (fireworkButtonTransform == nullptr || _boosterManager == nullptr || _gridManager == nullptr) return false;
    if (!_boosterManager->CanActivateBooster()) return false;
    std::vector<TargetWordLetter*> letters;
    if (!_gridManager->TryGetRandomUnrevealedTargetWordLetters(LETTER_REVEAL_COUNT, letters) || letters.empty()) {
        return false;
    }

    // Before the effect starts, so no swipe can slip in between the promise and the reveals.
    _boosterManager->LockInputIfPromisedLettersWillWinLevel();

    if (_visualFXManager == nullptr) return true;
    // One activation plays the currency-collect sound at most once, on its first paid reveal. The
    // flag is shared by every particle's call, however the effect copies the callback.
    auto soundEnabled = std::make_shared<bool>(true);
    Manager* manager = _boosterManager;
    Grid* grid = _gridManager;
    _visualFXManager->PlayFireworkBoosterEffect(
        letters,
        [manager, grid, soundEnabled](TargetWordLetter* letter) {
            if (grid->RevealTargetWordLetterOnly(letter, *soundEnabled)) *soundEnabled = false;
            TargetWord* targetWord = nullptr;
            if (grid->TryGetTargetWordForLetter(letter, targetWord) && targetWord != nullptr) {
                manager->OnHintTargetWordLetterRevealed(grid->GetWord(*targetWord), letter);
            }
        },
        nullptr);
    return true;
}
