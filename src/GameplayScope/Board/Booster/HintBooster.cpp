/*
 * Reveals the letter the grid picks for a hint, after a projectile has flown to it from the
 * pressed button. Activate chooses the letter and hands it to RevealLetterWithEffect, while
 * RevealLetter skips the flight. Both routes ask for the input lock first and end in
 * CompleteLetterReveal, which shows the letter and reports it to the booster manager.
 */
#include "GameplayScope/Board/Booster/HintBooster.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

bool HintBooster::Activate(engine::Transform* hintButtonTransform) {
    if (hintButtonTransform == nullptr || _boosterManager == nullptr || _gridManager == nullptr) return false;
    if (!_boosterManager->CanActivateBooster()) return false;
    TargetWordLetter* letter = nullptr;
    TargetWord* targetWord = nullptr;
    if (!_gridManager->TryGetNextHintTargetWordLetter(letter, targetWord) || letter == nullptr) return false;

    RevealLetterWithEffect(GetHintEffectStartWorldPosition(*hintButtonTransform), letter, targetWord);
    return true;
}

void HintBooster::RevealLetterWithEffect(engine::Vector3 startWorldPosition, TargetWordLetter* targetLetter,
                                         TargetWord* targetWord) {
    // The letter stays unrevealed during the flight, so the lock has to be requested before the
    // effect starts or a swipe could come in between.
    if (_boosterManager != nullptr) _boosterManager->LockInputIfPromisedLettersWillWinLevel();
    if (_visualFXManager == nullptr) {
        // No effect to wait for: the letter must still be revealed, or the lock above never ends.
        CompleteLetterReveal(targetLetter, targetWord);
        return;
    }
    // The projectile may land after this component is gone (scene ending); then nothing is revealed.
    engine::WeakRef<HintBooster> self(this);
    // Only the booster is held weakly; the letter and word are captured as raw pointers and must
    // stay valid until the projectile lands.
    _visualFXManager->PlayHintBoosterEffect(startWorldPosition, targetLetter, [self, targetLetter, targetWord] {
        if (HintBooster* booster = self.Get()) booster->CompleteLetterReveal(targetLetter, targetWord);
    });
}

void HintBooster::RevealLetter(TargetWordLetter* targetLetter, TargetWord* targetWord) {
    if (_boosterManager != nullptr) _boosterManager->LockInputIfPromisedLettersWillWinLevel();
    CompleteLetterReveal(targetLetter, targetWord);
}

void HintBooster::CompleteLetterReveal(TargetWordLetter* targetLetter, TargetWord* targetWord) {
    if (_gridManager == nullptr) return;
    // A hint reveals a single letter, so the sound is always allowed and the result, which the
    // firework uses to silence later reveals, is not needed.
    _gridManager->RevealTargetWordLetterOnly(targetLetter, true);
    // Without a word there is nothing to report, but the letter has already been shown by then.
    if (_boosterManager != nullptr && targetWord != nullptr) {
        _boosterManager->OnHintTargetWordLetterRevealed(_gridManager->GetWord(*targetWord), targetLetter);
    }
}

engine::Vector3 HintBooster::GetHintEffectStartWorldPosition(engine::Transform& hintButtonTransform) const {
    engine::ui::Camera* camera = _cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr;
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(&hintButtonTransform);
    if (camera == nullptr || rect == nullptr) return hintButtonTransform.Position();

    // Corners run bottom-left, top-left, top-right, bottom-right.
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 bottomMiddle = (corners[0] + corners[3]) * 0.5f;
    engine::Vector3 screen = camera->WorldToScreenPoint(bottomMiddle);

    engine::Transform* board = _gridManager != nullptr ? _gridManager->GetBoardContext() : nullptr;
    const float boardZ = board != nullptr ? board->Position().z : 0.0f;
    const float cameraZ = camera->GetGameObject().GetTransform().Position().z;
    // Swaps the button's depth for the distance between camera and board along z, so the way back
    // to world space is taken at the board: a camera at -10 and a board at 5 give 15.
    screen.z = std::fabs(cameraZ - boardZ);
    engine::Vector3 world = camera->ScreenToWorldPoint(screen);
    world.z = boardZ;
    return world;
}
