#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// The standard gzip container (deflate) over zlib.
class Gzip {
public:
    static constexpr int DEFAULT_LEVEL = 6;                          // zlib's balanced level
    static constexpr size_t DEFAULT_MAX_OUTPUT = 64u * 1024 * 1024;  // guards against bombs

    static std::vector<uint8_t> Compress(std::span<const uint8_t> data, int level = DEFAULT_LEVEL);
    static std::vector<uint8_t> CompressText(std::string_view text, int level = DEFAULT_LEVEL);

    // None when the input is not gzip, is damaged or truncated (CRC and length are checked), or
    // would inflate past maxOutput bytes. Concatenated members are joined. error (if given)
    // receives a short reason.
    static std::optional<std::vector<uint8_t>> Decompress(std::span<const uint8_t> data, size_t maxOutput = DEFAULT_MAX_OUTPUT,
                                                          std::string* error = nullptr);
    static std::optional<std::string> DecompressText(std::span<const uint8_t> data, size_t maxOutput = DEFAULT_MAX_OUTPUT,
                                                     std::string* error = nullptr);

    static bool HasGzipMagic(std::span<const uint8_t> data);  // first two bytes 1f 8b
};

}  // namespace engine::io
