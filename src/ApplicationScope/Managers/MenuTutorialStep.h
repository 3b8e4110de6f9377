#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "ApplicationScope/Managers/MenuTutorialButton.h"
#include "ApplicationScope/Managers/MenuTutorialType.h"
#include "GameplayScope/Animations/TutorialArrowPlacement.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class TutorialManager;
enum class TutorialPopupStep : int32_t;
class VorelLock;
class VorelTask;
namespace engine {
class Transform;
}

// One menu tutorial while it runs: its flag and lock, the delayed start that lays the button
// out and then spotlights it (raised above the popup's overlay, its click mode on, the arrow on
// it, the tutorial popup queued), and the end that puts everything back. Which stored progress
// moves and when is the tutorial manager's. Main thread only.
class MenuTutorialStep {
public:
    using Action = std::function<void()>;

    struct Config {
        MenuTutorialType Type;
        VorelLock& (*Lock)();
        const char* LockKey;
        TutorialArrowPlacement ArrowPlacement;
        TutorialPopupStep PopupStep;
        float StartDelay;        // seconds before anything happens
        bool SettlesLayout;      // then 3 frames and another 0.2 s for the layout to settle
        bool DisablesLayout;     // the button's layout group is off while it is raised
        bool KeepsWorldPosition; // info buttons: moved keeping their world pose
        bool QueuesPopupFirst;   // info buttons: the popup is queued before the spotlight
    };

    static constexpr float LAYOUT_SETTLE_DELAY = 0.2f;  // seconds
    static constexpr int LAYOUT_SETTLE_FRAME_COUNT = 3;

    MenuTutorialStep(TutorialManager& manager, Config config);
    ~MenuTutorialStep();

    const Config& GetConfig() const { return _config; }
    bool IsActive() const { return _isActive; }
    bool IsSpotlightShown() const { return _isSpotlightShown; }
    void SetButton(MenuTutorialButton button) { _button = std::move(button); }

    // Sets the flag, takes the lock and starts the delayed spotlight (a previous start stops).
    void Start();
    // Clears the flag and puts everything back; afterPopupHidden runs once the popup has hidden.
    void End(Action afterPopupHidden);
    // Leaving the screen: as End without waiting for the popup, which the caller hides.
    void Clear();

private:
    engine::Routine StartRoutine();
    void ShowSpotlight();
    void RaiseButton();
    void RestoreButton();
    void ReleaseLock();
    void StopStartTask();

    TutorialManager& _manager;
    Config _config;
    MenuTutorialButton _button;
    bool _isActive = false;
    bool _isLockHeld = false;
    bool _isSpotlightShown = false;
    std::shared_ptr<VorelTask> _startTask;

    // The raised button and its pose before it was raised.
    engine::WeakRef<engine::Transform> _raisedButton;
    engine::WeakRef<engine::Transform> _formerParent;
    int _formerSiblingIndex = 0;
    engine::Vector2 _formerAnchorMin{};
    engine::Vector2 _formerAnchorMax{};
    engine::Vector2 _formerAnchoredPosition{};
    engine::Vector2 _formerSizeDelta{};
    engine::Vector2 _formerPivot{};
};
