#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyPostcardEntry.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyPostcardScrollView.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"

class CoinHolderView;
class SagaJourneyCollectionFullScreenPopupController;
class SagaJourneyPostcardScrollView;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}

// The postcard album over the saga road: a back button, the header, the collected count out of
// the cards shown, the coin holder and the tilted three-column grid of cards. While shown it
// holds the menu's input lock so nothing behind it reacts. Main thread only.
class SagaJourneyCollectionFullScreenPopup final : public BaseFullScreenPopup {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyCollectionFullScreenPopup";
    static constexpr const char* INPUT_LOCK_KEY = "SagaJourneyCollectionFullScreenPopup";

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- lifecycle ----
    void Initialize(BaseFullScreenPopupController& controller) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;

    // ---- commands ----
    void SetHeaderText(const std::string& text);
    void SetCounterText(const std::string& text);
    void SetCoinAmount(int coinAmount);
    void ShowEntries(const std::vector<SagaJourneyPostcardEntry>* postcardEntries, int scrollToIndex);
    // A collected card was tapped: its pose, and what brings it back once the detail has closed.
    void OnPostcardClicked(int postcardId, engine::Vector3 worldCenter, float worldRotation, float worldScale,
                           std::function<void()> onDetailClosed);

    // ---- queries ----
    VorelButton* GetBackButton() const { return _backButton.Get(); }
    CoinHolderView* GetCoinHolderView() const { return _coinHolderView.Get(); }
    SagaJourneyPostcardScrollView* GetPostcardScrollView() const { return _postcardScrollView.Get(); }
    const std::string& GetHeaderText() const;
    const std::string& GetCounterText() const;

private:
    // Set by the template.
    engine::WeakRef<VorelButton> _backButton;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _collectionCounterText;
    engine::WeakRef<SagaJourneyPostcardScrollView> _postcardScrollView;
    engine::WeakRef<CoinHolderView> _coinHolderView;

    SagaJourneyCollectionFullScreenPopupController* _popupController = nullptr;
    VorelLockHold _inputLockHold;  // the menu's lock while shown
};
