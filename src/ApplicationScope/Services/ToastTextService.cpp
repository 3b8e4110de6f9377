/*
 * Shows toast messages through one view that is taken on first use and then kept. TakeToastText
 * reuses the live view, else gets one from the pool, else creates one directly on the Animation
 * layer. Reset returns the view and clears the message state.
 */
#include "ApplicationScope/Services/ToastTextService.h"

#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void ToastTextService::DeclareMembers(InjectionMembers& members) {
    members.Of<ToastTextService, VorelService>().Inject(_uiLayerManager).Inject(_objectPoolManager);
}

void ToastTextService::Reset() {
    if (ToastText* toast = _toastText.Get()) {
        // A view created without the pool manager has no pool to go back to, so it is reset in
        // place.
        if (_objectPoolManager != nullptr && _objectPoolManager->HasPool<ToastText>()) {
            _objectPoolManager->Return<ToastText>(*toast);
        } else {
            toast->Reset();
        }
    }
    _toastText = nullptr;
    _isToastTextActive = false;
    _lastText.clear();
}

ToastText* ToastTextService::TakeToastText() {
    // The weak reference reads null once the view is destroyed, and a new one is then taken.
    if (ToastText* toast = _toastText.Get()) return toast;
    engine::GameObject* layer = _uiLayerManager != nullptr ? _uiLayerManager->GetLayerParent(UISortingLayer::Animation) : nullptr;
    if (layer == nullptr) return nullptr;
    ToastText* toast = nullptr;
    if (_objectPoolManager != nullptr) {
        if (!_objectPoolManager->HasPool<ToastText>()) {
            _objectPoolManager->CreateUIPool<ToastText>(
                1, [](engine::GameObject& parent) -> ToastText& { return ToastText::CreateInstance(parent); });
        }
        toast = _objectPoolManager->Get<ToastText>();
    }
    if (toast == nullptr) toast = &ToastText::CreateInstance(*layer);
    // A pooled view may sit under another parent, so it is moved to the layer and placed last
    // among its siblings each time it is taken.
    toast->GetGameObject().SetParent(layer, false);
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&toast->GetTransform())) rect->Stretch();
    toast->GetGameObject().SetAsLastSibling();
    _toastText.Reset(toast);
    return toast;
}

void ToastTextService::ShowToastText(const std::string& message) {
    TavrixLog::Log(message, "Toast");
    // Recorded before the view is taken, so LastText is right even when no layer exists to show
    // it.
    _lastText = message;
    ToastText* toast = TakeToastText();
    if (toast == nullptr) return;
    _isToastTextActive = true;
    toast->PlayAnimation(message, [this] { _isToastTextActive = false; });
}
