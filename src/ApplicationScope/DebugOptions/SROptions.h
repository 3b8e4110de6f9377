#pragma once
#include <functional>
#include <vector>

#include "services/DebugPanel/DebugPanel.h"

class DataScope;

// The debug options of development builds, as the debug panel shows them: switches of the time
// system, the save, the board and the log, and actions on the running level and the stored state.
class SROptions {
public:
    // The data scope the stock and level options change, asked for each time (it may come and go).
    using DataScopeProvider = std::function<DataScope*()>;
    static std::vector<services::DebugOption> Build(DataScopeProvider dataScope = {});
};
