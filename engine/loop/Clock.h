#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

// A civil date and time, without a zone. Months 1-12, days 1-31; DayOfWeek 0 = Sunday.
struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    int DayOfWeek() const;
    bool operator==(const DateTime&) const = default;
};

// Proleptic Gregorian conversions between a civil time and milliseconds since 1970 (64-bit).
DateTime DateTimeFromUnixMilliseconds(int64_t milliseconds);
int64_t UnixMillisecondsFromDateTime(const DateTime& dateTime);
inline DateTime DateTimeFromUnixSeconds(int64_t seconds) { return DateTimeFromUnixMilliseconds(seconds * 1000); }
inline int64_t UnixSecondsFromDateTime(const DateTime& dt) { return UnixMillisecondsFromDateTime(dt) / 1000; }

// The wall clock. Everything that asks the date goes through Clock::Current(), so tests can
// move the date, the zone and the daylight-saving change. Safe to read from any thread.
class Clock {
public:
    virtual ~Clock() = default;

    virtual int64_t UtcNowMilliseconds() const = 0;
    // Local offset from UTC, in seconds, in force at the given UTC instant.
    virtual int64_t UtcOffsetSecondsAt(int64_t utcSeconds) const = 0;

    int64_t UtcNowSeconds() const { return FloorDiv(UtcNowMilliseconds(), 1000); }
    // Local wall-clock time counted as if it were UTC: what the device's clock face shows.
    int64_t LocalNowMilliseconds() const;
    int64_t LocalNowSeconds() const { return FloorDiv(LocalNowMilliseconds(), 1000); }
    DateTime UtcNow() const { return DateTimeFromUnixMilliseconds(UtcNowMilliseconds()); }
    DateTime LocalNow() const { return DateTimeFromUnixMilliseconds(LocalNowMilliseconds()); }

    static Clock& Current();
    static void SetCurrent(Clock* clock);  // nullptr restores the system clock; caller owns clock

    static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
};

// The operating system's clock and zone.
class SystemClock final : public Clock {
public:
    int64_t UtcNowMilliseconds() const override;
    int64_t UtcOffsetSecondsAt(int64_t utcSeconds) const override;
};

// A clock that moves only when told. Offsets: a fixed offset, optionally switching to another at
// a given UTC instant (a daylight-saving change).
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t utcMilliseconds = 0, int64_t utcOffsetSeconds = 0);

    int64_t UtcNowMilliseconds() const override { return _utcMs.load(); }
    int64_t UtcOffsetSecondsAt(int64_t utcSeconds) const override;

    void SetUtcMilliseconds(int64_t ms) { _utcMs.store(ms); }
    void SetLocal(const DateTime& local);  // sets UTC so that the local time reads `local`
    void AdvanceMilliseconds(int64_t ms) { _utcMs.fetch_add(ms); }
    void AdvanceSeconds(double seconds) { _utcMs.fetch_add(static_cast<int64_t>(seconds * 1000.0)); }
    void SetUtcOffsetSeconds(int64_t offset);  // clears any pending change
    void SetOffsetChange(int64_t changeAtUtcSeconds, int64_t offsetAfterSeconds);

private:
    std::atomic<int64_t> _utcMs;
    std::atomic<int64_t> _offsetBefore;
    std::atomic<int64_t> _changeAt;
    std::atomic<int64_t> _offsetAfter;
};

// Installs a clock for the lifetime of a scope (tests).
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { Clock::SetCurrent(&clock); }
    ~ScopedClock() { Clock::SetCurrent(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace engine
