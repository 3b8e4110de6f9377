/*
 * Packs and unpacks gzip data in memory by running zlib over a fixed buffer and appending each
 * filled piece to a growing vector. Input is handed over in bounded pieces because zlib's counters
 * are narrower than size_t. The text calls only convert types around the byte calls, and unpacking
 * checks the magic bytes before it starts a decoder.
 */
#include "engine/io/Gzip.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <zlib.h>

namespace engine::io {
namespace {

constexpr int GZIP_WINDOW_BITS = 15 + 16;  // 32 KiB window, gzip header and trailer
constexpr size_t CHUNK = 64 * 1024;
// zlib counts in uInt; feed huge inputs in pieces.
constexpr size_t MAX_FEED = std::numeric_limits<uInt>::max() / 2;

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

bool Gzip::HasGzipMagic(std::span<const uint8_t> data) { return data.size() >= 2 && data[0] == 0x1f && data[1] == 0x8b; }

// An empty result means failure, since even empty input packs to a header and trailer. The level
// is clamped, so 12 becomes 9 and -1 becomes 0 (stored) instead of selecting zlib's default.
std::vector<uint8_t> Gzip::Compress(std::span<const uint8_t> data, int level) {
    z_stream zs{};
    level = std::clamp(level, 0, 9);
    if (deflateInit2(&zs, level, Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::vector<uint8_t> out;
    // Only a first guess, capped at 64 MiB so that a huge input does not reserve its whole bound
    // at once; the vector grows past it if needed.
    out.reserve(std::min<size_t>(deflateBound(&zs, static_cast<uLong>(std::min(data.size(), MAX_FEED))), 1u << 26));
    size_t offset = 0;
    int rc = Z_OK;
    uint8_t buffer[CHUNK];
    do {
        size_t feed = std::min(data.size() - offset, MAX_FEED);
        zs.next_in = const_cast<Bytef*>(data.data() + offset);
        zs.avail_in = static_cast<uInt>(feed);
        offset += feed;
        // Z_FINISH may go only with the last piece, as it makes deflate write the trailer. Empty
        // input gets it on the first pass, which the do-while guarantees.
        int flush = offset == data.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = buffer;
            zs.avail_out = sizeof buffer;
            rc = deflate(&zs, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
    } while (offset < data.size());
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

std::vector<uint8_t> Gzip::CompressText(std::string_view text, int level) {
    return Compress(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), level);
}

std::optional<std::vector<uint8_t>> Gzip::Decompress(std::span<const uint8_t> data, size_t maxOutput, std::string* error) {
    if (!HasGzipMagic(data)) {
        SetError(error, "not a gzip stream");
        return std::nullopt;
    }
    z_stream zs{};
    if (inflateInit2(&zs, GZIP_WINDOW_BITS) != Z_OK) {
        SetError(error, "cannot start the decoder");
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    uint8_t buffer[CHUNK];
    size_t offset = 0;
    bool memberEnded = false;
    std::optional<std::string> failure;
    while (!failure) {
        if (zs.avail_in == 0) {
            if (offset == data.size()) break;
            size_t feed = std::min(data.size() - offset, MAX_FEED);
            zs.next_in = const_cast<Bytef*>(data.data() + offset);
            zs.avail_in = static_cast<uInt>(feed);
            offset += feed;
        }
        // Reached only with input left, because the check above ends the loop when a member ends
        // exactly at the end of the data. Zero padding after a member is therefore refused. The
        // reset keeps the input position, so the next member starts where the last one stopped.
        if (memberEnded) {
            // Another member follows; anything else after the first is damage.
            if (zs.avail_in >= 1 && zs.next_in[0] != 0x1f) {
                failure = "data after the end of the stream";
                break;
            }
            inflateReset(&zs);
            memberEnded = false;
        }
        zs.next_out = buffer;
        zs.avail_out = sizeof buffer;
        int rc = inflate(&zs, Z_NO_FLUSH);
        size_t produced = sizeof buffer - zs.avail_out;
        // Tested before the append, so out never exceeds the limit, which covers all members
        // together. With a limit of 100000, a first full buffer of 65536 passes and a second,
        // making 131072, fails.
        if (out.size() + produced > maxOutput) {
            failure = fmt::format("inflates past the limit of {0} bytes", maxOutput);
            break;
        }
        out.insert(out.end(), buffer, buffer + produced);
        if (rc == Z_STREAM_END) {
            memberEnded = true;
        } else if (rc == Z_BUF_ERROR) {
            // No progress possible: input ran out mid-stream (checked below) or output is full.
            if (zs.avail_in == 0 && offset == data.size()) break;
        } else if (rc != Z_OK) {
            failure = zs.msg ? std::string(zs.msg) : fmt::format("zlib error {0}", rc);
        }
    }
    inflateEnd(&zs);
    // Running out of input also ends the loop without a failure, so memberEnded is what tells a
    // complete stream from one cut short.
    if (!failure && !memberEnded) failure = "truncated stream";
    if (failure) {
        SetError(error, *failure);
        return std::nullopt;
    }
    return out;
}

// The bytes are copied as they are, with no check that they form valid UTF-8.
std::optional<std::string> Gzip::DecompressText(std::span<const uint8_t> data, size_t maxOutput, std::string* error) {
    auto bytes = Decompress(data, maxOutput, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine::io
