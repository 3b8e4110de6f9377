#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

class TargetWord;
class TargetWordLetter;

namespace engine {
class Transform;
namespace ui {
class Camera;
}
}  // namespace engine

// Base of the two boosters. A booster keeps no level state: it asks the board for letters,
// locks input when the promised letters finish the level, plays its effect and reveals each
// letter as its effect arrives. Spending, analytics and buttons are the booster manager's.
//
// The collaborators are reached through the narrow views below, which the in-game booster
// manager, the grid manager, the visual-effects manager and the camera manager implement.
class Booster : public engine::Component {
public:
    // What a booster asks of the in-game booster manager.
    class Manager {
    public:
        virtual ~Manager() = default;
        virtual bool CanActivateBooster() = 0;
        virtual void LockInputIfPromisedLettersWillWinLevel() = 0;
        virtual void OnHintTargetWordLetterRevealed(const std::u16string& word, TargetWordLetter* letter) = 0;
    };

    // What a booster asks of the grid manager (the board and its target words).
    class Grid {
    public:
        virtual ~Grid() = default;
        virtual bool TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters) = 0;
        virtual bool TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) = 0;
        virtual bool TryGetTargetWordForLetter(TargetWordLetter* letter, TargetWord*& targetWord) = 0;
        // Shows the letter without collecting it; true when its coin was paid and flown.
        virtual bool RevealTargetWordLetterOnly(TargetWordLetter* letter, bool isCurrencyCollectSoundEnabled) = 0;
        virtual const std::u16string& GetWord(const TargetWord& targetWord) const = 0;
        // The root of everything the board shows; its z is the board's depth.
        virtual engine::Transform* GetBoardContext() const = 0;
    };

    // What a booster asks of the visual-effects manager.
    class VisualFX {
    public:
        virtual ~VisualFX() = default;
        virtual void PlayFireworkBoosterEffect(const std::vector<TargetWordLetter*>& letters,
                                               std::function<void(TargetWordLetter*)> onParticleReachedTarget,
                                               std::function<void()> onComplete) = 0;
        virtual void PlayHintBoosterEffect(engine::Vector3 startWorldPosition, TargetWordLetter* targetWordLetter,
                                           std::function<void()> onComplete) = 0;
    };

    // What a booster asks of the camera manager.
    class Camera {
    public:
        virtual ~Camera() = default;
        virtual engine::ui::Camera* GetMainCamera() const = 0;
    };

    void Initialize(Manager* boosterManager, Grid* gridManager, VisualFX* visualFXManager, Camera* cameraManager);

protected:
    Manager* _boosterManager = nullptr;
    Grid* _gridManager = nullptr;
    VisualFX* _visualFXManager = nullptr;
    Camera* _cameraManager = nullptr;
};
