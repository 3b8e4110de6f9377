/*
 * Fills the postcard album from the saga journey service and the loaded city definitions, and
 * passes clicks on to other popups. Show builds the entries, sets the header and counter, then
 * gives the popup a pointer to the entry vector and the index to scroll to. When a collected
 * postcard's city is not loaded, a task loads what is missing, rebuilds the same vector and shows
 * it again. The vector is shared with the view by pointer, so a rebuild has to be followed by
 * ShowEntries.
 */
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopupController.h"

#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopupOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/routine/Routine.h"

namespace {
// Gives an empty sprite when there is no scope or no placeholder, and a card ignores an empty
// sprite.
engine::ui::Sprite PlaceholderOf(const ResourcesScope* resources) {
    const std::optional<std::string> placeholder =
        resources != nullptr ? resources->GetSagaJourneyPlaceholderPostcardSprite() : std::nullopt;
    return placeholder ? engine::ui::Sprite(*placeholder) : engine::ui::Sprite();
}
}  // namespace

// The injection is optional, so the service may stay null and its users here check for that;
// without it the album is empty.
void SagaJourneyCollectionFullScreenPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaJourneyCollectionFullScreenPopupController, BaseFullScreenPopupController>().InjectOptional(
        _sagaJourneyService);
}

void SagaJourneyCollectionFullScreenPopupController::Initialize() {
    BaseFullScreenPopupController::Initialize();
    // The cast gives null for a popup of another type, and Show then does nothing beyond the base
    // class's part.
    _sagaJourneyCollectionPopup = dynamic_cast<SagaJourneyCollectionFullScreenPopup*>(_baseFullPopup);
}

void SagaJourneyCollectionFullScreenPopupController::Reset() {
    // The task's routine uses this controller and its popup, so it is stopped before either is
    // torn down.
    if (_missingPostcardsTask) _missingPostcardsTask->Stop();
    _missingPostcardsTask.reset();
    BaseFullScreenPopupController::Reset();
    _postcardEntries.clear();
    _sagaJourneyCollectionPopup = nullptr;
}

// Grows the count while more entries exist and at most one open slot is left. With 20 entries, 7
// collected show 9 cards, 8 show 12 (8 >= 9 - 1) and 11 show 15. With 10 entries and 8 collected,
// the count reaches 12 and is cut to 10. Collected cards are not trimmed away, because growth
// stops only when a locked card also fits or the entries run out.
int SagaJourneyCollectionFullScreenPopupController::VisiblePostcardCount(int entryCount, int collectedCount) {
    int visible = BASE_VISIBLE_POSTCARD_COUNT;
    while (entryCount > visible && collectedCount >= visible - 1) visible += POSTCARD_REVEAL_STEP;
    return std::min(visible, entryCount);
}

std::vector<SagaJourneyPostcardEntry> SagaJourneyCollectionFullScreenPopupController::BuildPostcardEntries(
    SagaJourneyService& service, const ResourcesScope* resources, bool* isCityMissing) {
    std::vector<SagaJourneyPostcardEntry> entries;
    const engine::ui::Sprite placeholder = PlaceholderOf(resources);
    bool missing = false;
    const std::vector<int> collected = service.CollectedPostcardIds();  // a copy: the service may re-parse
    for (const int postcardId : collected) {
        const std::optional<SagaJourneyCityDefinitionData> city =
            resources != nullptr ? resources->GetSagaJourneyCityDefinition(postcardId) : std::nullopt;
        // One collected postcard without its city is enough to set the flag. Locked cards show the
        // placeholder anyway and do not count as missing.
        missing = missing || !city;
        entries.push_back({postcardId, true, city ? city->PostcardSprite : placeholder,
                           LocalizationSystem::Localize(fmt::format("id_saga_postcard_{0}_name", postcardId))});
    }
    for (int road = 0; road < service.RoadCount(); ++road) {
        const int postcardId = service.GetRoadPostcardId(road);
        if (service.IsPostcardCollected(postcardId)) continue;
        entries.push_back({postcardId, false, placeholder, {}});
    }
    // The count is at most entries.size(), so this only cuts locked cards off the end and adds no
    // blank ones.
    entries.resize(
        static_cast<size_t>(VisiblePostcardCount(static_cast<int>(entries.size()), static_cast<int>(collected.size()))));
    if (isCityMissing != nullptr) *isCityMissing = missing;
    return entries;
}

// Assigns into the member vector, so the pointer the popup holds to it stays valid while its
// contents change. With no service there is nothing to load, hence false.
bool SagaJourneyCollectionFullScreenPopupController::RebuildPostcardEntries() {
    bool isCityMissing = false;
    if (_sagaJourneyService == nullptr) {
        _postcardEntries.clear();
        return false;
    }
    _postcardEntries = BuildPostcardEntries(*_sagaJourneyService, GetResourcesScope(), &isCityMissing);
    return isCityMissing;
}

