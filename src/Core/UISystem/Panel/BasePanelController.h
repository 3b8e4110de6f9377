#pragma once
#include <functional>

#include "Core/DependencyInjectionSystem/IInjectionTarget.h"
#include "Core/DependencyInjectionSystem/InjectableAttribute.h"
#include "engine/routine/Routine.h"

class BasePanel;
class DataScope;
class ResourcesScope;
class UIManager;
struct PanelOpenData;

// The logic half of a panel. Created once by the UI manager; opened and closed by itself, never
// through the popup queue. Main thread only.
class BasePanelController : public IInjectionTarget {
public:
    using Action = std::function<void()>;

    ~BasePanelController() override = default;

    // ---- lifecycle ----
    virtual void CreateMembers(UIManager& uiManager);
    // Keeps the view and deactivates it.
    virtual void Initialize(BasePanel* panel);
    // Back onto the shelf, inactive; OnHide is not called.
    virtual engine::Routine Reset();

    // ---- commands ----
    // Moves the view under the Panel layer and activates it. Derived controllers call this first.
    virtual void Show(const PanelOpenData& panelOpenData);
    // Runs the view's hide animation, shelves it, calls OnHide, deactivates it, then onComplete.
    virtual engine::Routine Hide(Action onComplete);
    virtual void HandleOverlayPointerUp() {}
    virtual void HandleOverlayPointerDown() {}

    // ---- queries ----
    bool IsOpen() const;  // the view's object is active
    // True when no show/hide sequence runs.
    bool IsShowHideSequenceComplete() const;
    UIManager* GetUIManager() const { return _uiManager; }
    BasePanel* GetPanel() const { return _panel; }
    DataScope* GetDataScope() const;
    ResourcesScope* GetResourcesScope() const;

protected:
    UIManager* _uiManager = nullptr;
    BasePanel* _panel = nullptr;
};

template <>
inline constexpr bool Injectable<BasePanelController> = true;
