#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/routine/Routine.h"

class LevelDownloadService;

// Knows which level to play: reads the per-language lists (campaign, daily puzzle, the saga
// chain, bonus durations), maps an index to a level id and finds, reads and decodes the file of
// an id (packaged first, then downloaded, then from the content hosts). Each list kind has one
// read slot: starting a read stops the running one of its kind. Level file reads have no slot.
// Main thread; every load routine answers its callback exactly once (a null callback is
// skipped). Log tag "LevelResourcesManager".
class LevelResourcesManager final : public VorelManager {
public:
    using LevelDataCallback = std::function<void(std::unique_ptr<LevelData>)>;
    using PathCallback = std::function<void(std::optional<std::string> path, bool isDownloaded)>;

    static constexpr const char* LOG_TAG = "LevelResourcesManager";

    // ---- lifecycle ----
    void Initialize() override;  // starts the campaign, daily, saga and bonus reads, in that order
    void SetLevelDownloadService(LevelDownloadService* levelDownloadService) { _levelDownloadService = levelDownloadService; }

    // ---- list reads ----
    void CreateLevelFunnelIds();
    void CreateLevelFunnelIds(int listId);
    void CreateDailyLevelFunnelIds();
    void CreateSagaJourneyLevelFunnelIds();
    void CreateSagaJourneyLevelFunnelIds(int startListId);
    void CreateBonusLevelDurations();
    void CreateBonusLevelDurations(int bonusListId);
    void LoadRemoteConfigLevelList(int listId) { CreateLevelFunnelIds(listId); }
    void LoadRemoteConfigBonusLevelList(int listId) { CreateBonusLevelDurations(listId); }
    // Restarts all four reads with the active ids (after a language change), then waits for the
    // campaign, daily and saga reads.
    engine::Routine ReloadLevelLists();
    engine::Routine WaitForFileReadCompletion();
    engine::Routine WaitForDailyFileReadCompletion();
    engine::Routine WaitForSagaJourneyFileReadCompletion();

    // ---- list queries ----
    int GetLevelListLength() const;
    int GetDailyLevelListLength() const;
    int GetSagaJourneyLevelPoolLength() const { return static_cast<int>(_sagaJourneyLevelPoolIds.size()); }
    bool IsSagaJourneyLevelPoolComplete() const { return _isSagaJourneyLevelPoolComplete; }
    bool IsSagaJourneyLevelPoolReady() const;
    // 1-based campaign index (looping past the end); -1 without a level.
    int GetLevelIdByIndex(int index) const;
    // 0-based, wrapping around the list; -1 without a level.
    int GetDailyLevelIdByListIndex(int listIndex) const;
    int GetSagaJourneyLevelIdByPoolIndex(int poolIndex) const;
    bool IsBonusLevel(int levelIndex) const { return _bonusLevelDurationsByLevelIndex.contains(levelIndex); }
    int GetBonusLevelDurationSeconds(int levelIndex) const;
    bool DoesLevelExist(int levelIndex, bool isEmbedded) const;
    int GetActiveLevelListId() const { return _activeLevelListId; }
    int GetActiveSagaJourneyLevelListId() const { return _activeSagaJourneyLevelListId; }
    int GetActiveBonusLevelListId() const { return _activeBonusLevelListId; }
    const std::map<int, int>& GetBonusLevelDurations() const { return _bonusLevelDurationsByLevelIndex; }

    // ---- level files ----
    engine::Routine LoadLevelData(int levelIndex, LevelDataCallback callback);
    engine::Routine LoadDailyLevelDataByListIndex(int listIndex, LevelDataCallback callback);
    engine::Routine LoadSagaJourneyLevelDataByPoolIndex(int poolIndex, LevelDataCallback callback);
    void LoadLevelDataById(int levelId, LevelDataCallback callback);      // in a task of its own
    void LoadTestLevelDataById(int levelId, LevelDataCallback callback);  // downloaded folder only
    // The campaign or daily file read of one id; sets the last-read fields. A downloaded copy that
    // does not decode is deleted and downloaded again at once; null when that fails too.
    engine::Routine ReadLevelFile(int levelId, LevelDataCallback callback);
    engine::Routine ReadSagaJourneyLevelFile(int levelId, LevelDataCallback callback);
    // Packaged, then downloaded, then downloaded now; (none, false) when nothing has it.
    engine::Routine ResolveLevelFilePath(int levelId, PathCallback onResolved);
    // The single decoding path: answers callback once, with the level or null.
    static void OnLevelFileLoaded(const std::optional<std::vector<uint8_t>>& bytes, const LevelDataCallback& callback);

    bool WasLastLevelLoadedFromDownloaded() const { return _lastLoadedFromDownloaded; }
    int GetLastLoadedLevelId() const { return _lastLoadedLevelId; }
    std::string GetEmbeddedLevelPath(int levelId) const;
    std::string GetDownloadedLevelPath(int levelId) const;

    // ---- parsing (the reads use these; public for tests) ----
    // "index:seconds" entries split at commas and line breaks; invalid ones are logged and skipped.
    static std::map<int, int> ParseBonusLevelDurations(std::string_view text);
    // An entry's level id: BACKUP_LEVEL_ID for an empty entry, -1 (logged) when not an integer.
    static int ParseLevelId(std::string_view entry);

private:
    static std::string CurrentLanguage();
    void RestartRead(std::shared_ptr<VorelTask>& slot, engine::RoutineFactory routine);
    static engine::Routine WaitForTask(const std::shared_ptr<VorelTask>* slot);

    engine::Routine ReadLevelList(int listId);
    engine::Routine ReadDailyLevelList();
    engine::Routine ReadSagaJourneyLevelPool(int startListId);
    engine::Routine ReadBonusLevelList(int bonusListId);
    engine::Routine ReadTestLevelFile(int levelId, LevelDataCallback callback);

    std::map<int, int> _bonusLevelDurationsByLevelIndex;
    std::optional<std::vector<std::string>> _levelListIds;
    std::optional<std::vector<std::string>> _dailyLevelListIds;
    std::vector<std::string> _sagaJourneyLevelPoolIds;
    std::shared_ptr<VorelTask> _levelFileReadTask;
    std::shared_ptr<VorelTask> _dailyLevelFileReadTask;
    std::shared_ptr<VorelTask> _sagaJourneyLevelFileReadTask;
    std::shared_ptr<VorelTask> _bonusLevelFileReadTask;
    int32_t _activeLevelListId = 0;
    int32_t _activeSagaJourneyLevelListId = 0;
    int32_t _activeBonusLevelListId = 0;
    bool _isSagaJourneyLevelPoolComplete = false;
    LevelDownloadService* _levelDownloadService = nullptr;  // owned by the resources scope
    bool _lastLoadedFromDownloaded = false;
    int32_t _lastLoadedLevelId = 0;
};
