#pragma once
#include <functional>
#include <string>

#include "engine/loop/Clock.h"

// A named countdown. EndTime is on the time manager's local clock (debug days included).
struct TimerData {
    std::string TimerId;  // at most one timer per id
    engine::DateTime EndTime;
    std::function<void()> OnComplete;  // called once when the timer runs out; may be empty
};
