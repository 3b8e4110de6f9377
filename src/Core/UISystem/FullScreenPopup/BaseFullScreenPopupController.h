#pragma once
#include <memory>
#include <string>

#include "Core/DependencyInjectionSystem/IInjectionTarget.h"
#include "Core/DependencyInjectionSystem/InjectableAttribute.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Interfaces/IQueueableController.h"

class BaseFullScreenPopup;
class DataScope;
class ResourcesScope;
class UIManager;
struct PopupOpenData;

// The logic half of a full-screen popup. Its hide is synchronous and lets the queue move on
// before its own callbacks run. Main thread only.
class BaseFullScreenPopupController : public IQueueableController, public IInjectionTarget {
public:
    ~BaseFullScreenPopupController() override = default;

    // ---- lifecycle ----
    virtual void CreateMembers(UIManager& uiManager);
    virtual void CreateMembers(std::string viewName);
    virtual void Initialize();  // fetches, initialises and deactivates the view
    virtual void Reset();

    // ---- IQueueableController ----
    int GetHierarchyWeightScore() const final { return HierarchyWeightScore(); }
    int GetShowPriority() const final { return ShowPriority(); }
    bool IsOpen() const final;
    bool HasView() const override { return _baseFullPopup != nullptr; }
    // Turns the overlay off, moves the view onto its layer, OnShown, StartShowAnimation.
    void Show(std::shared_ptr<IQueueableOpenData> openData) override;
    // Shelve, OnHide, tell the queue unless excluded, onAnimationComplete, onHideActionComplete.
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    // ---- queries ----
    const std::string& GetViewName() const { return _viewName; }
    BaseFullScreenPopup* GetFullScreenPopup() const { return _baseFullPopup; }
    const PopupOpenData* GetOpenData() const { return _openData.get(); }
    UIManager* GetUIManager() const { return _uiManager; }
    DataScope* GetDataScope() const;
    ResourcesScope* GetResourcesScope() const;

protected:
    virtual int HierarchyWeightScore() const { return 0; }
    virtual int ShowPriority() const { return 0; }
    virtual UISortingLayer SortingLayer() const { return UISortingLayer::FullScreenPopup; }

    template <class TOpenData>
    const TOpenData* OpenDataAs() const {
        return dynamic_cast<const TOpenData*>(_openData.get());
    }

    UIManager* _uiManager = nullptr;
    BaseFullScreenPopup* _baseFullPopup = nullptr;
    std::shared_ptr<PopupOpenData> _openData;
    std::string _viewName;
    bool _isShown = false;  // shown and not yet hidden; a Hide of a screen not shown is ignored
};

template <>
inline constexpr bool Injectable<BaseFullScreenPopupController> = true;
