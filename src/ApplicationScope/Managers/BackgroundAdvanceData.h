#pragma once

// One step to the next chapter: the chapter counter after it and the background index shown
// after it (the counter itself, or a replayed earlier chapter when the new picture is missing).
struct BackgroundAdvanceData {
    int ProgressIndex = 0;
    int DisplayIndex = 0;

    bool operator==(const BackgroundAdvanceData&) const = default;
};
