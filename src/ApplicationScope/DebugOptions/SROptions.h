#pragma once
#include <vector>

#include "services/DebugPanel/DebugPanel.h"

// The debug options of development builds, as the debug panel shows them: switches of the time
// system, the save, the board and the log, and actions on the running level and the stored state.
class SROptions {
public:
    static std::vector<services::DebugOption> Build();
};
