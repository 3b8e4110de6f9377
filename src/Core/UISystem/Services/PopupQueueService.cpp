#include "Core/UISystem/Services/PopupQueueService.h"

#include <algorithm>
#include <utility>

#include "TavrixSDK/Log/TavrixLog.h"

void PopupQueueService::Reset() {
    _activePopup.reset();
    _queue.clear();
    _orderCounter = 0;
    _holdCount = 0;
    _isFlowEnabled = true;
}

void PopupQueueService::Enqueue(std::string key, int priority, std::function<void()> show) {
    _queue.push_back(QueuedPopup{std::move(key), priority, _orderCounter++, std::move(show)});
    TryShowNext();
}

void PopupQueueService::OnActivePopupClosed() {
    _activePopup.reset();
    TryShowNext();
    if (!_activePopup && _queue.empty()) OnPopupQueueEmptied.Invoke();
}

void PopupQueueService::Hold() { ++_holdCount; }

void PopupQueueService::Release() {
    if (_holdCount == 0) {
        TavrixLog::WarningLog("Popup queue released without a hold.", "PopupQueueService");
        return;
    }
    if (--_holdCount == 0) TryShowNext();
}

void PopupQueueService::TryShowNext() {
    if (!_isFlowEnabled || _holdCount > 0 || _activePopup || _queue.empty()) return;
    auto next = std::min_element(_queue.begin(), _queue.end(), [](const QueuedPopup& a, const QueuedPopup& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    _activePopup = std::move(*next);
    _queue.erase(next);
    if (_activePopup->show) _activePopup->show();
    OnPopupShownInitially.Invoke(_activePopup->key);
}
