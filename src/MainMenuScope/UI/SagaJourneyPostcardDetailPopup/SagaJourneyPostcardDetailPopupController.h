#pragma once
#include <memory>
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardPictureLoader.h"

class SagaJourneyPostcardDetailPopup;
struct SagaJourneyPostcardDetailPopupOpenData;

// The enlarged album card. The fly-in takes no tap; after it a tap, the overlay or the back key
// flies the card back into its cell and closes. Shown past the queue. Main thread only.
class SagaJourneyPostcardDetailPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyPostcardDetailPopup";

    std::string GetControllerName() const override { return "SagaJourneyPostcardDetailPopupController"; }
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    // When it has hidden, the overlay goes off before onHideActionComplete.
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    // Ignored during the fly-in and while already closing.
    void ClosePostcardDetail();

    bool IsShowAnimationRunning() const { return _isShowAnimationRunning; }
    bool IsClosing() const { return _isClosing; }
    SagaJourneyPostcardDetailPopup* GetDetailPopup() const { return _sagaJourneyPostcardDetailPopup; }

protected:
    void HandleOverlayPointerUp() override { ClosePostcardDetail(); }

private:
    SagaJourneyPostcardDetailPopup* _sagaJourneyPostcardDetailPopup = nullptr;
    bool _isShowAnimationRunning = false;
    bool _isClosing = false;
    SagaPostcardPictureLoader _pictureLoader;
};
