/*
 * Converts levels between gzip-compressed JSON and LevelData. Reading runs from DecompressToJson
 * through ParseLevelJson, which report problems by throwing; ReadLevelFile wraps both, corrects
 * word types, checks that the level can be played and turns an exception into a log line and a
 * null result. Writing runs from SerializeLevelData to CompressJson. Strings are UTF-16 in
 * LevelData and UTF-8 in JSON, so both directions pass through the two converters below.
 */
#include "ResourcesScope/Utility/LevelCompressionUtility.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "GameplayScope/Board/Obstacles/ObstacleDataJsonConverter.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "ResourcesScope/Utility/LevelJsonFields.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonText.h"

namespace {

// The parser has already checked the UTF-8 of every string, so this only decodes.
std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough in all cases: no UTF-8 sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The fallback for a byte that begins no complete sequence: one replacement character,
        // then on to the next byte, so the loop always advances.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b >> 5) == 0x6 && i + 1 < text.size()) {
            // The lead byte gives the high bits and the next byte the low six: C3 A9 becomes (3 <<
            // 6) | 0x29 = 0xE9.
            cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((b >> 4) == 0xE && i + 2 < text.size()) {
            cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((b >> 3) == 0x1E && i + 3 < text.size()) {
            cp = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
            len = 4;
        }
        if (cp >= 0x10000) {
            // Values beyond 16 bits need a surrogate pair. For 0x1F600 the rest is 0xF600; its
            // upper ten bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The reverse of the split above: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra increment skips the second half of the pair.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate cannot be written as UTF-8
        }
        // The number of bytes follows from the size of the value. 0xE9 needs two: 0xC0 | 3 = C3
        // and 0x80 | 0x29 = A9.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// A missing member and an explicit null both read as an empty string; a value of another type
// throws.
std::u16string ReadString(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = level_json::Find(object, key);
    if (value == nullptr || value->is_null()) return {};
    if (!value->is_string()) {
        throw std::runtime_error(fmt::format("Member \"{0}\" is not a string: {1}", key, engine::io::DescribeJson(*value)));
    }
    return Utf8ToUtf16(value->get_ref<const std::string&>());
}

// Handed to ReadEnum as the lookup for types written as names. Letter case does not matter, and an
// unknown name gives none.
std::optional<int32_t> WordTypeByName(const std::string& name) {
    if (level_json::EqualsIgnoreCase(name, "Normal")) return 0;
    if (level_json::EqualsIgnoreCase(name, "Rare")) return 1;
    if (level_json::EqualsIgnoreCase(name, "Hard")) return 2;
    return std::nullopt;
}

// A missing or null list gives none, while an empty array gives an empty list. WordsToJson keeps
// the two apart when writing.
std::optional<std::vector<WordEntry>> ReadWords(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = level_json::Find(object, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (!value->is_array()) {
        throw std::runtime_error(fmt::format("Member \"{0}\" is not an array.", key));
    }
    std::vector<WordEntry> words;
    words.reserve(value->size());
    for (const auto& element : *value) {
        // One bad entry rejects the whole list, as skipping it would silently change the level.
        if (element.is_null()) {
            throw std::runtime_error(fmt::format("Word list \"{0}\" holds a null entry.", key));
        }
        if (!element.is_object()) {
            throw std::runtime_error(fmt::format("Word list \"{0}\" holds an entry that is not an object: {1}", key,
                                                 engine::io::DescribeJson(element)));
        }
        WordEntry entry;
        entry.Word = ReadString(element, "word");
        // Without a type the entry keeps the default of WordEntry. A number above Hard is not
        // corrected here but in NormalizeHardWordTypes.
        if (const nlohmann::json* type = level_json::Find(element, "type")) {
            entry.Type = static_cast<WordType>(level_json::ReadEnum(*type, "WordType", WordTypeByName));
        }
        words.push_back(std::move(entry));
    }
    return words;
}

// The ordered JSON type keeps members in the order they are added, so equal lists give equal text.
nlohmann::ordered_json WordsToJson(const std::optional<std::vector<WordEntry>>& words) {
    if (!words) return nullptr;
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& entry : *words) {
        nlohmann::ordered_json e = nlohmann::ordered_json::object();
        e["word"] = Utf16ToUtf8(entry.Word);
        e["type"] = static_cast<int32_t>(entry.Type);
        array.push_back(std::move(e));
    }
    return array;
}

}  // namespace

std::string LevelCompressionUtility::DecompressToJson(std::span<const uint8_t> bytes) {
    std::string reason;
    // MAX_JSON_BYTES is passed as the limit for the unpacked text, since a small gzip stream can
    // expand to a very large one.
    auto text = engine::io::Gzip::DecompressText(bytes, MAX_JSON_BYTES, &reason);
    if (!text) throw std::runtime_error(fmt::format("The gzip stream is damaged ({0}).", reason.empty() ? "unreadable" : reason));
    // Drops a leading UTF-8 byte order mark, so the text begins with the JSON itself. The length
    // is tested before the three bytes are read.
    if (text->size() >= 3 && static_cast<unsigned char>((*text)[0]) == 0xEF && static_cast<unsigned char>((*text)[1]) == 0xBB &&
        static_cast<unsigned char>((*text)[2]) == 0xBF) {
        text->erase(0, 3);
    }
    // The string sits inside an optional, so without the move it would be copied.
    return std::move(*text);
}

// Gives null only for the JSON literal null; text that is malformed or of the wrong shape throws.
std::unique_ptr<LevelData> LevelCompressionUtility::ParseLevelJson(std::string_view json) {
    nlohmann::json root;
    try {
        root = engine::io::ParseJson(json);
    } catch (const nlohmann::json::exception& e) {
        // Rethrown as a runtime error, the type the other checks here throw, so callers need not
        // know the JSON library's exceptions.
        throw std::runtime_error(e.what());
    }
    if (root.is_null()) return nullptr;
    if (!root.is_object()) throw std::runtime_error("The level text is not a JSON object.");

    auto level = std::make_unique<LevelData>();
    level->Id = level_json::ReadInt32(root, "id");
    level->Width = level_json::ReadInt32(root, "width");
    level->Height = level_json::ReadInt32(root, "height");
    level->TargetWords = ReadWords(root, "target_words");
    level->ExtraWords = ReadWords(root, "extra_words");
    level->Letters = ReadString(root, "letters");
    if (const nlohmann::json* obstacles = level_json::Find(root, "obstacles"); obstacles && !obstacles->is_null()) {
        if (!obstacles->is_array()) throw std::runtime_error("Member \"obstacles\" is not an array.");
        // Created before the loop, so an empty array stays distinct from a missing list, which
        // leaves Obstacles unset.
        level->Obstacles.emplace();
        level->Obstacles->reserve(obstacles->size());
        for (const auto& element : *obstacles) level->Obstacles->push_back(ObstacleDataJsonConverter::ReadJson(element));
    }
    return level;
}

std::unique_ptr<LevelData> LevelCompressionUtility::DecompressLevelData(std::span<const uint8_t> bytes) {
    return ParseLevelJson(DecompressToJson(bytes));
}

// Uses the member names ParseLevelJson looks for. Absent lists are written as null instead of
// being left out, and both forms read back as absent.
std::string LevelCompressionUtility::SerializeLevelData(const LevelData& levelData) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["id"] = levelData.Id;
    root["width"] = levelData.Width;
    root["height"] = levelData.Height;
    root["target_words"] = WordsToJson(levelData.TargetWords);
    root["extra_words"] = WordsToJson(levelData.ExtraWords);
    root["letters"] = Utf16ToUtf8(levelData.Letters);
    if (levelData.Obstacles) {
        nlohmann::ordered_json obstacles = nlohmann::ordered_json::array();
        for (const auto& obstacle : *levelData.Obstacles) obstacles.push_back(ObstacleDataJsonConverter::ToJson(obstacle.get()));
        root["obstacles"] = std::move(obstacles);
    } else {
        root["obstacles"] = nullptr;
    }
    // The -1 puts everything on one line, and false leaves non-ASCII characters as UTF-8. With the
    // replace handler, invalid UTF-8 in a string is substituted instead of making dump throw.
    return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<uint8_t> LevelCompressionUtility::CompressJson(std::string_view json) {
    return engine::io::Gzip::CompressText(json, 9);  // the smallest files: levels ship by download
}

std::vector<uint8_t> LevelCompressionUtility::CompressLevelData(const LevelData& levelData) {
    return CompressJson(SerializeLevelData(levelData));
}

void LevelCompressionUtility::NormalizeHardWordTypes(std::optional<std::vector<WordEntry>>& words) {
    if (!words) return;
    for (auto& entry : *words) {
        // Only values above Hard change: a type read as 5 becomes Hard, while lower ones stay as
        // they were read.
        if (static_cast<int32_t>(entry.Type) > static_cast<int32_t>(WordType::Hard)) entry.Type = WordType::Hard;
    }
}

// Failures of decoding or checking do not leave as exceptions: the result is null, the reason is
// logged and, if error is given, stored there. On success error is not written, so test the
// returned pointer.
std::unique_ptr<LevelData> LevelCompressionUtility::ReadLevelFile(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        TavrixLog::ErrorLog(EMPTY_BYTES_MESSAGE, LOG_TAG);
        if (error) *error = EMPTY_BYTES_MESSAGE;
        return nullptr;
    }
    try {
        auto level = DecompressLevelData(bytes);
        // Thrown instead of returned, so this case is logged and reported by the handler below
        // like the others.
        if (!level) throw std::runtime_error("The level text is the JSON literal null.");
        // Corrected before the playability check, so that check sees the types the game will use.
        NormalizeHardWordTypes(level->TargetWords);
        NormalizeHardWordTypes(level->ExtraWords);
        // A level that can never end would hold the campaign for good.
        if (auto reason = LevelDataExtensions::FindUnplayableReason(*level)) throw std::runtime_error(*reason);
        return level;
    } catch (const std::exception& e) {
        std::string line = std::string(DECODE_FAILED_PREFIX) + e.what();
        TavrixLog::ErrorLog(line, LOG_TAG);
        // Moved only after it has been logged, since the text may be gone from the local string
        // afterwards.
        if (error) *error = std::move(line);
        return nullptr;
    }
}
