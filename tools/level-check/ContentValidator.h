#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Checks a whole content tree: every language's level lists (campaign, daily, bonus, the saga
// chain) point at level files that exist where the game looks for them, and every level file
// under the assets folder and the remote content folder passes LevelValidator.
class ContentValidator {
public:
    struct Report {
        std::vector<std::string> Problems;  // "<path>: <what is wrong>"
        int LanguageCount = 0;
        int LevelFileCount = 0;
        int ListFileCount = 0;
    };

    // dataDir is the read-only assets folder (holding LevelLists, Levels, SagaJourneyLevels);
    // remoteDir, when given, the folder laid out as the content hosts serve it
    // (<build>/<platform>/Levels/<language>/<id>.level).
    static Report Check(const std::filesystem::path& dataDir, const std::optional<std::filesystem::path>& remoteDir);

    // Validates one level file; the id is taken from its name when that is a level id.
    static std::vector<std::string> CheckLevelFile(const std::filesystem::path& file);
};
