#pragma once
#include <functional>
#include <string>

#include "Core/UISystem/Interfaces/IQueueableOpenData.h"

// Parameters handed to a popup's Show. With ExcludeFromQueue the popup was shown past the queue
// and its hide does not advance the queue.
struct PopupOpenData : IQueueableOpenData {
    std::string Source;
    std::function<void()> OnShowAction;  // no base class runs it
    std::function<void()> OnHideAction;  // run by the screens that honour it
    bool ExcludeFromQueue = false;
};
