/*
 * Keeps the frame clocks in one static record that BeginFrame advances and the getters read.
 * Changing the time scale affects the next BeginFrame, not the delta already computed for this
 * frame.
 */
#include "engine/loop/Time.h"

#include <algorithm>

namespace engine {
namespace {

// A stall (a breakpoint, a slow load) must not make game time jump: this is the most one frame
// may add to it.
constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

// These initial values are the start-up state that Reset restores.
struct TimeData {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    int64_t frameCount = 0;
    float timeScale = 1.0f;
    int targetFrameRate = -1;
    std::function<double()> realtimeSource;
};

TimeData& Data() {
    static TimeData data;
    return data;
}

}  // namespace

float Time::DeltaTime() { return Data().deltaTime; }
float Time::UnscaledDeltaTime() { return Data().unscaledDeltaTime; }
double Time::GameTime() { return Data().gameTime; }
double Time::UnscaledTime() { return Data().unscaledTime; }
int64_t Time::FrameCount() { return Data().frameCount; }
float Time::TimeScale() { return Data().timeScale; }
int Time::TargetFrameRate() { return Data().targetFrameRate; }
float Time::MaximumDeltaTime() { return MAXIMUM_DELTA_TIME; }

double Time::RealtimeSinceStartup() {
    const TimeData& d = Data();
    // Without a live source this stands still within a frame.
    return d.realtimeSource ? d.realtimeSource() : d.unscaledTime;
}

// NaN also becomes 0, because the comparison inside std::max is then false.
void Time::SetTimeScale(float scale) { Data().timeScale = std::max(0.0f, scale); }

void Time::SetTargetFrameRate(int framesPerSecond) { Data().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1; }

void Time::BeginFrame(double unscaledDelta) {
    TimeData& d = Data();
    const double delta = std::max(0.0, unscaledDelta);
    d.unscaledDeltaTime = static_cast<float>(delta);
    // The cap is applied before the scale, and only to game time. A 0.5 s frame at scale 2 adds
    // about 0.667 s to game time and 0.5 s to unscaled time.
    const double scaled = std::min(delta, static_cast<double>(MAXIMUM_DELTA_TIME)) * d.timeScale;
    d.deltaTime = static_cast<float>(scaled);
    d.unscaledTime += delta;
    d.gameTime += scaled;
    ++d.frameCount;
}

void Time::SetRealtimeSource(std::function<double()> source) { Data().realtimeSource = std::move(source); }

// Also drops the real-time source and returns the scale to 1.
void Time::Reset() { Data() = TimeData{}; }

}  // namespace engine
