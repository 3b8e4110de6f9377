#pragma once
#include <string>

#include "Core/ScopeSystem/VorelService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"


// Short toast messages. The toast view is pooled; a reset gives it back. Main thread only.
class ToastTextService final : public VorelService {
public:
    void Reset() override;

    void ShowToast(std::string text);
    const std::string& LastText() const { return _lastText; }

private:
    engine::WeakRef<engine::GameObject> _toastText;
    std::string _lastText;
};
