#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// Symmetric encryption and digests over Nettle. Keys and IVs are raw bytes; hex output is
// lower case.
class Crypto {
public:
    static constexpr size_t AES_KEY_SIZE = 32;  // AES-256
    static constexpr size_t AES_IV_SIZE = 16;

    // AES-256-CBC with PKCS#7 padding. None on a wrong key or IV size, and (decrypt) on input that
    // is not a whole number of blocks or whose padding is bad.
    static std::optional<std::vector<uint8_t>> AesEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                                          std::span<const uint8_t> iv);
    static std::optional<std::vector<uint8_t>> AesDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                                          std::span<const uint8_t> iv);

    static std::string Sha1Hex(std::span<const uint8_t> data);
    static std::string Sha1Hex(std::string_view text);
    static std::string Sha256Hex(std::span<const uint8_t> data);
    static std::string Sha256Hex(std::string_view text);
    static std::string Md5Hex(std::span<const uint8_t> data);
    static std::string Md5Hex(std::string_view text);
    // A fixed 128-bit hash of a text (first half of its SHA-256): 32 hex digits. Used as the
    // download-cache version of a bundle path.
    static std::string Hash128Hex(std::string_view text);

    static std::string ToHex(std::span<const uint8_t> bytes);
    static std::optional<std::vector<uint8_t>> FromHex(std::string_view hex);  // none on bad digits
    static std::string Base64Encode(std::span<const uint8_t> bytes);
    static std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);
};

}  // namespace engine::io
