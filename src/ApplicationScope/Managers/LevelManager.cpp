/*
 * Loads the campaign level the player has reached, or a test level in development mode, and keeps
 * it with its index for the rest of the game. A successful campaign load also starts the prefetch
 * of later files. After a win, AdvanceToNextLevel moves the stored index on and
 * HandleLevelCompleted removes a downloaded file; neither touches the level held in memory, which
 * stays until the next load or Reset. Saved progress is checked in two stages: its structure
 * alone, then its letters and words against a given level. The data and resources scopes are
 * looked up on each call, and the methods tolerate a null one.
 */
#include "ApplicationScope/Managers/LevelManager.h"

#include <exception>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "DataScope/DataScope.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"

namespace {

// Saved words are UTF-8; level words are UTF-16. A word matches only when its text is identical.
bool AllWordsInLevel(const std::optional<std::vector<std::string>>& collected,
                     const std::optional<std::vector<WordEntry>>& levelWords) {
    // Nothing collected fits any level, even one without words, so this test has to come before
    // the one on levelWords.
    if (!collected || collected->empty()) return true;
    if (!levelWords || levelWords->empty()) return false;
    for (const std::string& word : *collected) {
        const std::u16string wide = engine::text::Utf8ToUtf16(word);
        bool found = false;
        for (const WordEntry& entry : *levelWords) {
            if (entry.Word == wide) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

// A missing array fails even when size is 0, so "absent" and "empty" are different answers here.
template <class T>
bool HasSize(const std::optional<std::vector<T>>& values, size_t size) {
    return values && values->size() == size;
}

}  // namespace

void LevelManager::Reset() {
    _currentLevelData.reset();
    _currentLevelIndex = 0;
    if (_prefetchTask && !_prefetchTask->IsDone()) _prefetchTask->Stop();
    _prefetchTask.reset();
}

// ---- loading and progression ----

engine::Routine LevelManager::LoadCurrentLevel() {
    // Cleared before anything can fail or suspend, so a failed load leaves no level instead of the
    // previous one.
    _currentLevelData.reset();
    // Test mode leaves here, before the stored index is read and before the prefetch;
    // _currentLevelIndex keeps its earlier value.
    if (DefineSymbolUtility::IsDevelopmentMode() && IsTestLevelMode) {
        co_await LoadTestLevel();
        co_return;
    }
    const DataScope* dataScope = GetDataScope();
    _currentLevelIndex = dataScope != nullptr ? dataScope->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL;
    ResourcesScope* resources = GetResourcesScope();
    if (resources != nullptr) {
        // The callback fills the member and a null level leaves it empty, so success is judged
        // below by _currentLevelData alone.
        co_await resources->LoadCurrentLevelData([this](std::unique_ptr<LevelData> level) {
            if (level) _currentLevelData = std::move(*level);
        });
    }
    // Also covers a null resources: without it the callback cannot have run and the level is still
    // empty. Past this point resources can be used without another check.
    if (!_currentLevelData) {
        TavrixLog::ErrorLog(fmt::format("Failed to load level for index: {0}", _currentLevelIndex), TAG);
        co_return;
    }
    // The id in the file is informative only; the list decides which level this is.
    _currentLevelData->Id = resources->GetLevelIdByIndex(_currentLevelIndex);
    TavrixLog::Log(fmt::format("Loaded level index: {0}, level id: {1}", _currentLevelIndex, _currentLevelData->Id), TAG);
    // Reached only after a successful load, so a failed one starts no prefetch.
    StartUpcomingLevelsPrefetch(_currentLevelIndex);
}

engine::Routine LevelManager::LoadTestLevel() {
    if (!DefineSymbolUtility::IsDevelopmentMode()) co_return;
    ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr) co_return;
    // Shared with the callback, which may answer during the call or after it returns; the flag
    // stays alive for whichever side finishes last.
    auto answered = std::make_shared<bool>(false);
    try {
        resources->LoadTestLevelDataById(TestLevelId, [this, answered](std::unique_ptr<LevelData> level) {
            *answered = true;
            // A null level still counts as an answer: the wait ends and CurrentLevelData() stays
            // empty.
            if (level) _currentLevelData = std::move(*level);
        });
    } catch (const std::exception& exception) {
        TavrixLog::ErrorLog(fmt::format("There probably is no such test level with id: {0}. {1}", TestLevelId, exception.what()),
                            TEST_LEVELS_TAG);
        // Leaves without waiting, because after an exception there may be no callback to set the
        // flag.
        co_return;
    }
    // A named awaiter: GCC 12 destroys a lambda temporary holding a shared_ptr twice when it is
    // written inside the co_await expression.
    engine::WaitUntil waitForAnswer([answered] { return *answered; });
    co_await waitForAnswer;
}

void LevelManager::StartUpcomingLevelsPrefetch(int currentLevelIndex) {
    ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr) return;
    // An earlier window still running goes on; downloads of one file never overlap.
    _prefetchTask =
        GetNewTask([resources, currentLevelIndex] { return resources->EnsureUpcomingLevelsPrefetched(currentLevelIndex); });
    // Replacing the pointer does not stop the earlier task, so Reset can stop only the window
    // started last.
    _prefetchTask->Start();
}

void LevelManager::AdvanceToNextLevel() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    // Progress belongs to the level being left, so it is cleared along with the move. From stored
    // index 7 the player goes to 8, while CurrentLevelIndex() still says 7 until LoadCurrentLevel
    // runs again.
    dataScope->ClearLevelProgress();
    dataScope->SetCurrentLevel(dataScope->GetCurrentLevel() + 1);
}

