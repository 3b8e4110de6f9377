// Fuzzes the level file decoding path and the board rules behind it: whatever a downloaded
// level holds, reading it must log and refuse, or give a level the rules can play.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "FuzzQuiet.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"

namespace {

// The JSON as a gzip file of stored blocks: what a compressor writes at level 0, without the
// quarter of a megabyte of compressor state each run would otherwise allocate and clear.
std::vector<uint8_t> StoredGzip(std::string_view json) {
    std::vector<uint8_t> file = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 0xff};
    file.reserve(file.size() + json.size() + 5 * (json.size() / 65535 + 1) + 8);
    size_t at = 0;
    do {
        const size_t length = std::min<size_t>(json.size() - at, 65535);
        const bool last = at + length == json.size();
        file.push_back(last ? 1 : 0);
        for (const size_t half : {length, length ^ 0xffff}) {
            file.push_back(static_cast<uint8_t>(half & 0xff));
            file.push_back(static_cast<uint8_t>(half >> 8));
        }
        file.insert(file.end(), json.begin() + static_cast<std::ptrdiff_t>(at),
                    json.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < json.size());
    const auto put32 = [&file](uLong value) {
        for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<uint8_t>(value >> shift));
    };
    put32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(json.data()), static_cast<uInt>(json.size())));
    put32(static_cast<uLong>(json.size()));
    return file;
}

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
    // Every refused level logs an error: written out, each run would cost a write to the terminal.
    fuzzsupport::Quiet("level-codec");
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
        const auto bytes = StoredGzip(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
        level = LevelCompressionUtility::ReadLevelFile(bytes);
    }
    if (level) Play(*level);
    // A won level sends an analytics event, which waits in the cache for a service that never
    // starts here: kept, it leaves each winning input owing frees, and libFuzzer then reruns the
    // input under its leak check and scans the heap.
    TavrixAnalytics::ResetForTests();
    return 0;
}
