#pragma once
#include <functional>
#include <memory>

#include "ApplicationScope/Managers/ITutorialStep.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class VorelLock;
class VorelTask;
namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
}

// The five tutorials shown outside levels, each spotlighting one button until it is tapped.
enum class MenuTutorialType : int {
    DailyPuzzleButton = 0,
    SagaJourneyButton = 1,
    SagaJourneyInfo = 2,
    LeaderboardIcon = 3,
    LeaderboardInfo = 4,
};

// How a menu tutorial reaches the button it spotlights: its rectangle (null while the screen
// holding it is not built), its tutorial click mode and, for a button kept by a layout, that
// layout's switch. Any may be empty.
struct MenuTutorialButton {
    std::function<engine::ui::RectTransform*()> GetRectTransform;
    std::function<void(bool)> SetTutorialClickMode;
    std::function<void(bool)> SetLayoutGroupEnabled;
};

// One menu tutorial while it runs: its lock, the delayed start that lets the button's layout
// settle and then spotlights it (raised above the popup's overlay, its click mode on, the arrow
// at it, the tutorial popup queued), and the ending that puts it all back. A tap on the button
// ends it through OnTargetTapped: the progress it stores is the config's, before the ending
// and after the popup has hidden. Main thread only.
class MenuTutorialStep final : public ITutorialStep {
public:
    using Action = std::function<void()>;

    struct Config {
        MenuTutorialType Type = MenuTutorialType::DailyPuzzleButton;
        VorelLock& (*Lock)() = nullptr;
        const char* LockKey = "";
        TutorialArrowPlacement ArrowPlacement = TutorialArrowPlacement::DailyPuzzle;
        TutorialPopupStep PopupStep = TutorialPopupStep::DailyPuzzleButtonInfo;
        float StartDelay = 0.2f;          // seconds before anything happens
        bool SettlesLayout = false;       // then LAYOUT_SETTLE_FRAME_COUNT frames and another LAYOUT_SETTLE_DELAY
        bool DisablesLayout = false;      // the button's layout group is off while it is raised
        bool KeepsWorldPosition = false;  // info buttons move keeping their world pose
        bool QueuesPopupFirst = false;    // info buttons: the popup is queued before the spotlight
        Action StoreOnTap;                // before the ending, so what the tap opens sees it
        Action StoreAfterPopupHidden;     // after the popup has hidden, before the button's action
    };

    static constexpr float LAYOUT_SETTLE_DELAY = 0.2f;  // seconds
    static constexpr int LAYOUT_SETTLE_FRAME_COUNT = 3;

    MenuTutorialStep(ITutorialStepHost& host, Config config, MenuTutorialButton button);
    ~MenuTutorialStep() override;

    TutorialStepKind Kind() const override { return TutorialStepKind::Menu; }
    void Begin() override;
    // The menu is left: everything back, the popup hidden, nothing stored.
    void End() override;
    void OnTargetTapped(std::function<void()> then) override;

    MenuTutorialType Type() const { return _config.Type; }
    bool IsSpotlightShown() const { return _isSpotlightShown; }

private:
    engine::Routine StartRoutine();
    void ShowSpotlight();
    void RaiseButton();
    void RestoreButton();
    // Stops the start, gives the lock back and puts the button back; false when it ran not.
    bool Clear();
    void ReleaseLock();
    void StopStartTask();
    engine::ui::RectTransform* ButtonRect() const;

    ITutorialStepHost& _host;
    Config _config;
    MenuTutorialButton _button;
    bool _isActive = false;
    bool _isLockHeld = false;
    bool _isPopupQueued = false;
    bool _isSpotlightShown = false;
    bool _isLayoutReleased = false;
    std::shared_ptr<VorelTask> _startTask;

    // The raised button and its pose before.
    engine::WeakRef<engine::Transform> _raisedButton;
    engine::WeakRef<engine::Transform> _formerParent;
    int _formerSiblingIndex = 0;
    engine::Vector2 _formerAnchorMin{};
    engine::Vector2 _formerAnchorMax{};
    engine::Vector2 _formerAnchoredPosition{};
    engine::Vector2 _formerSizeDelta{};
    engine::Vector2 _formerPivot{};
};
