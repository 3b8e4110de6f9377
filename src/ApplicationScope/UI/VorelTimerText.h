#pragma once
#include <string_view>

#include "ApplicationScope/UI/VorelText.h"
#include "Core/TimeSystem/ITimerText.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

// Lets the time manager's countdowns write into a label: put it beside the VorelText it writes.
class VorelTimerText final : public engine::Component, public ITimerText {
public:
    void SetLabel(VorelText* label) { _label.Reset(label); }
    VorelText* GetLabel() const { return _label.Get(); }

    void SetText(std::string_view text) override;
    bool IsActiveInScene() const override;

private:
    engine::WeakRef<VorelText> _label;
};
