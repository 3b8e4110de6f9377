#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ScopeSystem/VorelService.h"
#include "engine/core/Event.h"

class IQueueableController;
class IQueueableOpenData;
class UILayerManager;

// Shows one popup at a time: lowest priority number first, then first come. Holds pause the
// flow while a collect effect flies; a popup due during a hold shows at the last release.
// Main thread only.
class PopupQueueService final : public VorelService {
public:
    static constexpr const char* LOG_TAG = "Popup";

    struct QueueData {
        IQueueableController* PopupController = nullptr;  // owned by the UI manager
        std::shared_ptr<IQueueableOpenData> PopupOpenData;
        int Priority = 0;
        int Order = 0;  // arrival number since the last clear
    };
    // Switches the dimming overlay off at once when the queue runs dry; the UI manager sets it.
    using OverlayOff = std::function<void()>;

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    // Hides the active popup, forgets the queue, the order counter and the holds.
    void Reset() override;

    // ---- the queue ----
    void AddPopup(IQueueableController* queueableController, std::shared_ptr<IQueueableOpenData> openData, int priority);
    // Takes the next popup when one may show now.
    void Show();
    // The shown popup has hidden: forget it and show the next.
    void HidePopup();
    // Hides the shown popup without callbacks (the back key).
    void TryHideActivePopup();
    // Drops everything, the shown popup stays on screen until its screen closes it.
    void ClearQueue();

    // ---- holds and flow ----
    void HoldPopupQueue();
    void ReleasePopupQueue();  // a release without a hold is ignored
    void Hold() { HoldPopupQueue(); }
    void Release() { ReleasePopupQueue(); }
    void WaitPopupQueueActions();
    void ResumePopupQueueActions();

    // ---- queries ----
    // A popup is shown or waits.
    bool IsAnyPopupOpen() const;
    bool IsAnyVisiblePopupOpen() const;
    IQueueableController* GetActivePopupController() const { return _activePopupController; }
    template <class TController>
    bool IsActivePopup() const {
        return dynamic_cast<const TController*>(_activePopupController) != nullptr;
    }
    int QueuedCount() const { return static_cast<int>(_popupQueue.size()); }
    int HoldCount() const { return _popupQueueHoldCount; }
    bool IsQueueFlowEnabled() const { return _queueFlowEnabled; }

    void SetOverlayOff(OverlayOff overlayOff) { _overlayOff = std::move(overlayOff); }

    // ---- events ----
    // Raised when a popup is queued while none waits; carries the controller's class name.
    engine::Event<const std::string&> OnPopupShownInitially;
    engine::Event<> OnPopupQueueEmptied;

private:
    void ReorderQueue();
    void SwitchOverlayOff();

    UILayerManager* _uiLayerManager = nullptr;  // injected
    std::vector<QueueData> _popupQueue;         // waiting entries only, in show order
    IQueueableController* _activePopupController = nullptr;
    std::optional<QueueData> _currentQueueData;
    bool _queueFlowEnabled = true;
    int _nextQueueOrder = 0;
    int _popupQueueHoldCount = 0;
    bool _isQueuePumpPending = false;
    int _showCount = 0;  // popups handed to Show so far
    OverlayOff _overlayOff;
};
