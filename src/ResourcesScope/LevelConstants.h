#pragma once
#include <string>
#include <string_view>
#include <vector>

// File and folder names of the level supply, the keys of level progress, and the rule that loops
// the campaign list past its end. Paths are built for the language passed in; a language or an
// id that would leave its folder gives an empty path (logged), which every reader treats as a
// missing file.
class LevelConstants {
public:
    LevelConstants() = delete;

    static constexpr const char* LOG_TAG = "LevelResourcesManager";

    // ---- ids and list positions ----
    static constexpr int UNDEFINED_VALUE = -1;  // no level
    static constexpr int BACKUP_LEVEL_ID = 1;   // an entry that holds nothing
    static constexpr int DEFAULT_LEVEL_LIST_ID = 0;
    static constexpr int ENDLESS_LEVEL_LIST_START_INDEX = 101;  // 1-based
    static constexpr char16_t EMPTY_CELL_CHARACTER = u'-';

    // ---- files and folders ----
    static constexpr const char* LEVEL_FILE_EXTENSION = ".level";
    static constexpr const char* LEVELS_FOLDER_NAME = "Levels";
    static constexpr const char* SAGA_JOURNEY_LEVELS_FOLDER_NAME = "SagaJourneyLevels";
    static constexpr const char* LEVEL_LISTS_FOLDER_NAME = "LevelLists";
    static constexpr const char* DownloadedLevelsDirectoryName = "DownloadedLevels";
    static constexpr const char* LEVEL_LIST_FILE_NAME = "level_list";
    static constexpr const char* BONUS_LEVEL_LIST_FILE_NAME = "bonus_level_list";
    static constexpr const char* DAILY_LEVEL_LIST_FILE_NAME = "daily_puzzle_level_list";
    static constexpr const char* SAGA_JOURNEY_LEVEL_LIST_FILE_NAME = "saga_journey_level_list";

    // ---- preference keys of level progress (stored by the data scope) ----
    static constexpr const char* LEVEL_INDEX_SAVE_KEY = "LevelIndexKey";
    static constexpr const char* LEVEL_SAVE_KEY = "LevelSaveKey";
    static constexpr const char* LEVEL_PROGRESS_LANGUAGE_KEY = "LevelProgressLanguageKey";
    static constexpr const char* DAILY_LEVEL_SAVE_KEY = "DailyLevelSaveKey";
    static constexpr const char* DAILY_LEVEL_PROGRESS_LANGUAGE_KEY = "DailyLevelProgressLanguageKey";
    static constexpr const char* DAILY_PUZZLE_RESULT_SAVE_KEY = "DailyPuzzleResultSaveKey";
    static constexpr const char* SAGA_JOURNEY_LEVEL_SAVE_KEY = "SagaJourneyLevelSaveKey";
    static constexpr const char* SAGA_JOURNEY_LEVEL_PROGRESS_LANGUAGE_KEY = "SagaJourneyLevelProgressLanguageKey";
    static constexpr const char* BONUS_LEVEL_TIMER_LEVEL_INDEX_KEY = "BonusLevelTimerLevelIndexKey";
    static constexpr const char* BONUS_LEVEL_TIMER_REMAINING_KEY = "BonusLevelTimerRemainingKey";
    static constexpr const char* BONUS_LEVEL_INTRO_PLAYED_LEVEL_INDEX_KEY = "BonusLevelIntroPlayedLevelIndexKey";
    static constexpr const char* BONUS_LEVEL_LANGUAGE_KEY = "BonusLevelLanguageKey";
    static constexpr const char* LEVEL_STARTED_ID_KEY = "LevelStartedIdKey";
    static constexpr const char* LEVEL_STARTED_LANGUAGE_KEY = "LevelStartedLanguageKey";

    // ---- tutorial thresholds of the wrong-move hint ----
    static constexpr int WRONG_MOVE_HINT_COUNT = 8;
    static constexpr int WRONG_MOVE_HINT_MAX_LEVEL = 10;

    // ---- paths (full paths under the assets or persistent folder; empty when refused) ----
    static std::string GetLevelListFilePath(std::string_view language, int listId);
    static std::string GetBonusLevelListFilePath(std::string_view language, int listId);
    static std::string GetDailyLevelListFilePath(std::string_view language);
    static std::string GetSagaJourneyLevelListFilePath(std::string_view language, int listId);
    static std::string GetEmbeddedLevelsPath(std::string_view language);  // the folder
    static std::string GetEmbeddedLevelPath(std::string_view language, int levelId);
    static std::string GetDownloadedLevelPath(std::string_view language, int levelId);
    static std::string GetSagaJourneyLevelFilePath(std::string_view language, int levelId);
    // "Levels/<language>/<id>.level"; empty when the language is refused.
    static std::string GetRemoteLevelRelativePath(std::string_view language, int levelId);
    static std::string GetLevelFileName(int levelId);  // "<id>.level"

    // A language folder is one plain name: no separator, no "." or "..", nothing empty.
    static bool IsSafeLanguageFolder(std::string_view language);

    // ---- lists ----
    // Maps a 1-based campaign index past the list's end into its looping part: from entry 101
    // when the list holds more than 100 entries, else from entry 1. Unchanged for an empty list.
    static int ResolveLevelListIndex(int index, int listLength);
    // Comma-separated entries as written (surrounding blanks kept for the id parser). Parts that
    // hold nothing but white space are dropped, so a trailing comma or line break never turns
    // into a level.
    static std::vector<std::string> SplitLevelList(std::string_view text);
};
