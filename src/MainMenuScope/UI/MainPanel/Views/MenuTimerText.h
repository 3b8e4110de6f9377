#pragma once
#include <string_view>

#include "Core/TimeSystem/ITimerText.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class VorelText;

// A countdown label for the time manager: forwards the remaining time to a text of a tile.
class MenuTimerText final : public engine::Component, public ITimerText {
public:
    void SetLabel(VorelText* label) { _label.Reset(label); }
    VorelText* GetLabel() const;

    void SetText(std::string_view text) override;
    bool IsActiveInScene() const override;

private:
    engine::WeakRef<VorelText> _label;
};
