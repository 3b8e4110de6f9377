/*
 * Turns frame times into an average, lowest and highest frame rate for one source and sends them
 * as an analytics event. SetSampleData has to come first; StartFpsSamplerRoutine then waits,
 * counts frames second by second, hands the average to the callback and calls SendEvent. The
 * counters are members shared by every run of the routine, so one sample must end before the next
 * begins.
 */
#include "Core/ScopeSystem/FpsSampler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <thread>
#include <vector>

#include "Core/ScopeSystem/Utility/DeviceQuality.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"

namespace {
// The desktop stand-in for a phone panel: headless and windowed runs present at 60 Hz.
constexpr double DEVICE_REFRESH_HZ = 60.0;

struct ProcessorInfo {
    std::string name = "unknown";
    int mhz = 0;
};

// The listing repeats its fields for each core, so the first value found is kept. If the file
// cannot be opened, the loop never runs and the defaults "unknown" and 0 are returned.
ProcessorInfo ReadProcessorInfo() {
    ProcessorInfo info;
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Cuts the blanks before the colon and skips one character after it, so "cpu MHz :
        // 2400.12" gives the key "cpu MHz" and the value "2400.12", stored as 2400.
        const std::string key = line.substr(0, line.find_last_not_of(" \t", colon - 1) + 1);
        const std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
        if (key == "model name" && info.name == "unknown") info.name = value;
        if (key == "cpu MHz" && info.mhz == 0) info.mhz = static_cast<int>(std::atof(value.c_str()));
    }
    return info;
}
}  // namespace

void FpsSampler::SetSampleData(std::string source, float warmupSeconds, float minSessionSeconds) {
    _source = std::move(source);
    _warmupSeconds = warmupSeconds;
    _minSessionSeconds = minSessionSeconds;
}

// Clears the measurement only; the source, the durations and the set of sent sources stay.
void FpsSampler::Reset() {
    _frameCount = 0;
    _elapsed = 0.0f;
    _lowest = 0;
    _highest = 0;
}

double FpsSampler::RoundTwoDecimals(double value) { return std::round(value * 100.0) / 100.0; }

engine::Routine FpsSampler::StartFpsSamplerRoutine(OnFpsSampled onFpsSampled) {
    const std::string source = _source;  // a later request may change the data while this one runs
    if (_sentSources.contains(source)) co_return;
    std::vector<int> counts;
    int currentSecond = 1;
    _frameCount = 0;
    _elapsed = 0.0f;
    co_await engine::WaitForSeconds(_warmupSeconds);
    const float minSessionSeconds = _minSessionSeconds;
    while (_elapsed < minSessionSeconds) {
        co_await engine::NextFrame();
        _elapsed += engine::Time::UnscaledDeltaTime();
        ++_frameCount;
        // Closes one counted second. At a steady 60 frames per second, a 2.5 second session gives
        // two counts of about 60; the last half second stays in _elapsed but does not enter the
        // average.
        if (_elapsed >= static_cast<float>(currentSecond)) {
            counts.push_back(_frameCount);
            ++currentSecond;
            _frameCount = 0;
        }
    }
    if (counts.empty()) co_return;
    _lowest = counts.front();
    _highest = counts.front();
    // Until here this held the frames of the unfinished second; now it becomes the sum over the
    // whole seconds.
    _frameCount = 0;
    for (int count : counts) {
        _lowest = std::min(_lowest, count);
        _highest = std::max(_highest, count);
        _frameCount += count;
    }
    const float effectiveSeconds = std::max(_elapsed, 0.0f);
    if (effectiveSeconds <= 0.0f) co_return;
    const double average = static_cast<double>(_frameCount) / static_cast<double>(counts.size());
    // The callback has to run before SendEvent, because a successful send resets Lowest() and
    // Highest() to 0.
    if (onFpsSampled) onFpsSampled(average, source);
    SendEvent(average, effectiveSeconds, source);
}

void FpsSampler::SendEvent(double average, float effectiveSeconds, const std::string& source) {
    try {
        static const ProcessorInfo processor = ReadProcessorInfo();
        AnalyticsParameters parameters{
            {"avg_fps", RoundTwoDecimals(average)},
            {"min_fps", static_cast<double>(_lowest)},
            {"max_fps", static_cast<double>(_highest)},
            {"device_refresh_hz", DEVICE_REFRESH_HZ},
            {"sample_session_seconds", effectiveSeconds},
            {"target_fps", engine::Application::TargetFrameRate()},
            {"graphics_device", engine::Device::Model()},
            {"graphics_memory_mb", 0},
            {"system_memory_mb", engine::Device::SystemMemoryMB()},
            {"processor", processor.name},
            {"processor_cores", static_cast<int>(std::thread::hardware_concurrency())},
            {"processor_mhz", processor.mhz},
            {"source", source},
            {"lod_score", DeviceQuality::LodScore},
        };
        TavrixAnalytics::SendEvent("fps_sample", std::move(parameters));
        // Marked only after the send call has returned, so an exception leaves the source free for
        // a later sample.
        _sentSources.insert(source);
        Reset();
    } catch (const std::exception& exception) {
        TavrixCrashlytics::SendNonFatalException(exception);
    }
}
