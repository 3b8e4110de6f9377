#pragma once
#include <functional>
#include <memory>
#include <string>

class IQueueableOpenData;

// A screen the popup queue can show. The queue keeps a non-owning pointer; the UI manager owns
// the controller for the life of the process.
class IQueueableController {
public:
    using Action = std::function<void()>;

    virtual ~IQueueableController() = default;

    virtual void Show(std::shared_ptr<IQueueableOpenData> openData) = 0;
    virtual void Hide(Action onAnimationComplete, Action onHideActionComplete) = 0;
    virtual int GetHierarchyWeightScore() const = 0;
    virtual int GetShowPriority() const = 0;
    virtual bool IsOpen() const = 0;
    // A screen whose view this build does not have cannot open; its openers say so instead.
    virtual bool HasView() const { return true; }
    // The controller's class name ("RateUsPopupController"), for logs and "popup_name".
    virtual std::string GetControllerName() const = 0;
};
