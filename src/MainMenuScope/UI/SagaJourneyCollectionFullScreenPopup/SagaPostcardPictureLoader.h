#pragma once
#include <functional>
#include <memory>

#include "engine/ui/SpriteRegistry.h"

class ResourcesScope;
class UIManager;
class VorelTask;

// What a postcard popup's card shows: the city's picture when its city is loaded, else the
// placeholder while the city loads; the loaded picture goes onto the card only while the popup
// still shows that postcard. Main thread only.
class SagaPostcardPictureLoader {
public:
    using SpriteSetter = std::function<void(const engine::ui::Sprite&)>;
    using StillWanted = std::function<bool()>;

    // One load at a time: a second Show while a load runs only sets what is loaded now.
    void Show(UIManager* uiManager, ResourcesScope* resources, int postcardId, SpriteSetter setSprite, StillWanted stillWanted);
    void Stop();

private:
    std::shared_ptr<VorelTask> _postcardSpriteTask;
};
