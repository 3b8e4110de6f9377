#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ResourcesScope/Data/LevelData.h"

// The level file codec: gzip around UTF-8 JSON holding one LevelData record.
//
// The game reads every level file through ReadLevelFile, whatever the mode. The lower
// operations throw std::runtime_error on damaged input; ReadLevelFile never throws.
class LevelCompressionUtility {
public:
    static constexpr const char* LOG_TAG = "LevelResourcesManager";
    static constexpr const char* EMPTY_BYTES_MESSAGE = "Level file bytes are empty.";
    static constexpr const char* DECODE_FAILED_PREFIX = "Failed to decompress level data: ";
    // A level is a few kilobytes; anything inflating past this is refused as damaged.
    static constexpr size_t MAX_JSON_BYTES = 2u * 1024 * 1024;

    // ---- decoding ----
    // Gunzips and parses. Null when the JSON text is the literal null.
    static std::unique_ptr<LevelData> DecompressLevelData(std::span<const uint8_t> bytes);
    // Gunzips and returns the UTF-8 text (a leading byte-order mark is dropped).
    static std::string DecompressToJson(std::span<const uint8_t> bytes);
    // Parses level JSON text. Null for the literal null.
    static std::unique_ptr<LevelData> ParseLevelJson(std::string_view json);

    // ---- encoding (tools only; the game never writes levels) ----
    static std::vector<uint8_t> CompressLevelData(const LevelData& levelData);
    static std::vector<uint8_t> CompressJson(std::string_view json);
    // Compact JSON, members in record order, word types as numbers.
    static std::string SerializeLevelData(const LevelData& levelData);

    // ---- the single decoding path ----
    // Empty bytes: logs "Level file bytes are empty." and gives null. Otherwise decodes and
    // folds word types above Hard into Hard; any failure (damaged gzip, bad UTF-8 or JSON, a
    // refused obstacle, the literal null, a level that cannot be played) logs "Failed to decompress level data: <reason>" and
    // gives null. Errors go to TavrixLog under "LevelResourcesManager". error (if given)
    // receives the logged line. The caller hands the result to its callback exactly once.
    static std::unique_ptr<LevelData> ReadLevelFile(std::span<const uint8_t> bytes, std::string* error = nullptr);

    // Sets every Type above Hard to Hard; values below Normal are kept. Null lists are skipped.
    static void NormalizeHardWordTypes(std::optional<std::vector<WordEntry>>& words);
};
