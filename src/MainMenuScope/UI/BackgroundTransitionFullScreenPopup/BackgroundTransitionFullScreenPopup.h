/*
 * Shows the chapter change and lets a caller wait until the cards have finished. The caller sets
 * the sprites, shows the popup and then awaits WaitForTransitionComplete. Showing takes the main
 * menu's input lock; hiding, resetting or destroying the view gives it back. Scene objects are
 * held by weak references, so a lookup can come back null.
 */
#pragma once
#include <array>
#include <string>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/SpriteRegistry.h"

class BackgroundTransitionFullScreenPopupController;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Animator;
class Image;
}  // namespace engine::ui

// The chapters screen's view: the chapter pictures as cards that pass by once ("Open"), the
// header, and the card and page sounds at fixed times. The end of "Open" marks it done.
class BackgroundTransitionFullScreenPopup final : public BaseFullScreenPopup {
public:
    static constexpr const char* INPUT_LOCK_KEY = "BackgroundTransitionFullScreenPopup";
    static constexpr const char* HEADER_TEXT_KEY = "id_chapters";
    static constexpr const char* OPEN_STATE = "Open";
    static constexpr const char* EMPTY_STATE = "Empty";
    // Links the animator event to its subscriber in BuildTemplate, which compares by this name.
    static constexpr const char* ANIMATION_DONE_EVENT = "SetAnimationDone";
    // Both the length of the Open state and the factor by which PoseCards turns 0..1 back into
    // seconds.
    static constexpr float OPEN_DURATION = 3.0f;  // seconds
    static constexpr float SOUND_CARD_IN_DELAY = 0.0f;
    // Equals PAGE_TURN_START in the .cpp, as the next delay equals CARD_OUT_START; move them in
    // pairs to keep sound and picture together.
    static constexpr float SOUND_PAGE_TURN_DELAY = 1.28f;
    static constexpr float SOUND_CARD_OUT_DELAY = 2.23f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BaseFullScreenPopupController& controller) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override;
    void OnDestroy() override;

    void SetBackgroundSprites(int currentBackgroundIndex, const engine::ui::Sprite& previousSprite,
                              const engine::ui::Sprite& currentSprite, const engine::ui::Sprite& nextSprite,
                              const engine::ui::Sprite& twoNextSprite);
    void ClearBackgroundSprites();
    void SetAnimationDone() { _isAnimationDone = true; }
    bool IsAnimationDone() const { return _isAnimationDone; }
    engine::Routine WaitForTransitionComplete();

    // ---- for tests and screenshots ----
    engine::ui::Animator* GetAnimator() const;
    engine::GameObject* PreviousBackgroundHolder() const;
    // previous, current, next, next duplicate, two-next
    engine::ui::Image* CardImage(int card) const;
    const std::string& GetHeaderText() const;

private:
    // Index into _images, _cards and the tables in the .cpp, which follow this order. CARD_COUNT
    // must stay last, since it gives their size.
    enum Card { PREVIOUS, CURRENT, NEXT, NEXT_DUPLICATE, TWO_NEXT, CARD_COUNT };
    void PoseCards(float normalizedTime);
    BackgroundTransitionFullScreenPopupController* Controller() const;
    void PlaySound(int soundType) const;
    void ReleaseInputLock();

    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<engine::ui::Animator> _animator;
    engine::WeakRef<engine::GameObject> _previousBackgroundTransform;
    std::array<engine::WeakRef<engine::ui::Image>, CARD_COUNT> _images{};
    std::array<engine::WeakRef<engine::GameObject>, CARD_COUNT> _cards{};
    // Null until Initialize.
    BackgroundTransitionFullScreenPopupController* _controller = nullptr;
    bool _isAnimationDone = false;
    // True between raising the main menu lock and lowering it, so the two stay paired.
    bool _isInputLockHeld = false;
    engine::Sequence _soundSequence;
    engine::Event<const std::string&>::Connection _animationEventConnection;
};
