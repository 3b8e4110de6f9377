#pragma once
#include <functional>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

class CameraManager;
class SagaJourneyWinFullScreenPopup;

// The full-screen celebration of a won saga level. It hands control back when its entrance has
// played and fades out when the gameplay flow asks. Shown past the queue. Main thread only.
class SagaJourneyWinFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyWinFullScreenPopup";
    static constexpr float OVERLAY_OPACITY = 150.0f / 255.0f;

    std::string GetControllerName() const override { return "SagaJourneyWinFullScreenPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> openData) override;

    // Starts the exit; onCompleted runs when it has faded, before the base hide.
    void HideWithFade(std::function<void()> onCompleted);

    // ---- called by the view ----
    void OnShowAnimationCompleted();
    void OnPopupFadeOutStarted();
    void OnHideAnimationCompleted();

protected:
    UISortingLayer SortingLayer() const override { return UISortingLayer::Popup; }

private:
    CameraManager* _cameraManager = nullptr;  // injected
    SagaJourneyWinFullScreenPopup* _sagaJourneyWinPopup = nullptr;
    std::function<void()> _onHideFadeCompleted;
};
