#pragma once
#include <string>

// The short floating message over every screen, as the UI framework asks for it. The application
// scope registers its toast service under this; a scope without one (tools, tests) shows none.
class IToastText {
public:
    virtual ~IToastText() = default;
    virtual void ShowToastText(const std::string& message) = 0;
};
