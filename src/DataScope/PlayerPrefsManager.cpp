#include "DataScope/PlayerPrefsManager.h"

#include "engine/io/Prefs.h"

namespace {
const PlayerPrefsManager* g_retryOwner = nullptr;  // the manager whose commit the store's retry runs
}  // namespace

PlayerPrefsManager::~PlayerPrefsManager() {
    if (g_retryOwner != this) return;
    engine::io::Prefs::SetRetryCommit({});
    g_retryOwner = nullptr;
}

void PlayerPrefsManager::Initialize() {
    VorelManager::Initialize();
    // A retry is a commit like any other: a level move waiting in memory goes with its record.
    // Inside a booking it waits for the booking's end, which commits.
    g_retryOwner = this;
    engine::io::Prefs::SetRetryCommit([this] {
        if (_bookingDepth == 0) Commit();
    });
}

int PlayerPrefsManager::GetInt(std::string_view key, int defaultValue) const {
    return engine::io::Prefs::GetInt(key, defaultValue);
}

float PlayerPrefsManager::GetFloat(std::string_view key, float defaultValue) const {
    return engine::io::Prefs::GetFloat(key, defaultValue);
}

std::string PlayerPrefsManager::GetString(std::string_view key, std::string defaultValue) const {
    return engine::io::Prefs::GetString(key, std::move(defaultValue));
}

bool PlayerPrefsManager::GetBool(std::string_view key, bool defaultValue) const {
    return engine::io::Prefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PlayerPrefsManager::UpdatePlayerPref(std::string_view key, int value) { engine::io::Prefs::SetInt(key, value); }

void PlayerPrefsManager::UpdatePlayerPref(std::string_view key, std::string_view value) {
    engine::io::Prefs::SetString(key, value);
}

void PlayerPrefsManager::UpdatePlayerPref(std::string_view key, float value) { engine::io::Prefs::SetFloat(key, value); }

void PlayerPrefsManager::UpdatePlayerPref(std::string_view key, bool value) { engine::io::Prefs::SetInt(key, value ? 1 : 0); }

bool PlayerPrefsManager::HasKey(std::string_view key) const { return engine::io::Prefs::HasKey(key); }

void PlayerPrefsManager::DeleteKey(std::string_view key) { engine::io::Prefs::DeleteKey(key); }

void PlayerPrefsManager::DeleteAll() { engine::io::Prefs::DeleteAll(); }

void PlayerPrefsManager::Save() {
    if (_bookingDepth == 0) Commit();
}

void PlayerPrefsManager::EndBooking() {
    if (_bookingDepth <= 0) return;
    // Committed even when nothing inside asked for a save: a booking's plain writes (claimed
    // states, counters) must reach the disk with the inventory they go with.
    if (--_bookingDepth == 0) Commit();
}

void PlayerPrefsManager::Commit() {
    if (_levelMoveWaiting && _levelRecordWriter) {
        // The record's own saves join this commit.
        const std::function<void()> writer = _levelRecordWriter;
        ++_bookingDepth;
        writer();
        --_bookingDepth;
    }
    if (engine::io::Prefs::Save()) _levelMoveWaiting = false;
}

bool PlayerPrefsManager::IsLevelMoveWaiting() {
    // Saved by a commit made past this manager (the frame loop's, a language change's).
    if (!engine::io::Prefs::HasPendingChanges()) _levelMoveWaiting = false;
    return _levelMoveWaiting;
}
