#pragma once
#include <memory>
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardPictureLoader.h"

class SagaJourneyPostcardPopup;
class SagaJourneyService;
class SoundManager;

// A finished road's postcard, presented by the road panel past the queue. A tap collects it: the
// postcard is booked into the album first, and only then does the card fly into the album
// button, so a popup closed or a game killed mid-flight still has it collected, once.
// Main thread only.
class SagaJourneyPostcardPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyPostcardPopup";
    static constexpr const char* INPUT_LOCK_KEY = "SagaJourneyPostcardPopupController";
    static constexpr float OVERLAY_FADE_OUT_DURATION = 0.45f;

    std::string GetControllerName() const override { return "SagaJourneyPostcardPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    // When it has hidden, the overlay goes off before onHideActionComplete.
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    // Ignored during the fly-in and once collected.
    void CollectPostcard();

    bool IsPostcardCollected() const { return _isPostcardCollected; }
    bool IsShowAnimationRunning() const { return _isShowAnimationRunning; }
    bool IsCollectAnimationRunning() const { return _isCollectAnimationRunning; }
    SagaJourneyPostcardPopup* GetPostcardPopup() const { return _sagaJourneyPostcardPopup; }
    SoundManager* GetSoundManager() const { return _soundManager; }

protected:
    float OverlayOpacity() const override { return 180.0f / 255.0f; }
    void HandleOverlayPointerUp() override { CollectPostcard(); }

private:
    void OnCollectAnimationComplete();
    void ReleaseCollectLock();

    SagaJourneyService* _sagaJourneyService = nullptr;  // injected when the scope has one
    SoundManager* _soundManager = nullptr;              // injected when the scope has one
    SagaJourneyPostcardPopup* _sagaJourneyPostcardPopup = nullptr;
    SagaPostcardPictureLoader _pictureLoader;
    bool _isPostcardCollected = false;
    bool _isShowAnimationRunning = false;
    bool _isCollectAnimationRunning = false;  // also: the collect input lock is held
};
