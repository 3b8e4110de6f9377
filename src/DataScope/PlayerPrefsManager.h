#pragma once
#include <string>
#include <string_view>

#include "Core/ScopeSystem/VorelManager.h"

// The data scope's one manager: a thin wrapper through which it reaches the preference store.
class PlayerPrefsManager : public VorelManager {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string defaultValue = "") const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;  // stored integer is not 0

    void UpdatePlayerPref(std::string_view key, int value);
    void UpdatePlayerPref(std::string_view key, std::string_view value);
    void UpdatePlayerPref(std::string_view key, const char* value) { UpdatePlayerPref(key, std::string_view(value)); }
    void UpdatePlayerPref(std::string_view key, float value);
    void UpdatePlayerPref(std::string_view key, bool value);  // stored as 1 or 0

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();
};
