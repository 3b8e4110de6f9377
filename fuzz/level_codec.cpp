// Fuzzes the level file decoding path and the board rules behind it: whatever a downloaded
// level holds, reading it must log and refuse, or give a level the rules can play.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {

void Play(const LevelData& level) {
    char16_t letter = 0;
    LevelDataExtensions::TryGetLetterAt(&level, 0, 0, letter);
    LevelDataExtensions::GetTargetWordLetterCount(&level);

    WordPathService paths;
    paths.FindWordPaths(level);
    WordGrid grid;
    grid.Initialize(level, GridLayoutRuleset(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), nullptr, GameMode::Campaign);
    grid.BuildCells(level, paths);
    ObjectiveService objectives;
    objectives.SetObjectives(level.TargetWords, level.ExtraWords);
    objectives.SetWordGrid(&grid);
    ObstacleService obstacles;
    obstacles.Bind(&objectives, &paths);
    obstacles.SetWordGrid(&grid);
    obstacles.Setup(level);
    // A few collects in level order, as a player would.
    int collects = 0;
    while (!objectives.PendingTargetWords().empty() && collects++ < 4) {
        const std::u16string word = objectives.PendingTargetWords().front();
        if (objectives.TryCollect(word) != CollectResult::Collected) break;
        grid.ApplyUsageCounts(paths.ConsumeTargetWordUsage(word, objectives.PendingTargetWords()), paths);
        objectives.AreObjectivesFinished();
    }
    obstacles.Reset();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TavrixLog::SetPersistentDirForTests(std::filesystem::temp_directory_path() / "letterbreak-fuzz-level-codec");
    TavrixLog::SetFileLoggingActive(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        LevelCompressionUtility::ReadLevelFile({});
        return 0;
    }
    std::unique_ptr<LevelData> level;
    if (data[0] & 1) {
        // The real path: the bytes are the file.
        level = LevelCompressionUtility::ReadLevelFile(std::span<const uint8_t>(data + 1, size - 1));
    } else {
        // The JSON behind the gzip layer, so mutations reach the reader directly.
        const auto bytes = LevelCompressionUtility::CompressJson(
            std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
        level = LevelCompressionUtility::ReadLevelFile(bytes);
    }
    if (level) Play(*level);
    return 0;
}
