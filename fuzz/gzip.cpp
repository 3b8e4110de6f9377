// Fuzzes gzip decoding with its size cap. The first byte picks the cap and how the rest is used:
// as a stream as it stands, or as a payload compressed here and then cut short or doubled, so
// that mutations also reach streams whose headers and checksums are right.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "FuzzQuiet.h"
#include "engine/io/Gzip.h"

using engine::io::Gzip;

namespace {

// A cap from tiny to the default, so both sides of the limit are reached often.
size_t Cap(uint8_t selector) {
    const unsigned bits = selector & 0x1f;
    return bits >= 24 ? Gzip::DEFAULT_MAX_OUTPUT : (size_t{1} << bits) - 1;
}

std::vector<uint8_t> Joined(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    std::vector<uint8_t> out(a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet("gzip");
    if (size == 0) {
        if (Gzip::Decompress({})) std::abort();
        return 0;
    }
    const size_t cap = Cap(data[0]);
    const int mode = (data[0] >> 5) & 3;
    const std::span<const uint8_t> rest(data + 1, size - 1);

    if (mode == 0) {
        std::string error;
        auto out = Gzip::Decompress(rest, cap, &error);
        if (!out) {
            if (error.empty()) std::abort();
            return 0;
        }
        if (out->size() > cap || !Gzip::HasGzipMagic(rest)) std::abort();
        // What decoded re-encodes and decodes to the same bytes, with the cap exactly its size.
        auto again = Gzip::Decompress(Gzip::Compress(*out), out->size());
        if (!again || *again != *out) std::abort();
        auto text = Gzip::DecompressText(rest, cap);
        if (!text || text->size() != out->size()) std::abort();
        return 0;
    }

    if (rest.empty()) return 0;
    const std::span<const uint8_t> payload = rest.subspan(1);
    const std::vector<uint8_t> stream = Gzip::Compress(payload, rest[0] % 10);
    if (stream.empty()) std::abort();

    if (mode == 1) {
        // Whole: exactly the payload while it fits the cap, refused once it does not.
        auto out = Gzip::Decompress(stream, cap);
        if (payload.size() <= cap ? (!out || !std::equal(out->begin(), out->end(), payload.begin(), payload.end()))
                                  : out.has_value()) {
            std::abort();
        }
    } else if (mode == 2) {
        // Cut anywhere before its end, a single stream must be refused.
        const size_t cut = rest[0] * stream.size() / 256;
        if (Gzip::Decompress(std::span(stream).first(cut), cap)) std::abort();
    } else {
        // Two members join; anything but a member after the first is damage.
        const size_t half = payload.size() / 2;
        const std::vector<uint8_t> two =
            Joined(Gzip::Compress(payload.first(half)), Gzip::Compress(payload.subspan(half)));
        auto out = Gzip::Decompress(two);
        if (!out || !std::equal(out->begin(), out->end(), payload.begin(), payload.end())) std::abort();
        std::vector<uint8_t> tail = stream;
        tail.push_back(rest[0] == 0x1f ? 0 : rest[0]);
        if (Gzip::Decompress(tail)) std::abort();
    }
    return 0;
}
