/*
 * Packs data in memory and unpacks it again, then feeds Decompress damaged or oversized input.
 * Failure shows as nullopt plus a reason in the optional error string, so an empty result remains
 * a valid success.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/Gzip.h"

using engine::io::Gzip;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(Gzip, RoundTripsTextAndBinary) {
    std::vector<uint8_t> random(300000);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(1);
    for (auto& b : random) b = static_cast<uint8_t>(rng());
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        Bytes("{\"id\":1,\"target_words\":[\"KAPI\",\"\xC4\xB0P\"]}"),
        std::vector<uint8_t>(1 << 20, 'A'),
        random,
    };
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        // Level 0 stores without compressing and 9 compresses hardest; both must still yield valid
        // gzip.
        for (int level : {0, 1, Gzip::DEFAULT_LEVEL, 9}) {
            auto packed = Gzip::Compress(inputs[i], level);
            ASSERT_TRUE(Gzip::HasGzipMagic(packed));
            EXPECT_EQ(Gzip::Decompress(packed), inputs[i]);
        }
    }
    EXPECT_EQ(Gzip::DecompressText(Gzip::CompressText("null")), "null");
}

TEST(Gzip, ConcatenatedMembersAreJoined) {
    auto a = Gzip::CompressText("abc");
    auto b = Gzip::CompressText("def");
    a.insert(a.end(), b.begin(), b.end());
    EXPECT_EQ(Gzip::DecompressText(a), "abcdef");
}

TEST(Gzip, DamagedInputGivesNoneWithAReason) {
    const auto good = Gzip::CompressText(std::string(10000, 'x') + "tail");
    auto badCrc = good;
    // The trailer is 8 bytes, CRC-32 then length, both little-endian, so size - 6 is the third CRC
    // byte.
    badCrc[badCrc.size() - 6] ^= 0x01;  // inside the CRC-32 of the trailer
    auto badLength = good;
    // The last byte is the top of the length field: flipping its low bit claims 10004 + 16777216
    // bytes.
    badLength[badLength.size() - 1] ^= 0x01;
    auto badBody = good;
    // Index 12 lies past the fixed 10-byte gzip header.
    badBody[12] ^= 0xff;
    auto trailingGarbage = good;
    trailingGarbage.push_back('!');

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // "trailer cut" loses just the 4 length bytes, so the data and its CRC are still complete.
    const Case cases[] = {
        {"empty", {}},
        {"plain text", Bytes("{\"id\":1}")},
        {"magic only", {0x1f, 0x8b}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"trailer cut", std::vector<uint8_t>(good.begin(), good.end() - 4)},
        {"bad crc", badCrc},
        {"bad length", badLength},
        {"bad body", badBody},
        {"trailing garbage", trailingGarbage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(Gzip::Decompress(c.bytes, Gzip::DEFAULT_MAX_OUTPUT, &error), std::nullopt);
        EXPECT_FALSE(error.empty());
    }
}

TEST(Gzip, OutputCapStopsABomb) {
    // 64 MiB + 1 of zeros packs into about 64 KiB.
    const std::vector<uint8_t> huge(Gzip::DEFAULT_MAX_OUTPUT + 1, 0);
    const auto bomb = Gzip::Compress(huge, 9);
    // Shows that the packed input is small, so the refusal below must come from the output size.
    ASSERT_LT(bomb.size(), 200u * 1024);
    std::string error;
    EXPECT_EQ(Gzip::Decompress(bomb, Gzip::DEFAULT_MAX_OUTPUT, &error), std::nullopt);
    EXPECT_NE(error.find("limit"), std::string::npos);

    const auto small = Gzip::Compress(std::vector<uint8_t>(1000, 'z'));
    // The cap is inclusive: 1000 bytes fail at 999 and pass at exactly 1000.
    EXPECT_EQ(Gzip::Decompress(small, 999), std::nullopt);
    EXPECT_EQ(Gzip::Decompress(small, 1000)->size(), 1000u);
}

}  // namespace
