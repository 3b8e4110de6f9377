#pragma once
#include "engine/routine/Routine.h"

namespace engine {
class Component;
}

// Runs SDK routines (log upload, the ads layer) on the SDK host's component, which is never
// destroyed, so they survive scene switches. Main thread only.
class TavrixRoutineHost {
public:
    static void Initialize(engine::Component& owner);
    static void Detach();    // tests
    static bool HasOwner();  // false before Initialize and once the owner is gone

    // Starts the routine on the owner (its first step runs inside the call). Without an owner the
    // routine is dropped, unstarted, and an invalid handle comes back.
    static engine::RoutineHandle StartRoutine(engine::Routine routine);
    static void StopRoutine(engine::RoutineHandle handle);
};