// Collected entries come first, so with 4 collected the result is 3. With none it stays
// NO_SCROLL_INDEX, and the grid does not scroll.
int SagaJourneyCollectionFullScreenPopupController::LastCollectedIndex() const {
    int last = NO_SCROLL_INDEX;
    for (size_t i = 0; i < _postcardEntries.size(); ++i) {
        if (_postcardEntries[i].IsCollected) last = static_cast<int>(i);
    }
    return last;
}

void SagaJourneyCollectionFullScreenPopupController::Show(std::shared_ptr<IQueueableOpenData> openData) {
    BaseFullScreenPopupController::Show(std::move(openData));
    // The base Show may leave the popup closed, so the entries are built only once it is open.
    if (_sagaJourneyCollectionPopup == nullptr || !IsOpen()) return;
    const bool isCityMissing = RebuildPostcardEntries();
    const int collectedCount = _sagaJourneyService != nullptr ? _sagaJourneyService->CollectedPostcardCount() : 0;
    _sagaJourneyCollectionPopup->SetHeaderText(LocalizationSystem::Localize("id_saga_collection_header"));
    // The total is the number of cards shown after trimming, not the number of roads: 8 collected
    // out of 20 entries reads 8/12.
    _sagaJourneyCollectionPopup->SetCounterText(
        fmt::format(fmt::runtime(COLLECTION_COUNTER_FORMAT), collectedCount, _postcardEntries.size()));
    _sagaJourneyCollectionPopup->ShowEntries(&_postcardEntries, LastCollectedIndex());
    // Started after the album is on screen, so the player sees placeholders while the cities load.
    if (isCityMissing) StartMissingPostcardsTask();
}

// Does nothing while an earlier load is still running; that task reads the collected ids when it
// runs and refreshes the album at its end.
void SagaJourneyCollectionFullScreenPopupController::StartMissingPostcardsTask() {
    if (_uiManager == nullptr ||
        (_missingPostcardsTask && _missingPostcardsTask->IsStarted() && !_missingPostcardsTask->IsDone()))
        return;
    _missingPostcardsTask = _uiManager->GetNewTask([this]() -> engine::Routine {
        ResourcesScope* resources = GetResourcesScope();
        if (resources == nullptr || _sagaJourneyService == nullptr) co_return;
        // The ids are copied because the loop waits between them and the service's own list may
        // change meanwhile.
        const std::vector<int> collected = _sagaJourneyService->CollectedPostcardIds();
        for (const int postcardId : collected) {
            if (resources->GetSagaJourneyCityDefinition(postcardId)) continue;
            co_await resources->LoadSagaJourneyCityDefinitionAsync(postcardId, nullptr);  // one city at a time
        }
        // The popup may have been closed or reset during the loads, so both are checked again
        // before it is touched.
        if (!IsOpen() || _sagaJourneyCollectionPopup == nullptr) co_return;
        // The result is not used: a city that failed to load keeps its placeholder until a later
        // Show tries again, which avoids an endless retry.
        RebuildPostcardEntries();
        _sagaJourneyCollectionPopup->ShowEntries(&_postcardEntries, LastCollectedIndex());
    });
    _missingPostcardsTask->Start();
}

// The world centre, rotation and scale describe the clicked card, so the detail popup knows where
// it came from. onDetailClosed travels in the open data as OnClosed; with no UI manager no popup
// opens and the callback is not called.
void SagaJourneyCollectionFullScreenPopupController::OnPostcardClicked(int postcardId, engine::Vector3 worldCenter,
                                                                       float worldRotation, float worldScale,
                                                                       std::function<void()> onDetailClosed) {
    if (_uiManager == nullptr) return;
    SagaJourneyPostcardDetailPopupOpenData openData;
    openData.Source = SOURCE_NAME;
    openData.PostcardId = postcardId;
    openData.SourcePostcardWorldCenter = worldCenter;
    openData.SourcePostcardWorldRotation = worldRotation;
    openData.SourcePostcardWorldScale = worldScale;
    openData.OnClosed = std::move(onDetailClosed);
    _uiManager->ShowSagaJourneyPostcardDetailPopup(openData);
}

void SagaJourneyCollectionFullScreenPopupController::OnCoinHolderPlusButtonClicked() {
    if (_uiManager != nullptr) _uiManager->ShowShopPopup(false);
}

void SagaJourneyCollectionFullScreenPopupController::OnBackButtonClicked() { Hide(nullptr, nullptr); }

// Amounts that arrive before Initialize or after Reset are dropped, since there is no popup to
// show them.
void SagaJourneyCollectionFullScreenPopupController::UpdateCoinAmount(int coinAmount) {
    if (_sagaJourneyCollectionPopup != nullptr) _sagaJourneyCollectionPopup->SetCoinAmount(coinAmount);
}
