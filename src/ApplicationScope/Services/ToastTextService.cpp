#include "ApplicationScope/Services/ToastTextService.h"

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"

void ToastTextService::Reset() {
    if (engine::GameObject* toast = _toastText.Get()) toast->SetActive(false);
    _toastText = nullptr;
    _lastText.clear();
}

void ToastTextService::ShowToast(std::string text) {
    TavrixLog::Log(text, "Toast");
    _lastText = std::move(text);
}
