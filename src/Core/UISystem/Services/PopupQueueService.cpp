/*
 * Shows queued popups one at a time, the lowest priority number first and equals in order of
 * arrival. AddPopup sorts the new entry in and calls Show, which takes the front entry only when
 * no popup is active. HidePopup frees the slot and calls Show again, until the queue is empty and
 * the overlay goes off. Two separate brakes exist: a hold count that postpones the next popup, and
 * a flow flag that makes Show and HidePopup return at once.
 */
#include "Core/UISystem/Services/PopupQueueService.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Interfaces/IQueueableController.h"
#include "Core/UISystem/Interfaces/IQueueableOpenData.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"

void PopupQueueService::DeclareMembers(InjectionMembers& members) {
    members.Of<PopupQueueService, VorelService>().Inject(_uiLayerManager);
}

void PopupQueueService::Reset() {
    // The flow goes off before the hide, so a HidePopup call made inside it cannot show the next
    // entry while the queue is still being cleared.
    _queueFlowEnabled = false;
    TryHideActivePopup();
    _popupQueue.clear();
    _activePopupController = nullptr;
    _currentQueueData.reset();
    _nextQueueOrder = 0;
    _popupQueueHoldCount = 0;
    _queueFlowEnabled = true;
    _isQueuePumpPending = false;
}

void PopupQueueService::AddPopup(IQueueableController* queueableController, std::shared_ptr<IQueueableOpenData> openData,
                                 int priority) {
    if (queueableController == nullptr) return;
    const int order = _nextQueueOrder++;
    const std::string name = queueableController->GetControllerName();
    if (_popupQueue.empty()) OnPopupShownInitially.Invoke(name);
    _popupQueue.push_back(QueueData{queueableController, std::move(openData), priority, order});
    ReorderQueue();
    TavrixLog::Log(fmt::format("Popup added to queue: {0} with priority {1} popup count {2}", name, priority, _popupQueue.size()),
                   LOG_TAG, TavrixLogType::UI);
    Show();
}

void PopupQueueService::ReorderQueue() {
    std::stable_sort(_popupQueue.begin(), _popupQueue.end(), [](const QueueData& a, const QueueData& b) {
        // Priority/order pairs 5/0, 1/1 and 5/2 come out as 1/1, 5/0, 5/2.
        return a.Priority != b.Priority ? a.Priority < b.Priority : a.Order < b.Order;
    });
}

void PopupQueueService::Show() {
    if (!_queueFlowEnabled) {
        TavrixLog::Log("Queue flow is disabled, skipping popup show.", LOG_TAG, TavrixLogType::UI);
        return;
    }
    if (_activePopupController != nullptr) return;
    // Tested before the hold count, so an empty queue reports itself and drops the overlay even
    // while held.
    if (_popupQueue.empty()) {
        OnPopupQueueEmptied.Invoke();
        SwitchOverlayOff();
        return;
    }
    if (_popupQueueHoldCount > 0) {
        // Remembers that a show was asked for during the hold; the last release then makes it.
        _isQueuePumpPending = true;
        return;
    }
    _isQueuePumpPending = false;
    // The entry leaves the queue and takes the slot before its Show runs, because that call may
    // come back through HidePopup and start the next entry.
    _currentQueueData = std::move(_popupQueue.front());
    _popupQueue.erase(_popupQueue.begin());
    _activePopupController = _currentQueueData->PopupController;
    const std::string name = _activePopupController->GetControllerName();
    // The shown popup may hide within its own Show; the copy keeps the data alive meanwhile.
    std::shared_ptr<IQueueableOpenData> openData = _currentQueueData->PopupOpenData;
    IQueueableController* shown = _activePopupController;
    // If popup 4 gives up its slot and popup 5 is shown inside the same call, the count reads 5
    // when popup 4 is checked, so no event is sent for it. The number also tells two entries of
    // the same controller apart.
    const int showNumber = ++_showCount;
    shown->Show(std::move(openData));
    // A popup that gave its slot back inside its own Show (a cancelled tutorial step, a screen
    // without a view) was never shown; the popup the queue moved on to has reported itself.
    if (_showCount == showNumber && _activePopupController == shown)
        TavrixAnalytics::SendEvent("popup_shown", {{"popup_name", name}});
}

void PopupQueueService::HidePopup() {
    // With the flow off the slot and its data are kept, and ResumePopupQueueActions shows that
    // same entry again.
    if (!_queueFlowEnabled) {
        TavrixLog::Log("Test Queue flow is disabled.", LOG_TAG, TavrixLogType::UI);
        return;
    }
    _activePopupController = nullptr;
    Show();
}

void PopupQueueService::TryHideActivePopup() {
    // The slot is not cleared here; that is left to the HidePopup call that reports the end of the
    // hide.
    if (_activePopupController != nullptr) _activePopupController->Hide(nullptr, nullptr);
}

// Unlike Reset, this forgets the active popup without calling its Hide, and turns the overlay off
// itself.
void PopupQueueService::ClearQueue() {
    _popupQueue.clear();
    _activePopupController = nullptr;
    _currentQueueData.reset();
    _queueFlowEnabled = true;
    _nextQueueOrder = 0;
    _popupQueueHoldCount = 0;
    _isQueuePumpPending = false;
    SwitchOverlayOff();
}

void PopupQueueService::HoldPopupQueue() { ++_popupQueueHoldCount; }

void PopupQueueService::ReleasePopupQueue() {
    // A release without a matching hold is ignored, which keeps the count from going negative.
    if (_popupQueueHoldCount <= 0) return;
    --_popupQueueHoldCount;
    // Holds nest: after two holds the first release leaves the count at 1 and shows nothing.
    if (_popupQueueHoldCount == 0 && _isQueuePumpPending) Show();
}

void PopupQueueService::WaitPopupQueueActions() { _queueFlowEnabled = false; }

void PopupQueueService::ResumePopupQueueActions() {
    _queueFlowEnabled = true;
    if (!_currentQueueData) {
        if (_popupQueue.empty()) return;
        TavrixLog::Log("No current popup controller, showing next in queue", LOG_TAG, TavrixLogType::UI);
        Show();
        return;
    }
    TavrixLog::Log("Resuming popup queue actions " + _currentQueueData->PopupController->GetControllerName(), LOG_TAG,
                   TavrixLogType::UI);
    // This entry has already left the queue, so it is shown directly; the hold count is not
    // consulted and no analytics event is sent.
    _activePopupController = _currentQueueData->PopupController;
    std::shared_ptr<IQueueableOpenData> openData = _currentQueueData->PopupOpenData;
    _activePopupController->Show(std::move(openData));
}

// Waiting entries count too, so a held queue answers true even with nothing on screen.
bool PopupQueueService::IsAnyPopupOpen() const {
    if (_activePopupController != nullptr) {
        TavrixLog::Log("ActivePopupController is not null", LOG_TAG, TavrixLogType::UI);
        return true;
    }
    if (!_popupQueue.empty()) {
        TavrixLog::Log(fmt::format("PopupQueue is not empty. Count: {0}", _popupQueue.size()), LOG_TAG, TavrixLogType::UI);
        return true;
    }
    return false;
}

bool PopupQueueService::IsAnyVisiblePopupOpen() const {
    return _activePopupController != nullptr && _activePopupController->IsOpen();
}

void PopupQueueService::SwitchOverlayOff() {
    if (_overlayOff) _overlayOff();
}
