#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupOpenData.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Color.h"

class CameraManager;
class TutorialManager;
class TutorialPopup;
namespace engine::ui {
class Camera;
class RectTransform;
}  // namespace engine::ui

// The instruction popup of the tutorial steps, on the Animation layer above a 200/255 overlay
// that makes no sound. Its Got-it button ends the step through the tutorial manager.
class TutorialPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "TutorialPopup";

    std::string GetControllerName() const override { return "TutorialPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;

    // The manager that shows this popup (when the controller was not injected with one).
    void SetCameraManager(CameraManager* cameraManager) { _cameraManager = cameraManager; }
    TutorialPopup* GetTutorialPopup() const { return _tutorialPopup; }
    const TutorialPopupOpenData* GetTutorialOpenData() const { return OpenDataAs<TutorialPopupOpenData>(); }

    // The manager queued a show (the queue calls Show later).
    void NotifyQueued() { _isQueued = true; }
    // Hides the shown popup and then onHideComplete. A popup still waiting in the queue will not
    // show; onHideComplete then runs at once.
    void HideTutorial(Action onHideComplete);

    // ---- placement helpers for the view ----
    engine::ui::Color GetSelectionColor() const;
    const engine::ui::Camera* GetBoardCamera() const;
    engine::Vector2 GetWordPreviewLocalPosition(const engine::ui::RectTransform& parentRect) const;
    bool TryGetTutorialArrowLocalPosition(const engine::ui::RectTransform& parentRect, engine::Vector2& localPosition) const;
    engine::Vector2 WorldToLocalPosition(const engine::ui::RectTransform& parentRect, engine::Vector3 worldPosition) const;
    // The level's board shrinks for the card, or goes back to its size with 1.
    void StandBoardAside(float scale);

    // ---- switching the open popup's step in place ----
    void UpdateTargetWord(const std::u16string& word, int forcedWordIndex, bool isDailyPuzzleSwipe);
    void ShowUsageCountStep();
    void OnGotItButtonClicked();

protected:
    UISortingLayer SortingLayer() const override { return UISortingLayer::Animation; }
    float OverlayOpacity() const override { return 200.0f / 255.0f; }
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }

private:
    void ShowStepInPlace(const TutorialPopupOpenData& openData);

    TutorialManager* _tutorialManager = nullptr;
    CameraManager* _cameraManager = nullptr;  // injected
    TutorialPopup* _tutorialPopup = nullptr;
    bool _isQueued = false;         // a show waits in the queue
    bool _isShowCancelled = false;  // hidden while still queued
};