void LevelManager::HandleLevelCompleted() {
    ResourcesScope* resources = GetResourcesScope();
    // The resources scope remembers the last level it loaded, and both the test and the id come
    // from there. Call this before another level is loaded, or the answer is about that one.
    if (resources == nullptr || !resources->WasLastLevelLoadedFromDownloaded()) return;
    resources->DeleteDownloadedLevel(resources->GetLastLoadedLevelId());
}

// ---- saved progress ----

std::optional<LevelProgressSaveData> LevelManager::LoadLevelProgress(int levelIndex) const {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return std::nullopt;
    std::optional<LevelProgressSaveData> saveData = dataScope->LoadLevelProgress(levelIndex);
    // The null level limits the check to structure: right index and parallel arrays. Whether the
    // letters still match must be asked separately, once the level's data is at hand.
    if (!saveData || !IsSaveDataValid(&*saveData, levelIndex, nullptr)) return std::nullopt;
    return saveData;
}

bool LevelManager::IsSaveDataValid(const LevelProgressSaveData* saveData, int levelIndex, const LevelData* levelData) {
    if (saveData == nullptr || saveData->Level != levelIndex) return false;
    if (!saveData->CellX || saveData->CellX->empty()) return false;
    // CellX sets the length for the other four arrays, since entry i of each describes the same
    // cell. With 3 entries in CellX, a record with 2 letters is rejected before anything indexes
    // into it.
    const size_t cells = saveData->CellX->size();
    if (!HasSize(saveData->CellY, cells) || !HasSize(saveData->Letters, cells) || !HasSize(saveData->UsageCounts, cells) ||
        !HasSize(saveData->Types, cells)) {
        return false;
    }
    return levelData == nullptr || IsSaveDataCompatibleWithLevel(*saveData, *levelData);
}

bool LevelManager::IsSaveDataCompatibleWithLevel(const LevelProgressSaveData& saveData, const LevelData& levelData) {
    // Checked again because this method can be called directly. A missing CellX counts as zero
    // cells; with CellY and Letters present but empty, the words alone then decide.
    const size_t cells = saveData.CellX ? saveData.CellX->size() : 0;
    if (!HasSize(saveData.CellY, cells) || !HasSize(saveData.Letters, cells)) return false;
    for (size_t i = 0; i < cells; ++i) {
        char16_t letter = u'\0';
        // A saved cell for which the level yields no letter means the layout differs, so the whole
        // record is refused, not just that cell.
        if (!LevelDataExtensions::TryGetLetterAt(&levelData, (*saveData.CellX)[i], (*saveData.CellY)[i], letter)) return false;
        if (letter != (*saveData.Letters)[i]) return false;
    }
    // The two kinds are not interchangeable: a word saved as a target fails if the level now lists
    // it only as an extra.
    return AllWordsInLevel(saveData.CollectedTargetWords, levelData.TargetWords) &&
           AllWordsInLevel(saveData.CollectedExtraWords, levelData.ExtraWords);
}

void LevelManager::SaveLevelProgress(const LevelProgressSaveData& saveData) {
    if (DataScope* dataScope = GetDataScope()) dataScope->SaveLevelProgress(saveData);
}

void LevelManager::ClearLevelProgress() {
    if (DataScope* dataScope = GetDataScope()) dataScope->ClearLevelProgress();
}

// ---- pass-throughs ----

void LevelManager::SaveBonusLevelRemainingSeconds(int levelIndex, int remainingSeconds) {
    if (DataScope* dataScope = GetDataScope()) dataScope->SaveBonusLevelRemainingSeconds(levelIndex, remainingSeconds);
}

int LevelManager::GetBonusLevelRemainingSeconds(int levelIndex) const {
    const DataScope* dataScope = GetDataScope();
    // Without a data scope the answer is the same -1 as for nothing stored; 0 would read as a
    // timer that has run out.
    return dataScope != nullptr ? dataScope->GetBonusLevelRemainingSeconds(levelIndex) : -1;
}

void LevelManager::SaveBonusLevelLanguage(std::string_view language) {
    if (DataScope* dataScope = GetDataScope()) dataScope->SaveBonusLevelLanguage(language);
}

std::string LevelManager::GetBonusLevelLanguage() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetBonusLevelLanguage() : std::string();
}

void LevelManager::SaveBonusLevelCurrencyIntroPlayed(int levelIndex) {
    if (DataScope* dataScope = GetDataScope()) dataScope->SaveBonusLevelCurrencyIntroPlayed(levelIndex);
}

bool LevelManager::GetBonusLevelCurrencyIntroPlayed(int levelIndex) const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr && dataScope->GetBonusLevelCurrencyIntroPlayed(levelIndex);
}

void LevelManager::ClearBonusLevelProgress() {
    if (DataScope* dataScope = GetDataScope()) dataScope->ClearBonusLevelProgress();
}

void LevelManager::SaveLevelStartedReport(int levelIndex, GameMode mode, std::string_view language) {
    if (DataScope* dataScope = GetDataScope()) dataScope->SaveLevelStartedReport(levelIndex, mode, language);
}

bool LevelManager::HasReportedLevelStartInAnotherLanguage(int levelIndex, GameMode mode, std::string_view language) const {
    const DataScope* dataScope = GetDataScope();
    // Without a data scope this reports no earlier start in another language.
    return dataScope != nullptr && dataScope->HasReportedLevelStartInAnotherLanguage(levelIndex, mode, language);
}
