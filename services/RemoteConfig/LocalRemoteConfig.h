#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/RemoteConfig/IRemoteConfig.h"

namespace services {

// The stand-in remote-configuration service. A fetch reads one JSON object of key -> value from
// "remote_config.json" in the persistent data folder, or else the assets folder; texts are taken
// as they are, other JSON values as their JSON text. Only an activated fetch changes what
// GetValue returns. Tests can stage the next fetch's values or make it fail.
class LocalRemoteConfig final : public IRemoteConfig {
public:
    static constexpr const char* FILE_NAME = "remote_config.json";

    bool IsStarted() const override { return _started; }
    std::optional<RemoteConfigValue> GetValue(std::string_view key) const override;

    void Start() { _started = true; }
    void Stop() { _started = false; }

    // Fetches and activates. False (and nothing changes) when not started, when no file is found
    // or when it is not a JSON object.
    bool FetchAndActivate() { return Fetch() && Activate(); }
    // The two steps on their own: a fetch holds the values, an activation makes them current.
    // Activate is false when nothing was fetched since the last activation.
    bool Fetch();
    bool Activate();
    // Parses a fetched JSON text into values; none when it is not a JSON object.
    static std::optional<std::map<std::string, std::string, std::less<>>> ParseValues(std::string_view jsonText);

    // ---- test hooks ----
    void StageFetchedValues(std::map<std::string, std::string, std::less<>> values) { _staged = std::move(values); }
    void SetFetchFails(bool fails) { _fetchFails = fails; }
    void SetActivateFails(bool fails) { _activateFails = fails; }
    void SetActivatedValues(std::map<std::string, std::string, std::less<>> values) { _values = Shared(std::move(values)); }
    // Every key given holds the same text (one copy of it).
    void SetActivatedValues(const std::vector<std::string_view>& keys, std::string text) {
        _values.clear();
        auto shared = std::make_shared<const std::string>(std::move(text));
        for (std::string_view key : keys) _values.emplace(std::string(key), shared);
    }
    void SetSearchFolders(std::filesystem::path first, std::filesystem::path second);  // replaces persistent/assets

private:
    using SharedValues = std::map<std::string, std::shared_ptr<const std::string>, std::less<>>;
    static SharedValues Shared(std::map<std::string, std::string, std::less<>> values);

    bool _started = false;
    bool _fetchFails = false;
    bool _activateFails = false;
    SharedValues _values;  // each text held once, however often it is read
    std::optional<std::map<std::string, std::string, std::less<>>> _fetched;
    std::optional<std::map<std::string, std::string, std::less<>>> _staged;
    std::optional<std::pair<std::filesystem::path, std::filesystem::path>> _folders;
};

}  // namespace services
