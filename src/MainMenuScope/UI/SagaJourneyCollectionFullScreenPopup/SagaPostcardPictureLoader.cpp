/*
 * Puts a postcard's picture on a card through a setter, at once when the city is loaded and
 * otherwise after a load. In between, the card shows the placeholder if there is one. The running
 * task is kept as a member, which limits loads to one at a time and lets Stop end it.
 */
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardPictureLoader.h"

#include <optional>
#include <string>
#include <utility>

#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/routine/Routine.h"

void SagaPostcardPictureLoader::Show(UIManager* uiManager, ResourcesScope* resources, int postcardId, SpriteSetter setSprite,
                                     StillWanted stillWanted) {
    if (resources == nullptr || !setSprite) return;
    if (const std::optional<SagaJourneyCityDefinitionData> city = resources->GetSagaJourneyCityDefinition(postcardId)) {
        setSprite(city->PostcardSprite);
        return;
    }
    if (const std::optional<std::string> placeholder = resources->GetSagaJourneyPlaceholderPostcardSprite())
        setSprite(engine::ui::Sprite(*placeholder));
    // Without a UI manager no task can be made, so the placeholder stays.
    if (uiManager == nullptr || (_postcardSpriteTask && _postcardSpriteTask->IsStarted() && !_postcardSpriteTask->IsDone()))
        return;
    // The setter is moved only here, after its last direct use above. The task keeps resources as
    // a plain pointer, so the scope must outlive the load.
    _postcardSpriteTask = uiManager->GetNewTask(
        [resources, postcardId, setSprite = std::move(setSprite), stillWanted = std::move(stillWanted)]() -> engine::Routine {
            std::optional<SagaJourneyCityDefinitionData> city;
            // city lives in the routine's frame, so the reference stays valid across the wait.
            auto onLoaded = [&city](std::optional<SagaJourneyCityDefinitionData> loaded) { city = std::move(loaded); };
            co_await resources->LoadSagaJourneyCityDefinitionAsync(postcardId, onLoaded);
            // A failed load leaves the placeholder, and an empty stillWanted counts as wanted.
            if (city && (!stillWanted || stillWanted())) setSprite(city->PostcardSprite);
        });
    _postcardSpriteTask->Start();
}

// Dropping the task also lets the next Show start a new load.
void SagaPostcardPictureLoader::Stop() {
    if (_postcardSpriteTask) _postcardSpriteTask->Stop();
    _postcardSpriteTask.reset();
}
