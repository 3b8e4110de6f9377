#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class VorelText;
namespace engine {
class GameObject;
}

// The top of a fully won road once its postcard is collected: a card with the countdown to the
// next journey. The panel binds the countdown to the text it is handed.
class SagaRoadFinishView final : public engine::Component {
public:
    using TimerTextShown = std::function<void(VorelText*)>;
    static constexpr engine::Vector2 SIZE{420.0f, 260.0f};

    static SagaRoadFinishView& Create(engine::GameObject& parent, engine::Vector2 position);

    // Activates itself, then hands its timer text to callback.
    void Show(const TimerTextShown& callback);
    void ResetView();  // deactivates itself

    VorelText* GetTimerText() const { return _timerText.Get(); }

private:
    engine::WeakRef<VorelText> _timerText;
};
