#pragma once
#include <string_view>

// Where a countdown is written: a label of the interface. The owner removes its bindings from
// the time manager before the label goes away.
class ITimerText {
public:
    virtual ~ITimerText() = default;
    virtual void SetText(std::string_view text) = 0;
    // False while the label is hidden or destroyed; the periodic refresh skips it then.
    virtual bool IsActiveInScene() const = 0;
};
