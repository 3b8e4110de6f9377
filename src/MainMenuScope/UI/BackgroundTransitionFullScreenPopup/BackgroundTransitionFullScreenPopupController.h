#pragma once
#include <memory>
#include <string>

#include "ApplicationScope/Managers/BackgroundAdvanceData.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"
#include "engine/routine/Routine.h"
#include "engine/ui/SpriteRegistry.h"

class BackgroundManager;
class BackgroundTransitionFullScreenPopup;
class SoundManager;
class VorelTask;
struct BackgroundTransitionFullScreenPopupOpenData;

// The chapters screen: loads the pictures around the chapter being opened, plays the cards
// passing by, then applies the new chapter's background behind the menu and closes. The
// advance is stored only at the end, so a transition cut short changes no chapter counter.
// Main thread only.
class BackgroundTransitionFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "BackgroundTransitionFullScreenPopup";
    static constexpr int PREVIOUS_BACKGROUND_OFFSET = -1;
    static constexpr int CURRENT_BACKGROUND_OFFSET = 0;
    static constexpr int NEXT_BACKGROUND_OFFSET = 1;
    // The longest the screen waits for the next chapter's answer and its pictures (unscaled
    // seconds) before it plays with what it has: a host that does not answer must not hold the
    // player on a hidden, locked menu for its download time-outs.
    static constexpr double PICTURES_WAIT_LIMIT = 5.0;

    std::string GetControllerName() const override { return "BackgroundTransitionFullScreenPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    // Keeps the open data and starts the transition; the view shows once its pictures are loaded.
    void Show(std::shared_ptr<IQueueableOpenData> openData) override;

    SoundManager* GetSoundManager() const { return _soundManager; }
    BackgroundTransitionFullScreenPopup* GetView() const;
    BackgroundAdvanceData GetAdvanceData() const { return _advanceData; }
    bool IsTransitionRunning() const;

private:
    engine::Routine PrepareAndPlayTransition();
    // Empty for a negative index, a picture nothing can draw, or one not loaded by the deadline.
    engine::Routine LoadSprite(int backgroundIndex, double deadline, engine::ui::Sprite& sprite);
    // Runs the routine as a task of its own and waits for it until the deadline (unscaled
    // seconds). A routine still running then goes on alone; it must keep its results in state it
    // shares, not in the caller's locals.
    engine::Routine WaitAtMost(engine::RoutineFactory routine, double deadline);

    BackgroundManager* _backgroundManager = nullptr;  // injected when the scope has one
    SoundManager* _soundManager = nullptr;            // injected when the scope has one
    std::shared_ptr<BackgroundTransitionFullScreenPopupOpenData> _transitionOpenData;
    std::shared_ptr<IQueueableOpenData> _queuedOpenData;
    BackgroundAdvanceData _advanceData;
    engine::ui::Sprite _incomingSprite;
    std::shared_ptr<VorelTask> _transitionTask;
};
