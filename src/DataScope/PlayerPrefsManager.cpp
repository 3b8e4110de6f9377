#include "DataScope/PlayerPrefsManager.h"

#include "engine/io/Prefs.h"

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
    if (_bookingDepth > 0) return;
    if (engine::io::Prefs::Save()) _levelMoveWaiting = false;
}

void PlayerPrefsManager::EndBooking() {
    if (_bookingDepth <= 0) return;
    // Committed even when nothing inside asked for a save: a booking's plain writes (claimed
    // states, counters) must reach the disk with the inventory they go with.
    if (--_bookingDepth > 0) return;
    if (engine::io::Prefs::Save()) _levelMoveWaiting = false;
}

bool PlayerPrefsManager::IsLevelMoveWaiting() {
    // Saved by a commit made past this manager (the frame loop's, a language change's).
    if (!engine::io::Prefs::HasPendingChanges()) _levelMoveWaiting = false;
    return _levelMoveWaiting;
}
