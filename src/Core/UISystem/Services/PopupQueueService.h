#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/ScopeSystem/VorelService.h"
#include "engine/core/Event.h"

// Shows one popup at a time: lowest priority number first, then first come. Holds pause the
// flow while a collect effect flies. Main thread only.
class PopupQueueService final : public VorelService {
public:
    struct QueuedPopup {
        std::string key;
        int priority = 0;
        int order = 0;
        std::function<void()> show;
    };

    void Reset() override;  // hides nothing on screen; forgets the queue and the holds

    void Enqueue(std::string key, int priority, std::function<void()> show);
    // The shown popup has closed; the next one, if any, shows.
    void OnActivePopupClosed();
    void Hold();
    void Release();

    bool IsAnyPopupOpen() const { return _activePopup.has_value(); }
    int QueuedCount() const { return static_cast<int>(_queue.size()); }
    int HoldCount() const { return _holdCount; }

    engine::Event<const std::string&> OnPopupShownInitially;  // the popup's key
    engine::Event<> OnPopupQueueEmptied;

private:
    void TryShowNext();

    std::vector<QueuedPopup> _queue;
    std::optional<QueuedPopup> _activePopup;
    int _orderCounter = 0;
    int _holdCount = 0;
    bool _isFlowEnabled = true;
};
