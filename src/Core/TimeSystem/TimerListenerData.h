#pragma once
#include <string>

#include "Core/TimeSystem/ITimerText.h"
#include "Core/TimeSystem/TimeFormatType.h"

// Binds a label to a timer: the label shows prefix + remaining time + postfix.
struct TimerListenerData {
    std::string TimerId;
    ITimerText* TimerText = nullptr;  // not owned
    std::string TimerPrefix;
    std::string TimerPostfix;
    TimeFormatType FormatType = TimeFormatType::Default;

    bool operator==(const TimerListenerData&) const = default;
};
