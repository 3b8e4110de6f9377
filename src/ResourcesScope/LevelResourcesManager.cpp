/*
 * Keeps the campaign, daily and saga id lists and the bonus durations in memory, and turns a list
 * position into a decoded level. Each list is read by a task in its own slot, and queries answer
 * from whatever is held at that moment, so wait for the slot before trusting a length or an id. A
 * load goes from position to id, then to a file, its bytes and the decoder, and ends in a callback
 * that gets null on failure. Campaign and daily levels may be downloaded when missing; saga levels
 * come from the assets folder alone.
 */
#include "ResourcesScope/LevelResourcesManager.h"

#include <charconv>
#include <climits>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/Extensions/StringExtensions.h"
#include "Core/AssetSystem/Services/VorelFileService.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "ResourcesScope/LevelConstants.h"
#include "ResourcesScope/LevelDownloadService.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"

namespace {

std::string_view TrimWhiteSpace(std::string_view text) {
    // The same six characters that LevelConstants treats as blank, tested directly so that the
    // result does not depend on the locale.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A 32-bit integer after trimming, with an optional sign; none for anything else.
std::optional<int> TryParseInt32(std::string_view text) {
    text = TrimWhiteSpace(text);
    // std::from_chars accepts a minus sign but no plus, so the plus is taken off by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12x" parses as 12 without an error but stops before the end, while a
    // number too large for an int reports an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// ---- lifecycle ----

void LevelResourcesManager::Initialize() {
    // The reads below are only started here. When this returns, the lists may still be empty.
    VorelManager::Initialize();
    CreateLevelFunnelIds(_activeLevelListId);
    CreateDailyLevelFunnelIds();
    CreateSagaJourneyLevelFunnelIds(_activeSagaJourneyLevelListId);
    CreateBonusLevelDurations(_activeBonusLevelListId);
}

std::string LevelResourcesManager::CurrentLanguage() { return LocalizationSystem::GetSelectedLanguageString(); }

void LevelResourcesManager::RestartRead(std::shared_ptr<VorelTask>& slot, engine::RoutineFactory routine) {
    // An older read still under way is stopped first; otherwise it could finish later and
    // overwrite the newer list with its own.
    if (slot && !slot->IsDone()) slot->Stop();
    // The factories passed in are plain lambdas that return a routine and are not coroutines
    // themselves. The values they capture are copied into the routine's parameters when they are
    // called.
    slot = GetNewTask(std::move(routine));
    slot->Start();
}

// ---- list reads ----

void LevelResourcesManager::CreateLevelFunnelIds() { CreateLevelFunnelIds(_activeLevelListId); }

void LevelResourcesManager::CreateLevelFunnelIds(int listId) {
    // Remembered so that the overload without an id and ReloadLevelLists read the same list again,
    // for example after a language change.
    _activeLevelListId = listId;
    RestartRead(_levelFileReadTask, [this, listId] { return ReadLevelList(listId); });
}

void LevelResourcesManager::CreateDailyLevelFunnelIds() {
    RestartRead(_dailyLevelFileReadTask, [this] { return ReadDailyLevelList(); });
}

void LevelResourcesManager::CreateSagaJourneyLevelFunnelIds() { CreateSagaJourneyLevelFunnelIds(_activeSagaJourneyLevelListId); }

void LevelResourcesManager::CreateSagaJourneyLevelFunnelIds(int startListId) {
    // The pool starts at this id and takes in the lists that follow it, so a reload has to begin
    // from the same place.
    _activeSagaJourneyLevelListId = startListId;
    RestartRead(_sagaJourneyLevelFileReadTask, [this, startListId] { return ReadSagaJourneyLevelPool(startListId); });
}

void LevelResourcesManager::CreateBonusLevelDurations() { CreateBonusLevelDurations(_activeBonusLevelListId); }

void LevelResourcesManager::CreateBonusLevelDurations(int bonusListId) {
    _activeBonusLevelListId = bonusListId;
    RestartRead(_bonusLevelFileReadTask, [this, bonusListId] { return ReadBonusLevelList(bonusListId); });
}

engine::Routine LevelResourcesManager::ReloadLevelLists() {
    // All the reads are started before the first wait, so they can overlap. The waits cover the
    // campaign, daily and saga lists; the end of this routine says nothing about the bonus
    // durations.
    CreateLevelFunnelIds(_activeLevelListId);
    CreateDailyLevelFunnelIds();
    CreateSagaJourneyLevelFunnelIds(_activeSagaJourneyLevelListId);
    CreateBonusLevelDurations(_activeBonusLevelListId);
    co_await WaitForFileReadCompletion();
    co_await WaitForDailyFileReadCompletion();
    co_await WaitForSagaJourneyFileReadCompletion();
}

// Follows the slot, not one task: a read restarted while someone waits is the one waited for.
engine::Routine LevelResourcesManager::WaitForTask(const std::shared_ptr<VorelTask>* slot) {
    // A slot without a task counts as finished, so waiting before a first read returns at once.
    // The pointer refers to a member, so this manager has to outlive the wait.
    co_await engine::WaitUntil([slot] { return *slot == nullptr || (*slot)->IsDone(); });
}

engine::Routine LevelResourcesManager::WaitForFileReadCompletion() { return WaitForTask(&_levelFileReadTask); }
engine::Routine LevelResourcesManager::WaitForDailyFileReadCompletion() { return WaitForTask(&_dailyLevelFileReadTask); }
engine::Routine LevelResourcesManager::WaitForSagaJourneyFileReadCompletion() {
    return WaitForTask(&_sagaJourneyLevelFileReadTask);
}

engine::Routine LevelResourcesManager::ReadLevelList(int listId) {
    const std::string language = CurrentLanguage();
    std::string path = LevelConstants::GetLevelListFilePath(language, listId);
    // Tells a list that was read from one that was not: a delivered text without entries still
    // counts as found and brings no fallback. Until the text arrives, queries go on answering from
    // the previous list.
    bool delivered = false;
    const auto take = [this, &delivered](std::string text) {
        delivered = true;
        _levelListIds = LevelConstants::SplitLevelList(text);
    };
    co_await VorelFileService::ReadText(path, take);
    if (delivered) co_return;

    // Emptied before the fallback is read, so positions are not resolved against the list of an
    // earlier id or language in the meantime.
    _levelListIds = std::vector<std::string>{};
    // The default list is itself the fallback, so there is nothing further to try.
    if (listId == LevelConstants::DEFAULT_LEVEL_LIST_ID) {
        TavrixLog::ErrorLog("Level list not found: " + path, LOG_TAG);
        co_return;
    }
    TavrixLog::WarningLog(fmt::format("Level list {0} not found for {1}. Falling back to {2}.", listId, language,
                                      LevelConstants::DEFAULT_LEVEL_LIST_ID),
                          LOG_TAG);
    path = LevelConstants::GetLevelListFilePath(language, LevelConstants::DEFAULT_LEVEL_LIST_ID);
    // The same lambda is used again; delivered is still false here, so it now tells whether the
    // fallback was found.
    co_await VorelFileService::ReadText(path, take);
    if (!delivered) TavrixLog::ErrorLog("Level list not found: " + path, LOG_TAG);
}

engine::Routine LevelResourcesManager::ReadDailyLevelList() {
    const std::string path = LevelConstants::GetDailyLevelListFilePath(CurrentLanguage());
    // Collected in a local and moved over at the end, so the old list stays in use during the
    // read. A missing file then replaces it with an empty one, as there is no fallback for the
    // daily list.
    std::vector<std::string> entries;
    co_await VorelFileService::ReadText(path, [&entries](std::string text) { entries = LevelConstants::SplitLevelList(text); });
    if (entries.empty()) TavrixLog::WarningLog("Daily level list is empty or missing.", LOG_TAG);
    _dailyLevelListIds = std::move(entries);
}

engine::Routine LevelResourcesManager::ReadSagaJourneyLevelPool(int startListId) {
    // Unlike the other lists this one is cleared first, because each file read below appends to
    // it. During the read the pool is therefore short, and its length should not be used until
    // IsSagaJourneyLevelPoolReady is true.
    _sagaJourneyLevelPoolIds.clear();
    _isSagaJourneyLevelPoolComplete = true;
    if (startListId < 0) {
        _isSagaJourneyLevelPoolComplete = false;
        TavrixLog::ErrorLog(fmt::format("Saga journey level list id is invalid: {0}", startListId), LOG_TAG);
        co_return;
    }
    const std::string language = CurrentLanguage();
    // Reads consecutive list ids until one is missing. Starting at 2 with lists 2, 3 and 5
    // present, the pool holds the entries of 2 followed by those of 3; the gap at 4 ends it and 5
    // is not reached.
    for (int listId = startListId;; ++listId) {
        const std::string path = LevelConstants::GetSagaJourneyLevelListFilePath(language, listId);
        bool delivered = false;
        co_await VorelFileService::ReadText(path, [this, &delivered](std::string text) {
            delivered = true;
            for (std::string& entry : LevelConstants::SplitLevelList(text)) _sagaJourneyLevelPoolIds.push_back(std::move(entry));
        });
        if (!delivered) {
            // A missing file is an error only for the first id; later it is the normal end of the
            // pool.
            if (listId == startListId) {
                TavrixLog::ErrorLog(
                    fmt::format("Saga journey level list not found, feature is disabled. Language: {0}, list id: {1}, path: {2}",
                                language, startListId, path),
                    LOG_TAG);
            }
            co_return;
        }
        // Stops before ++listId would overflow, which is undefined for a signed int.
        if (listId == INT_MAX) co_return;
    }
}

engine::Routine LevelResourcesManager::ReadBonusLevelList(int bonusListId) {
    const std::string language = CurrentLanguage();
    std::string path = LevelConstants::GetBonusLevelListFilePath(language, bonusListId);
    // Same scheme as ReadLevelList: a delivered text ends the routine, and otherwise the default
    // list is tried once. A missing file is only a warning here, and levels then have no bonus
    // duration.
    bool delivered = false;
    const auto take = [this, &delivered](std::string text) {
        delivered = true;
        _bonusLevelDurationsByLevelIndex = ParseBonusLevelDurations(text);
    };
    co_await VorelFileService::ReadText(path, take);
    if (delivered) co_return;

    // Old durations are dropped before the fallback is read, so they cannot be applied to a
    // different list.
    _bonusLevelDurationsByLevelIndex.clear();
    if (bonusListId == LevelConstants::DEFAULT_LEVEL_LIST_ID) {
        TavrixLog::WarningLog("Bonus level list not found: " + path, LOG_TAG);
        co_return;
    }
    TavrixLog::WarningLog(fmt::format("Bonus level list {0} not found for {1}. Falling back to {2}.", bonusListId, language,
                                      LevelConstants::DEFAULT_LEVEL_LIST_ID),
                          LOG_TAG);
    path = LevelConstants::GetBonusLevelListFilePath(language, LevelConstants::DEFAULT_LEVEL_LIST_ID);
    co_await VorelFileService::ReadText(path, take);
    if (!delivered) TavrixLog::WarningLog("Bonus level list not found: " + path, LOG_TAG);
}

// ---- parsing ----

std::map<int, int> LevelResourcesManager::ParseBonusLevelDurations(std::string_view text) {
    std::map<int, int> durations;
    if (text.empty()) {
        TavrixLog::WarningLog("Bonus level list is empty.", LOG_TAG);
        return durations;
    }
    size_t begin = 0;
    while (begin <= text.size()) {
        // Commas and line breaks both part entries. A Windows line end gives an empty entry
        // between its two characters, which is skipped without a warning.
        size_t end = text.find_first_of(",\n\r", begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view entry = text.substr(begin, end - begin);
        // Moved on before any continue below, so a skipped entry cannot hold the loop in place.
        begin = end + 1;
        if (entry.empty()) continue;

        const size_t colon = entry.find(':');
        std::optional<int> index;
        std::optional<int> seconds;
        // Exactly one colon is required: "12:60" gives 60 seconds to index 12, while "12" and
        // "12:60:5" are logged and skipped. Blanks around either number are trimmed by
        // TryParseInt32.
        if (colon != std::string_view::npos && entry.find(':', colon + 1) == std::string_view::npos) {
            index = TryParseInt32(entry.substr(0, colon));
            seconds = TryParseInt32(entry.substr(colon + 1));
        }
        if (!index || !seconds) {
            TavrixLog::WarningLog("Invalid bonus level list entry: " + std::string(entry), LOG_TAG);
            continue;
        }
        durations[*index] = *seconds;  // a later entry of the same index wins
    }
    return durations;
}

int LevelResourcesManager::ParseLevelId(std::string_view entry) {
    // Lists split by SplitLevelList hold no empty entries, so this covers text that reaches the
    // parser by another way.
    if (entry.empty()) return LevelConstants::BACKUP_LEVEL_ID;
    return StringExtensions::ValidateInteger(entry);
}

// ---- list queries ----

int LevelResourcesManager::GetLevelListLength() const { return _levelListIds ? static_cast<int>(_levelListIds->size()) : 0; }

int LevelResourcesManager::GetDailyLevelListLength() const {
    return _dailyLevelListIds ? static_cast<int>(_dailyLevelListIds->size()) : 0;
}

bool LevelResourcesManager::IsSagaJourneyLevelPoolReady() const {
    // Ready means that the read has ended, not that it found anything; the pool may still be
    // empty.
    return _sagaJourneyLevelFileReadTask != nullptr && _sagaJourneyLevelFileReadTask->IsDone();
}

int LevelResourcesManager::GetLevelIdByIndex(int index) const {
    const int length = GetLevelListLength();
    // Index 0 and below have to be refused here, because ResolveLevelListIndex would pass them
    // through and the subtraction below would leave the list.
    if (index <= 0 || length == 0) return LevelConstants::UNDEFINED_VALUE;
    const int position = LevelConstants::ResolveLevelListIndex(index, length);
    // The position is 1-based and the vector 0-based. With 30 entries, index 31 resolves to
    // position 1 and reads element 0.
    return ParseLevelId((*_levelListIds)[static_cast<size_t>(position - 1)]);
}

int LevelResourcesManager::GetDailyLevelIdByListIndex(int listIndex) const {
    const int length = GetDailyLevelListLength();
    if (listIndex < 0 || length == 0) return LevelConstants::UNDEFINED_VALUE;
    // Daily positions are 0-based and the whole list repeats: with 7 entries, position 9 reads
    // element 2.
    return ParseLevelId((*_dailyLevelListIds)[static_cast<size_t>(listIndex % length)]);
}

int LevelResourcesManager::GetSagaJourneyLevelIdByPoolIndex(int poolIndex) const {
    const int length = GetSagaJourneyLevelPoolLength();
    if (poolIndex < 0 || length == 0) return LevelConstants::UNDEFINED_VALUE;
    // Wraps over the whole pool like the daily list, without the special start that the campaign
    // list has.
    return ParseLevelId(_sagaJourneyLevelPoolIds[static_cast<size_t>(poolIndex % length)]);
}

int LevelResourcesManager::GetBonusLevelDurationSeconds(int levelIndex) const {
    // Looked up by the campaign index as given, without the looping of GetLevelIdByIndex, so an
    // index past the list's end needs its own entry. An index without one gives 0.
    const auto found = _bonusLevelDurationsByLevelIndex.find(levelIndex);
    return found != _bonusLevelDurationsByLevelIndex.end() ? found->second : 0;
}

bool LevelResourcesManager::DoesLevelExist(int levelIndex, bool isEmbedded) const {
    if (!isEmbedded) return false;
    // No file is looked up. The list loops, so once it has entries, any positive index leads to
    // one of them.
    return GetLevelListLength() > 0 && levelIndex > 0;
}

std::string LevelResourcesManager::GetEmbeddedLevelPath(int levelId) const {
    return LevelConstants::GetEmbeddedLevelPath(CurrentLanguage(), levelId);
}

std::string LevelResourcesManager::GetDownloadedLevelPath(int levelId) const {
    return LevelConstants::GetDownloadedLevelPath(CurrentLanguage(), levelId);
}

// ---- level files ----

engine::Routine LevelResourcesManager::LoadLevelData(int levelIndex, LevelDataCallback callback) {
    // The id is fixed before the first suspension, so a list reloaded during the load does not
    // change which level is read. If the list has not been read yet, the id is undefined and the
    // callback gets null.
    const int levelId = GetLevelIdByIndex(levelIndex);
    if (levelId == LevelConstants::UNDEFINED_VALUE) {
        if (callback) callback(nullptr);
        co_return;
    }
    co_await ReadLevelFile(levelId, std::move(callback));
}

engine::Routine LevelResourcesManager::LoadDailyLevelDataByListIndex(int listIndex, LevelDataCallback callback) {
    // From here on a daily level is handled like a campaign level: both kinds share the same
    // folders and the same download.
    const int levelId = GetDailyLevelIdByListIndex(listIndex);
    if (levelId == LevelConstants::UNDEFINED_VALUE) {
        if (callback) callback(nullptr);
        co_return;
    }
    co_await ReadLevelFile(levelId, std::move(callback));
}

engine::Routine LevelResourcesManager::LoadSagaJourneyLevelDataByPoolIndex(int poolIndex, LevelDataCallback callback) {
    const int levelId = GetSagaJourneyLevelIdByPoolIndex(poolIndex);
    if (levelId == LevelConstants::UNDEFINED_VALUE) {
        if (callback) callback(nullptr);
        co_return;
    }
    // Saga levels have a folder of their own, so the same id may name a different level there;
    // ReadLevelFile would look in the wrong place.
    co_await ReadSagaJourneyLevelFile(levelId, std::move(callback));
}

void LevelResourcesManager::LoadLevelDataById(int levelId, LevelDataCallback callback) {
    // Returns at once and reports through the callback. ReadLevelFile takes the callback by value,
    // so the routine holds its own copy and does not depend on this lambda.
    GetNewTask([this, levelId, callback = std::move(callback)] { return ReadLevelFile(levelId, callback); })->Start();
}

void LevelResourcesManager::LoadTestLevelDataById(int levelId, LevelDataCallback callback) {
    GetNewTask([this, levelId, callback = std::move(callback)] { return ReadTestLevelFile(levelId, callback); })->Start();
}

engine::Routine LevelResourcesManager::ReadTestLevelFile(int levelId, LevelDataCallback callback) {
    // Only the downloaded folder is looked at: embedded files are ignored and nothing is fetched.
    // A missing file goes to the decoder as empty input.
    const std::string path = GetDownloadedLevelPath(levelId);
    std::optional<std::vector<uint8_t>> bytes;
    if (!path.empty() && engine::io::Files::IsFile(path)) bytes = engine::io::Files::ReadAllBytes(path);
    OnLevelFileLoaded(bytes, callback);
    // There is nothing to await here, and this statement is what makes the function a coroutine.
    co_return;
}

engine::Routine LevelResourcesManager::ResolveLevelFilePath(int levelId, PathCallback onResolved) {
    // Holds onResolved by reference, which works because that parameter lives in this routine's
    // frame for as long as the lambda does.
    const auto report = [&onResolved](std::optional<std::string> path, bool isDownloaded) {
        if (onResolved) onResolved(std::move(path), isDownloaded);
    };
    // Read once, so the embedded and the downloaded path looked at below are for the same
    // language.
    const std::string language = CurrentLanguage();
    const std::string embeddedPath = LevelConstants::GetEmbeddedLevelPath(language, levelId);
    bool embedded = false;
    if (!embeddedPath.empty()) {
        co_await VorelFileService::IsFileExist(embeddedPath, [&embedded](bool exists) { embedded = exists; });
    }
    // Sources are tried from nearest to farthest: embedded, already downloaded, then the network.
    // An embedded level therefore wins over a downloaded file with the same id.
    if (embedded) {
        report(embeddedPath, false);
        co_return;
    }
    const std::string downloadedPath = LevelConstants::GetDownloadedLevelPath(language, levelId);
    // The flag reported as true matters to ReadLevelFile: it selects how the bytes are read and
    // allows the file to be deleted if it is damaged.
    if (!downloadedPath.empty() && engine::io::Files::IsFile(downloadedPath)) {
        report(downloadedPath, true);
        co_return;
    }
    if (_levelDownloadService == nullptr) {
        TavrixLog::ErrorLog(fmt::format("Level file not found and download service unavailable: {0}", levelId), LOG_TAG);
        report(std::nullopt, false);
        co_return;
    }
    bool downloaded = false;
    co_await _levelDownloadService->DownloadLevel(levelId, [&downloaded](bool ok) { downloaded = ok; });
    // A reported success is not enough by itself. DownloadLevel reads the selected language again,
    // so after a switch the file may have gone to another folder than the path built above.
    if (downloaded && !downloadedPath.empty() && engine::io::Files::IsFile(downloadedPath)) {
        report(downloadedPath, true);
        co_return;
    }
    TavrixLog::ErrorLog(fmt::format("Level file not found: {0}", levelId), LOG_TAG);
    report(std::nullopt, false);
}

engine::Routine LevelResourcesManager::ReadLevelFile(int levelId, LevelDataCallback callback) {
    // Cleared before the first wait, so the flag does not describe an earlier level while this one
    // is being looked for. Both fields belong to the manager, so overlapping loads overwrite each
    // other's values.
    _lastLoadedFromDownloaded = false;
    _lastLoadedLevelId = levelId;
    std::optional<std::string> path;
    bool isDownloaded = false;
    co_await ResolveLevelFilePath(levelId, [&path, &isDownloaded](std::optional<std::string> resolved, bool downloaded) {
        path = std::move(resolved);
        isDownloaded = downloaded;
    });
    _lastLoadedFromDownloaded = isDownloaded;
    if (!path) {
        if (callback) callback(nullptr);
        co_return;
    }

    std::optional<std::vector<uint8_t>> bytes;
    // Downloaded files lie in the persistent folder and are read directly; embedded ones go
    // through the file service, which was also asked whether they exist.
    if (isDownloaded) {
        bytes = engine::io::Files::ReadAllBytes(*path);
    } else {
        co_await VorelFileService::ReadFile(*path,
                                            [&bytes](std::optional<std::vector<uint8_t>> read) { bytes = std::move(read); });
    }

    std::unique_ptr<LevelData> level;
    // The lambda is called before OnLevelFileLoaded returns, so level can be tested on the next
    // line. Null means that the bytes were missing or did not decode.
    OnLevelFileLoaded(bytes, [&level](std::unique_ptr<LevelData> decoded) { level = std::move(decoded); });
    // A downloaded file that does not decode would fail every later load: it is dropped and
    // fetched again at once (a download keeps only a body that decodes), so the player gets the
    // level instead of the menu whenever a host can deliver it.
    if (level == nullptr && isDownloaded && engine::io::Files::Delete(*path)) {
        TavrixLog::WarningLog(fmt::format("Deleted damaged downloaded level: {0}", levelId), LOG_TAG);
        TavrixCrashlytics::SendNonFatalLog(fmt::format("Deleted damaged downloaded level: {0}", levelId), false);
        if (_levelDownloadService != nullptr) {
            bool downloaded = false;
            // DownloadLevel reports success without fetching anything while the file exists, so
            // this helps only because the damaged file was deleted first.
            co_await _levelDownloadService->DownloadLevel(levelId, [&downloaded](bool ok) { downloaded = ok; });
            if (downloaded && engine::io::Files::IsFile(*path)) {
                // One repeat only: if this decode fails as well, level stays null and the callback
                // gets that.
                OnLevelFileLoaded(engine::io::Files::ReadAllBytes(*path),
                                  [&level](std::unique_ptr<LevelData> decoded) { level = std::move(decoded); });
            }
        }
    }
    if (callback) callback(std::move(level));
}

engine::Routine LevelResourcesManager::ReadSagaJourneyLevelFile(int levelId, LevelDataCallback callback) {
    const std::string path = LevelConstants::GetSagaJourneyLevelFilePath(CurrentLanguage(), levelId);
    bool exists = false;
    // With a refused language the path is empty, exists stays false and the load ends below like
    // one for a missing file.
    if (!path.empty()) co_await VorelFileService::IsFileExist(path, [&exists](bool found) { exists = found; });
    if (!exists) {
        TavrixLog::ErrorLog("Saga journey level file not found: " + path, LOG_TAG);
        if (callback) callback(nullptr);
        co_return;
    }
    std::optional<std::vector<uint8_t>> bytes;
    co_await VorelFileService::ReadFile(path, [&bytes](std::optional<std::vector<uint8_t>> read) { bytes = std::move(read); });
    // A file that does not decode is reported as null and left in place; there is no download to
    // replace it.
    OnLevelFileLoaded(bytes, callback);
}

void LevelResourcesManager::OnLevelFileLoaded(const std::optional<std::vector<uint8_t>>& bytes,
                                              const LevelDataCallback& callback) {
    // The span only borrows the bytes, which the caller keeps alive during the call. Missing bytes
    // become an empty span, so the decoder handles a failed read and an empty file in the same
    // way.
    const std::span<const uint8_t> view = bytes ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>();
    std::unique_ptr<LevelData> level = LevelCompressionUtility::ReadLevelFile(view);
    // Ownership of the level moves to the callback. Without a callback the decoded level is freed
    // here.
    if (callback) callback(std::move(level));
}
