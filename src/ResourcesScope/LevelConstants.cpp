/*
 * Builds the paths of level files and level lists and holds the two list rules: how a list text is
 * split and how a position past its end loops. Local paths pass through JoinUnder, which checks
 * the language first and then joins the rest under the assets or persistent folder. A refused name
 * comes back as an empty string, so callers test for that before touching the disk.
 */
#include "ResourcesScope/LevelConstants.h"

#include <fmt/format.h>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"

namespace {

bool IsBlank(std::string_view text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    }
    return true;
}

// root / relative as text, or empty (logged) when the relative name could leave root.
std::string JoinUnder(const std::filesystem::path& root, std::string_view language, const std::string& relative) {
    // The language is checked by itself, because one such as "a/b" could still lie under root and
    // yet point into a different folder.
    if (!LevelConstants::IsSafeLanguageFolder(language)) {
        TavrixLog::ErrorLog(
            fmt::format("Level language folder '{0}' is not a plain folder name; no level is read from it.", language),
            LevelConstants::LOG_TAG);
        return {};
    }
    const auto joined = engine::io::Files::SafeJoin(root, relative);
    return joined ? joined->string() : std::string();
}

std::string ListName(const char* stem, int listId) { return fmt::format("{0}_{1}", stem, listId); }

}  // namespace

bool LevelConstants::IsSafeLanguageFolder(std::string_view language) {
    // Slashes are ruled out separately, since relative names in general may hold them, as the ones
    // built below do.
    return !language.empty() && language.find('/') == std::string_view::npos && engine::io::Files::IsSafeRelativeName(language);
}

std::string LevelConstants::GetLevelFileName(int levelId) { return fmt::format("{0}{1}", levelId, LEVEL_FILE_EXTENSION); }

static std::string ListPath(std::string_view language, const std::string& fileName) {
    return JoinUnder(engine::io::Files::AssetsDir(), language,
                     fmt::format("{0}/{1}/{2}", LevelConstants::LEVEL_LISTS_FOLDER_NAME, language, fileName));
}

std::string LevelConstants::GetLevelListFilePath(std::string_view language, int listId) {
    return ListPath(language, ListName(LEVEL_LIST_FILE_NAME, listId));
}

std::string LevelConstants::GetBonusLevelListFilePath(std::string_view language, int listId) {
    return ListPath(language, ListName(BONUS_LEVEL_LIST_FILE_NAME, listId));
}

std::string LevelConstants::GetDailyLevelListFilePath(std::string_view language) {
    return ListPath(language, DAILY_LEVEL_LIST_FILE_NAME);
}

std::string LevelConstants::GetSagaJourneyLevelListFilePath(std::string_view language, int listId) {
    return ListPath(language, ListName(SAGA_JOURNEY_LEVEL_LIST_FILE_NAME, listId));
}

std::string LevelConstants::GetEmbeddedLevelsPath(std::string_view language) {
    return JoinUnder(engine::io::Files::AssetsDir(), language, fmt::format("{0}/{1}", LEVELS_FOLDER_NAME, language));
}

std::string LevelConstants::GetEmbeddedLevelPath(std::string_view language, int levelId) {
    return JoinUnder(engine::io::Files::AssetsDir(), language,
                     fmt::format("{0}/{1}/{2}", LEVELS_FOLDER_NAME, language, GetLevelFileName(levelId)));
}

std::string LevelConstants::GetDownloadedLevelPath(std::string_view language, int levelId) {
    return JoinUnder(engine::io::Files::PersistentDir(), language,
                     fmt::format("{0}/{1}/{2}", DownloadedLevelsDirectoryName, language, GetLevelFileName(levelId)));
}

std::string LevelConstants::GetSagaJourneyLevelFilePath(std::string_view language, int levelId) {
    return JoinUnder(engine::io::Files::AssetsDir(), language,
                     fmt::format("{0}/{1}/{2}", SAGA_JOURNEY_LEVELS_FOLDER_NAME, language, GetLevelFileName(levelId)));
}

std::string LevelConstants::GetRemoteLevelRelativePath(std::string_view language, int levelId) {
    // This path is appended to a host address and not joined to a local folder, so it does not
    // pass through JoinUnder and repeats the language check itself.
    if (!IsSafeLanguageFolder(language)) {
        TavrixLog::ErrorLog(
            fmt::format("Level language folder '{0}' is not a plain folder name; no level is read from it.", language), LOG_TAG);
        return {};
    }
    return fmt::format("{0}/{1}/{2}{3}", LEVELS_FOLDER_NAME, language, levelId, LEVEL_FILE_EXTENSION);
}

int LevelConstants::ResolveLevelListIndex(int index, int listLength) {
    // Positions inside the list stay as they are, and so do 0 and negative ones; the caller has to
    // refuse those before using the result as an index.
    if (listLength <= 0 || index <= listLength) return index;
    // More than 100 entries keep their first hundred out of the loop; shorter lists loop whole.
    const int start = listLength >= ENDLESS_LEVEL_LIST_START_INDEX ? ENDLESS_LEVEL_LIST_START_INDEX : 1;
    // With 250 entries start is 101 and span 150: index 251 gives 101, 400 gives 250 and 401 gives
    // 101 again. With 30 entries start is 1 and index 31 gives 1. With exactly 101 entries span is
    // 1, so later indices all give 101.
    const int span = listLength - start + 1;
    return start + ((index - listLength - 1) % span);
}

std::vector<std::string> LevelConstants::SplitLevelList(std::string_view text) {
    std::vector<std::string> entries;
    size_t begin = 0;
    // The bound includes text.size() so that a last part without a comma after it is handled like
    // the others. After that part begin is size + 1 and the loop ends.
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(begin, end - begin);
        // Dropped parts leave no gap: "12, ,13" gives two entries, and 13 takes position 2.
        if (!part.empty() && !IsBlank(part)) entries.emplace_back(part);
        begin = end + 1;
    }
    return entries;
}
