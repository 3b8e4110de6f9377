/*
 * Counts the holds on a named lock and lets a hold object give back its own share once. Take
 * raises the count and notes the lock's reset count; Release lowers the count only while that
 * reset count is unchanged, so a hold from before a Reset cannot undo a newer one.
 */
#include "Core/ScopeSystem/VorelLock.h"

#include <utility>

#include <fmt/format.h>

#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"

namespace {
constexpr const char* LOCK_TAG = "ZentharLock";
}

VorelLock::VorelLock(std::string name) : _name(std::move(name)) {}

void VorelLock::Increase(std::string_view source) {
    ++_count;
    TavrixLog::Log(fmt::format("{0} is increased by {1}. Current count is: {2}", _name, source, _count), LOCK_TAG);
}

void VorelLock::Decrease(std::string_view source) {
    if (_count <= 0) {
        TavrixCrashlytics::SendNonFatalLog(
            fmt::format("Inconsistent lock decrease on {0}. Count is: {1} Investigate.", _name, _count), true);
        return;
    }
    --_count;
    // Stamped only on the step from 1 to 0; Reset leaves the stamp alone and so does not by itself
    // count as a release.
    if (_count == 0) _releasedFrame = engine::Time::FrameCount();
    TavrixLog::Log(fmt::format("{0} is decreased by {1}. Current count is: {2}", _name, source, _count), LOCK_TAG);
}

bool VorelLock::WasReleasedThisFrame() const { return _releasedFrame >= 0 && _releasedFrame == engine::Time::FrameCount(); }

void VorelLock::Reset() {
    _count = 0;
    ++_resetCount;
    TavrixLog::Log(fmt::format("{0} is reset. Current count is: {1}", _name, _count), LOCK_TAG);
}

void VorelLockHold::Take(VorelLock& lock, std::string source) {
    if (_lock != nullptr) return;
    _lock = &lock;
    _source = std::move(source);
    _resetCount = lock.ResetCount();
    lock.Increase(_source);
}

void VorelLockHold::Release() {
    // Cleared first, so a second Release, such as the destructor's, finds null.
    VorelLock* lock = std::exchange(_lock, nullptr);
    if (lock != nullptr && lock->ResetCount() == _resetCount) lock->Decrease(_source);
}
