#pragma once
#include <memory>
#include <string>

#include "Core/DependencyInjectionSystem/IInjectionTarget.h"
#include "Core/DependencyInjectionSystem/InjectableAttribute.h"
#include "Core/UISystem/Data/SoundType.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Interfaces/IQueueableController.h"

class BasePopup;
class DataScope;
class ResourcesScope;
class UIManager;
struct PopupOpenData;

// The logic half of a popup, normally shown by the popup queue. Derived controllers change the
// overlay and layer through the virtual properties. Main thread only.
class BasePopupController : public IQueueableController, public IInjectionTarget {
public:
    ~BasePopupController() override = default;

    // ---- lifecycle ----
    // viewName names the view template and the registry key ("InGameSettingsPopup").
    virtual void CreateMembers(UIManager& uiManager, std::string viewName);
    // Fetches the view from the resources scope, initialises it and deactivates it.
    virtual void Initialize();
    virtual void Reset();

    // ---- IQueueableController ----
    int GetHierarchyWeightScore() const final { return HierarchyWeightScore(); }
    int GetShowPriority() const final { return ShowPriority(); }
    bool IsOpen() const final;
    bool HasView() const override { return _popup != nullptr; }
    // Sets the overlay, moves the view onto its layer, OnShown, StartShowAnimation.
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    // After the view's hide routine: shelve, OnHide, onAnimationComplete, tell the queue unless
    // excluded, onHideActionComplete.
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    // ---- queries ----
    const std::string& GetViewName() const { return _viewName; }
    BasePopup* GetPopup() const { return _popup; }
    const PopupOpenData* GetOpenData() const { return _openData.get(); }
    UIManager* GetUIManager() const { return _uiManager; }
    DataScope* GetDataScope() const;
    ResourcesScope* GetResourcesScope() const;

protected:
    // ---- properties a derived popup overrides ----
    virtual UISortingLayer SortingLayer() const { return UISortingLayer::Popup; }
    virtual bool UsesOverlay() const { return true; }
    virtual float OverlayFadeDuration() const { return 0.0f; }
    virtual int HierarchyWeightScore() const { return 0; }
    virtual int ShowPriority() const { return 0; }
    virtual float OverlayOpacity() const { return 150.0f / 255.0f; }
    virtual SoundType OverlayClickSoundType() const { return SoundType::UIClickNoSlide; }
    virtual bool OverlayClickHapticEnabled() const { return true; }

    virtual void HandleOverlayPointerUp() {}
    virtual void HandleOverlayPointerDown() {}

    // The open data as the popup's own record; null when absent or of another kind.
    template <class TOpenData>
    const TOpenData* OpenDataAs() const {
        return dynamic_cast<const TOpenData*>(_openData.get());
    }

    UIManager* _uiManager = nullptr;
    BasePopup* _popup = nullptr;
    std::shared_ptr<PopupOpenData> _openData;
    std::string _viewName;
    bool IsExcludedFromQueue() const;

    bool _isHiding = false;  // a hide routine runs; a second Hide is ignored
    bool _isShown = false;   // shown and not yet hidden; a Hide of a popup not shown is ignored
};

template <>
inline constexpr bool Injectable<BasePopupController> = true;
