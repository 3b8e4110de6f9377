#pragma once
#include <functional>
#include <string>

// Parameters handed to a panel's Show. The bases never run OnHideAction; a panel that honours
// it runs it itself.
struct PanelOpenData {
    virtual ~PanelOpenData() = default;

    std::string Source;  // who opened the panel, e.g. "MainPanelController"
    std::function<void()> OnHideAction;
};
