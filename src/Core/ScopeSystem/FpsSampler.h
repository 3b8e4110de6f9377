#pragma once
#include <functional>
#include <set>
#include <string>

#include "engine/routine/Routine.h"

// Measures the frame rate a scene reaches: a game-time warm-up, then whole seconds of real time
// counted frame by frame. Each source is reported once per process run, and only by a sample
// that ran to its end. Main thread only.
class FpsSampler {
public:
    using OnFpsSampled = std::function<void(double average, const std::string& source)>;

    void SetSampleData(std::string source, float warmupSeconds, float minSessionSeconds);
    // One sample; ends without callback or event when the source was reported already or no
    // whole second was measured.
    engine::Routine StartFpsSamplerRoutine(OnFpsSampled onFpsSampled);
    void Reset();

    const std::string& Source() const { return _source; }
    bool WasSent(const std::string& source) const { return _sentSources.contains(source); }
    int Lowest() const { return _lowest; }
    int Highest() const { return _highest; }

    // Rounded to 2 decimals, halves away from zero.
    static double RoundTwoDecimals(double value);

private:
    void SendEvent(double average, float effectiveSeconds, const std::string& source);

    std::string _source;
    float _warmupSeconds = 0.0f;
    float _minSessionSeconds = 0.0f;
    int _frameCount = 0;
    float _elapsed = 0.0f;
    int _lowest = 0;
    int _highest = 0;
    std::set<std::string> _sentSources;
};
