#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/RemoteConfigSystem/Data/InterstitialLevelInterval.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"
#include "Core/ScopeSystem/VorelService.h"
#include "engine/io/JsonText.h"
#include "services/RemoteConfig/RemoteConfigValue.h"

namespace services {
class IRemoteConfig;
}
class IRemoteConfigLevelListLoader;

// Reads remote values for RemoteValues: the remote service's value when it has started and holds
// the key, else the built-in default. Every problem is logged under "RemoteConfig" and falls back
// to the default; nothing here stops start-up. Main thread only.
class RemoteConfigService : public VorelService {
public:
    static constexpr const char* TAG = "RemoteConfig";
    // A logged value is cut here (its full length noted): a huge value must not fill the log.
    static constexpr size_t MAX_LOGGED_VALUE_LENGTH = 512;
    static std::string ShownValue(std::string_view value);
    // ShownValue of the list written as "[1, 2, 3]".
    static std::string ShownList(const std::vector<int>& numbers);

    // Fills RemoteValues; when the remote service has started, re-reads the level lists.
    void Initialize() override;
    void Reset() override { _isInitialized = false; }
    bool IsInitialized() const { return _isInitialized; }

    // The remote service (null: not started) and the level-list hook (null: none yet).
    void SetRemoteConfig(services::IRemoteConfig* remoteConfig) { _remoteConfig = remoteConfig; }
    void SetLevelListLoader(IRemoteConfigLevelListLoader* loader) { _levelListLoader = loader; }
    bool IsRemoteServiceStarted() const;

    std::string GetString(std::string_view remoteKey, const std::string& defaultValue) const;
    int GetInt(std::string_view remoteKey, int defaultValue) const;
    bool GetBool(std::string_view remoteKey, bool defaultValue) const;
    double GetDouble(std::string_view remoteKey, double defaultValue) const;
    std::vector<int> GetIntArray(std::string_view remoteKey, const std::string& defaultValue) const;
    std::vector<InterstitialLevelInterval> GetInterstitialLevelIntervalData(std::string_view remoteKey,
                                                                            const std::string& defaultValue) const;
    bool HasValue(std::string_view remoteKey) const;

    // The remote JSON, or the default JSON, read into T. A remote text that is not valid JSON for
    // T, or is null, gives the default with a non-fatal report. countMembers name the counts the
    // game divides or loops by ("show_interval", "stages[].target_item_count", "[].required_count"):
    // when the remote record omits one, the default's value is used instead of 0.
    template <class T>
    T GetData(std::string_view remoteKey, const std::string& defaultValue,
              const std::vector<std::string>& countMembers = {}) const {
        if (std::optional<RecordJson> json = GetDataJson(remoteKey, defaultValue, countMembers)) {
            try {
                T record{};
                from_json(*json, record);
                return record;
            } catch (const nlohmann::json::exception& e) {
                ReportBadRecord(remoteKey, e.what());
            } catch (const RecordFormatError& e) {
                ReportBadRecord(remoteKey, e.what());
            }
        }
        return DefaultRecord<T>(defaultValue);
    }

    // Parses an interval text ("1-22=3,23-10000=3"); none when any part does not parse.
    static std::optional<std::vector<InterstitialLevelInterval>> ParseInterstitialLevelIntervals(std::string_view text);
    // Comma-separated integers; an empty or unparsable part gives 0 at its place.
    static std::vector<int> ParseIntList(std::string_view text);

private:
    // The remote value's text, logged; none (with the reason logged) when the service has not
    // started or holds no text for the key.
    std::optional<services::RemoteConfigValue> RemoteText(std::string_view remoteKey) const;
    // The remote record with its counts filled from the defaults; none when the defaults stand
    // (no remote value, or one that is not a JSON record).
    std::optional<RecordJson> GetDataJson(std::string_view remoteKey, const std::string& defaultValue,
                                          const std::vector<std::string>& countMembers) const;
    // The built-in defaults are a few fixed texts read on every fill: each is parsed once.
    static const RecordJson& ParsedDefault(const std::string& defaultValue);
    template <class T>
    static T DefaultRecord(const std::string& defaultValue) {
        static std::map<std::string, T, std::less<>> records;
        auto it = records.find(defaultValue);
        if (it == records.end()) {
            T record{};
            from_json(ParsedDefault(defaultValue), record);
            it = records.emplace(defaultValue, std::move(record)).first;
        }
        return it->second;
    }
    void ReportBadRecord(std::string_view remoteKey, std::string_view message) const;

    services::IRemoteConfig* _remoteConfig = nullptr;
    IRemoteConfigLevelListLoader* _levelListLoader = nullptr;
    bool _isInitialized = false;
};
