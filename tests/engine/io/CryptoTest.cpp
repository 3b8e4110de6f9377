/*
 * Checks AES-256 in CBC mode, digests, and the hex and Base64 codecs against known values and by
 * round trips. Refused input comes back as nullopt, which the tests compare against directly. The
 * AES tests share one key and one initialization vector, both decoded by Crypto::FromHex at
 * program start.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/Crypto.h"

using engine::io::Crypto;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }
// Dereferences the result unchecked, so pass only well-formed hex.
std::vector<uint8_t> Hex(std::string_view s) { return *Crypto::FromHex(s); }

const std::vector<uint8_t> KEY = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::vector<uint8_t> IV = Hex("000102030405060708090a0b0c0d0e0f");

TEST(Crypto, AesMatchesTheStandardVectorAndRoundTrips) {
    // First block of the NIST CBC-AES256 example; PKCS#7 adds one full padding block after it.
    auto cipher = Crypto::AesEncrypt(Hex("6bc1bee22e409f96e93d7e117393172a"), KEY, IV);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(Crypto::ToHex(std::span(*cipher).first(16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");

    // The sizes lie around the 16-byte block boundary, where padding changes the block count.
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> plain(size);
        for (size_t i = 0; i < size; ++i) plain[i] = static_cast<uint8_t>(i * 7);
        auto encrypted = Crypto::AesEncrypt(plain, KEY, IV);
        ASSERT_TRUE(encrypted);
        // Padding adds 1 to 16 bytes, so 15 bytes become 16, but 16 become 32.
        EXPECT_EQ(encrypted->size(), (size / 16 + 1) * 16);
        EXPECT_EQ(Crypto::AesDecrypt(*encrypted, KEY, IV), plain);
    }
}

TEST(Crypto, AesRefusesBadSizesAndBadPadding) {
    // 19 bytes: the second block ends in thirteen padding bytes of 0x0d.
    auto cipher = *Crypto::AesEncrypt(Bytes("{\"bucket\":\"levels\"}"), KEY, IV);
    ASSERT_EQ(cipher.size(), 32u);
    // Sixteen bytes would be a valid AES-128 key, yet it is refused here.
    const std::vector<uint8_t> shortKey(16, 1);
    const std::vector<uint8_t> shortIv(8, 1);
    EXPECT_EQ(Crypto::AesEncrypt(Bytes("x"), shortKey, IV), std::nullopt);
    EXPECT_EQ(Crypto::AesEncrypt(Bytes("x"), KEY, shortIv), std::nullopt);
    EXPECT_EQ(Crypto::AesDecrypt(cipher, shortKey, IV), std::nullopt);
    EXPECT_EQ(Crypto::AesDecrypt({}, KEY, IV), std::nullopt);
    EXPECT_EQ(Crypto::AesDecrypt(std::span(cipher).first(cipher.size() - 1), KEY, IV), std::nullopt);

    // In CBC a flipped byte of the previous block flips the same byte of the plain text: the last
    // padding byte becomes 0x0d ^ 0x5a, which is no valid padding.
    auto badPadding = cipher;
    // Byte 15 ends the first block and so alters the last byte of the second: 0x0d ^ 0x5a is 0x57,
    // or 87, more than the 16 that padding allows.
    badPadding[15] ^= 0x5a;
    EXPECT_EQ(Crypto::AesDecrypt(badPadding, KEY, IV), std::nullopt);
}

TEST(Crypto, DigestsMatchKnownValues) {
    EXPECT_EQ(Crypto::Sha1Hex(std::string_view("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Crypto::Sha256Hex(std::string_view("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crypto::Md5Hex(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    // The 128-bit hash is the first half of the SHA-256 digest above.
    EXPECT_EQ(Crypto::Hash128Hex("abc"), "ba7816bf8f01cfea414140de5dae2223");
}

TEST(Crypto, HexAndBase64RoundTripAndRefuseBadInput) {
    // The explicit length keeps the leading zero byte, where a C string would end.
    const auto data = Bytes(std::string("\x00\xff\x10hello", 8));
    EXPECT_EQ(Crypto::FromHex(Crypto::ToHex(data)), data);
    EXPECT_EQ(Crypto::FromHex("abc"), std::nullopt);
    EXPECT_EQ(Crypto::FromHex("zz"), std::nullopt);
    // Lengths 0 to 6 cover each remainder modulo 3, and so each amount of "=" padding.
    for (std::string_view text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(Bytes(text))), Bytes(text)) << text;
    }
    EXPECT_EQ(Crypto::Base64Encode(Bytes("foobar")), "Zm9vYmFy");
    EXPECT_EQ(Crypto::Base64Encode(Bytes("fo")), "Zm8=");
    // Line breaks are skipped, but other foreign characters are refused, as is data after the
    // padding.
    EXPECT_EQ(Crypto::Base64Decode("Zm9v\nYmE="), Bytes("fooba"));
    EXPECT_EQ(Crypto::Base64Decode("Zm9v!"), std::nullopt);
    EXPECT_EQ(Crypto::Base64Decode("Zg==Zg"), std::nullopt);
}

}  // namespace
