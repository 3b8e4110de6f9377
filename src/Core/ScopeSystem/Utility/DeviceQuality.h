#pragma once

// The device's performance score, kept here so the framework (ad gating, frame-rate reports) can
// read it without knowing the quality manager that owns the rule. Main thread only.
struct DeviceQuality {
    static inline int LodScore = 0;  // 0 until the device is scored; low devices are at most 22
};
