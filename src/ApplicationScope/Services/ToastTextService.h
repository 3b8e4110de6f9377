#pragma once
#include <string>

#include "ApplicationScope/UI/ToastText.h"
#include "Core/ScopeSystem/VorelService.h"
#include "Core/UISystem/Interfaces/IToastText.h"
#include "engine/scene/WeakRef.h"

class ObjectPoolManager;
class UILayerManager;

// Short floating messages over every screen (the Animation layer). The one toast view is
// pooled; a reset gives it back. Main thread only.
class ToastTextService final : public VorelService, public IToastText {
public:
    void DeclareMembers(InjectionMembers& members) override;
    void Reset() override;

    // Shows the message for a second; a message still showing gives way to the new one.
    void ShowToastText(const std::string& message) override;
    const std::string& LastText() const { return _lastText; }
    bool IsToastTextActive() const { return _isToastTextActive; }

private:
    ToastText* TakeToastText();

    UILayerManager* _uiLayerManager = nullptr;        // injected; lives as long as this service
    ObjectPoolManager* _objectPoolManager = nullptr;  // injected
    engine::WeakRef<ToastText> _toastText;
    bool _isToastTextActive = false;
    std::string _lastText;
};
