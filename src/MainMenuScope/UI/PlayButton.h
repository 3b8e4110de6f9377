#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

// The main menu's button into the next campaign level. It only reports the click; the menu
// decides whether a click may open the level. Main thread only.
class PlayButton final : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    engine::Event<> OnClicked;
};
