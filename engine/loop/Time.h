#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// Frame time. Game time advances by the real frame time times the time scale; unscaled and real
// time ignore the scale. Values change only between frames (at the start of FrameLoop::Step),
// except RealtimeSinceStartup, which may read a live clock. Seconds. Main thread only.
class Time {
public:
    static float DeltaTime();          // scaled duration of this frame (capped, see below)
    static float UnscaledDeltaTime();  // real duration of this frame
    static double GameTime();          // scaled seconds since start-up, at this frame's start
    static double UnscaledTime();      // unscaled seconds since start-up, at this frame's start
    static double RealtimeSinceStartup();
    static int64_t FrameCount();  // frames begun; 0 before the first one
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static int TargetFrameRate();           // -1: the platform default
    static void SetTargetFrameRate(int framesPerSecond);
    static float MaximumDeltaTime();  // a long stall advances game time by at most this

    // ---- frame loop and backends only -------------------------------------------------------------
    static void BeginFrame(double unscaledDelta);
    // A live real-time clock (seconds since start-up); empty: real time is the sum of the frames.
    static void SetRealtimeSource(std::function<double()> source);
    static void Reset();  // back to start-up values (tests)
};

}  // namespace engine
