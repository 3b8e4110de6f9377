#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/routine/Routine.h"

// The campaign level: loads the player's current level before the gameplay scene opens, starts
// the prefetch of the files ahead of it, tells whether saved in-level progress still fits a
// level (for every mode), moves the player on after a win and fronts the data scope's storage
// of level progress, bonus-timer state and level-start reports. Main thread.
class LevelManager final : public VorelManager {
public:
    static constexpr const char* TAG = "LevelManager";
    static constexpr const char* TEST_LEVELS_TAG = "Test Levels";

    // Development tools only: load the downloaded level TestLevelId instead of the campaign.
    static inline int TestLevelId = 0;
    static inline bool IsTestLevelMode = false;

    void Reset() override;  // forgets the loaded level, stops the latest prefetch

    // ---- loading and progression ----
    // Ends in every case; without a level CurrentLevelData() stays empty and the error is logged.
    engine::Routine LoadCurrentLevel();
    // Development builds only; elsewhere it does nothing.
    engine::Routine LoadTestLevel();
    // A task of its own that fetches the files 100 to 109 positions past currentLevelIndex.
    void StartUpcomingLevelsPrefetch(int currentLevelIndex);
    void AdvanceToNextLevel();    // clears the campaign progress, stores the next index
    void HandleLevelCompleted();  // deletes the won level's file when it was a download

    const std::optional<LevelData>& CurrentLevelData() const { return _currentLevelData; }
    int CurrentLevelIndex() const { return _currentLevelIndex; }

    // ---- saved progress ----
    // The stored campaign progress of the index when it is structurally sound; none otherwise.
    std::optional<LevelProgressSaveData> LoadLevelProgress(int levelIndex) const;
    // The record exists, is of levelIndex, holds parallel cell arrays with at least one cell and,
    // when levelData is given, is compatible with it.
    static bool IsSaveDataValid(const LevelProgressSaveData* saveData, int levelIndex, const LevelData* levelData);
    // Every saved cell holds the same letter in the level, and every collected word is one of
    // the level's words of its kind.
    static bool IsSaveDataCompatibleWithLevel(const LevelProgressSaveData& saveData, const LevelData& levelData);
    void SaveLevelProgress(const LevelProgressSaveData& saveData);
    void ClearLevelProgress();

    // ---- pass-throughs to the data scope ----
    void SaveBonusLevelRemainingSeconds(int levelIndex, int remainingSeconds);
    int GetBonusLevelRemainingSeconds(int levelIndex) const;  // -1 when nothing is stored for it
    void SaveBonusLevelLanguage(std::string_view language);
    std::string GetBonusLevelLanguage() const;
    void SaveBonusLevelCurrencyIntroPlayed(int levelIndex);
    bool GetBonusLevelCurrencyIntroPlayed(int levelIndex) const;
    void ClearBonusLevelProgress();
    void SaveLevelStartedReport(int levelIndex, GameMode mode, std::string_view language);
    bool HasReportedLevelStartInAnotherLanguage(int levelIndex, GameMode mode, std::string_view language) const;

private:
    std::optional<LevelData> _currentLevelData;
    int _currentLevelIndex = 0;
    std::shared_ptr<VorelTask> _prefetchTask;  // the latest window
};
