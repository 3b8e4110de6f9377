#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyPostcardEntry.h"
#include "engine/scene/Vector3.h"

class SagaJourneyCollectionFullScreenPopup;
class SagaJourneyService;
class VorelTask;

// The saga journey's postcard album: the collected postcards in the order of collection, then
// the configured roads' postcards not yet collected, locked, as many as the player's progress
// warrants. A collected card opens its enlarged detail. Shown past the queue. Main thread only.
class SagaJourneyCollectionFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyCollectionFullScreenPopup";
    static constexpr const char* SOURCE_NAME = "SagaJourneyCollectionFullScreenPopupController";
    static constexpr const char* COLLECTION_COUNTER_FORMAT = "{0}/{1}";
    static constexpr int NO_SCROLL_INDEX = -1;
    static constexpr int BASE_VISIBLE_POSTCARD_COUNT = 9;
    static constexpr int POSTCARD_REVEAL_STEP = 3;

    std::string GetControllerName() const override { return "SagaJourneyCollectionFullScreenPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> openData) override;

    // The cards to show: collected first (city picture when loaded, else the placeholder), then
    // the locked ones, trimmed to 9 and 3 more for every 3 collected from 8 on.
    static std::vector<SagaJourneyPostcardEntry> BuildPostcardEntries(SagaJourneyService& service,
                                                                      const ResourcesScope* resources,
                                                                      bool* isCityMissing = nullptr);
    static int VisiblePostcardCount(int entryCount, int collectedCount);

    void OnPostcardClicked(int postcardId, engine::Vector3 worldCenter, float worldRotation, float worldScale,
                           std::function<void()> onDetailClosed);
    void OnCoinHolderPlusButtonClicked();
    void OnBackButtonClicked();
    void UpdateCoinAmount(int coinAmount);

    const std::vector<SagaJourneyPostcardEntry>& GetPostcardEntries() const { return _postcardEntries; }
    SagaJourneyCollectionFullScreenPopup* GetCollectionPopup() const { return _sagaJourneyCollectionPopup; }

private:
    bool RebuildPostcardEntries();  // true when a collected postcard's city is not loaded
    int LastCollectedIndex() const;
    void StartMissingPostcardsTask();

    SagaJourneyService* _sagaJourneyService = nullptr;  // injected when the scope has one
    std::vector<SagaJourneyPostcardEntry> _postcardEntries;
    SagaJourneyCollectionFullScreenPopup* _sagaJourneyCollectionPopup = nullptr;
    std::shared_ptr<VorelTask> _missingPostcardsTask;
};
