#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "Core/ScopeSystem/VorelManager.h"

// The data scope's one manager: a thin wrapper through which it reaches the preference store.
// While a booking is open (see DataScope::Booking) Save() only notes that a save was asked for;
// the outermost booking's end commits everything at once.
class PlayerPrefsManager : public VorelManager {
public:
    PlayerPrefsManager() = default;
    ~PlayerPrefsManager() override;
    PlayerPrefsManager(const PlayerPrefsManager&) = delete;
    PlayerPrefsManager& operator=(const PlayerPrefsManager&) = delete;

    // The store's retry of a failed save commits through this manager, record writer included.
    void Initialize() override;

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
    void Save();  // deferred to the end of an open booking

    void BeginBooking() { ++_bookingDepth; }
    void EndBooking();  // the outermost end commits
    bool IsBookingOpen() const { return _bookingDepth > 0; }

    // A level's move (coins from its letters, a booster used, a meter step) written and waiting
    // for the level's progress save, which records the move it goes with. Any commit ends the wait.
    void NoteLevelMoveWaiting() { _levelMoveWaiting = true; }
    bool IsLevelMoveWaiting();
    // The level in play writes its progress record with this (into the store, no commit of its
    // own); every commit made while a move waits writes the record first, so a booking, an ad
    // reward or a purchase landing between a move and its save never takes the move to the disk
    // without the record of it. Empty: no level in play.
    void SetLevelRecordWriter(std::function<void()> writer) { _levelRecordWriter = std::move(writer); }
    void NoteLevelRecordWritten() { _levelMoveWaiting = false; }

private:
    void Commit();

    int _bookingDepth = 0;
    bool _levelMoveWaiting = false;
    std::function<void()> _levelRecordWriter;
};
