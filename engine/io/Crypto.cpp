/*
 * Wraps Nettle's AES-256-CBC and digest functions and adds hex and Base64 conversion. Both cipher
 * directions share one routine that handles key setup, chaining, padding and the wiping of
 * sensitive buffers. The digests share one template and return lowercase hex, and their text
 * overloads view the characters as bytes without copying. Malformed input to decryption or
 * decoding gives an empty optional instead of a throw. No state is kept between calls.
 */
#include "engine/io/Crypto.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>
#include <string.h>
// Nettle's own name for the key size would shadow Crypto's.
#undef AES_KEY_SIZE

#include <algorithm>

namespace engine::io {
namespace {

// Nettle rather than OpenSSL: no configuration to load and no provider to start on the first
// digest, which every start makes (bundle cache versions), and a far smaller library to map.
void EncryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    // Nettle's CBC functions call the cipher through an untyped context pointer, so the cast is
    // done here rather than on the function pointer.
    aes256_encrypt(static_cast<const aes256_ctx*>(ctx), length, dst, src);
}
void DecryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    aes256_decrypt(static_cast<const aes256_ctx*>(ctx), length, dst, src);
}

constexpr size_t BLOCK = AES_BLOCK_SIZE;

std::optional<std::vector<uint8_t>> RunAes(std::span<const uint8_t> input, std::span<const uint8_t> key,
                                           std::span<const uint8_t> iv, bool encrypt) {
    if (key.size() != Crypto::AES_KEY_SIZE || iv.size() != Crypto::AES_IV_SIZE) return std::nullopt;
    // CBC overwrites its IV buffer with the last cipher block as it runs, so it works on a copy
    // and the caller's IV stays unchanged.
    uint8_t chain[BLOCK];
    std::copy(iv.begin(), iv.end(), chain);
    aes256_ctx ctx;
    std::vector<uint8_t> out;
    if (encrypt) {
        // PKCS#7: always 1 to 16 bytes, each holding the count.
        const size_t pad = BLOCK - input.size() % BLOCK;
        std::vector<uint8_t> padded(input.begin(), input.end());
        // 5 input bytes get 11 bytes of value 11. A full 16 get 16 more, so the last byte of the
        // plaintext is always a padding count.
        padded.insert(padded.end(), pad, static_cast<uint8_t>(pad));
        out.resize(padded.size());
        aes256_set_encrypt_key(&ctx, key.data());
        cbc_encrypt(&ctx, &EncryptBlocks, BLOCK, chain, padded.size(), out.data(), padded.data());
        // This copy holds the plaintext. explicit_bzero is used because a plain memset before the
        // memory is freed may be optimized away.
        explicit_bzero(padded.data(), padded.size());
    } else {
        if (input.empty() || input.size() % BLOCK != 0) return std::nullopt;
        out.resize(input.size());
        // Decryption needs its own key schedule; the encryption one would give wrong output.
        aes256_set_decrypt_key(&ctx, key.data());
        cbc_decrypt(&ctx, &DecryptBlocks, BLOCK, chain, input.size(), out.data(), input.data());
    }
    // Wiped before the padding check so that the failure return below leaves no key schedule on
    // the stack either.
    explicit_bzero(&ctx, sizeof ctx);
    if (!encrypt) {
        const size_t pad = out.back();
        // The range test must come before the loop: a pad above 16 is invalid and could index
        // before the start of the buffer. With a last byte of 3, the final three bytes must all be
        // 3.
        bool good = pad >= 1 && pad <= BLOCK;
        for (size_t i = 0; good && i < pad; ++i) good = out[out.size() - 1 - i] == pad;
        if (!good) {
            explicit_bzero(out.data(), out.size());
            return std::nullopt;
        }
        out.resize(out.size() - pad);
    }
    return out;
}

// Nettle's hashes share the same init, update and digest steps, so the context type, the output
// size and three functions are enough to select one.
template <typename Ctx, size_t Size>
std::vector<uint8_t> Digest(std::span<const uint8_t> data, void (*init)(Ctx*), void (*update)(Ctx*, size_t, const uint8_t*),
                            void (*digest)(Ctx*, size_t, uint8_t*)) {
    Ctx ctx;
    init(&ctx);
    update(&ctx, data.size(), data.data());
    std::vector<uint8_t> out(Size);
    digest(&ctx, Size, out.data());
    return out;
}

std::span<const uint8_t> Bytes(std::string_view text) {
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::vector<uint8_t>> Crypto::AesEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                                       std::span<const uint8_t> iv) {
    return RunAes(plain, key, iv, true);
}

std::optional<std::vector<uint8_t>> Crypto::AesDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                                       std::span<const uint8_t> iv) {
    if (cipher.empty() || cipher.size() % AES_IV_SIZE != 0) return std::nullopt;
    return RunAes(cipher, key, iv, false);
}

std::string Crypto::Sha1Hex(std::span<const uint8_t> data) {
    return ToHex(Digest<sha1_ctx, SHA1_DIGEST_SIZE>(data, &sha1_init, &sha1_update, &sha1_digest));
}
std::string Crypto::Sha1Hex(std::string_view text) { return Sha1Hex(Bytes(text)); }
std::string Crypto::Sha256Hex(std::span<const uint8_t> data) {
    return ToHex(Digest<sha256_ctx, SHA256_DIGEST_SIZE>(data, &sha256_init, &sha256_update, &sha256_digest));
}
std::string Crypto::Sha256Hex(std::string_view text) { return Sha256Hex(Bytes(text)); }
std::string Crypto::Md5Hex(std::span<const uint8_t> data) {
    return ToHex(Digest<md5_ctx, MD5_DIGEST_SIZE>(data, &md5_init, &md5_update, &md5_digest));
}
std::string Crypto::Md5Hex(std::string_view text) { return Md5Hex(Bytes(text)); }

// 32 hex digits are the first 16 bytes of the SHA-256 digest, half of its full length.
std::string Crypto::Hash128Hex(std::string_view text) { return Sha256Hex(text).substr(0, 32); }

std::string Crypto::ToHex(std::span<const uint8_t> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(DIGITS[b >> 4]);
        out.push_back(DIGITS[b & 0xf]);
    }
    return out;
}

// Accepts both letter cases. Empty input is valid and gives an empty vector, while one bad digit
// rejects the whole text.
std::optional<std::vector<uint8_t>> Crypto::FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexValue(hex[i]);
        int lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

std::string Crypto::Base64Encode(std::span<const uint8_t> bytes) {
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += {ALPHABET[v >> 18], ALPHABET[(v >> 12) & 63], ALPHABET[(v >> 6) & 63], ALPHABET[v & 63]};
    }
    // One byte left gives two digits and "==", two bytes give three digits and "=". "M" becomes
    // "TQ==" and "Ma" becomes "TWE=".
    if (size_t rest = bytes.size() - i; rest > 0) {
        uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += ALPHABET[v >> 18];
        out += ALPHABET[(v >> 12) & 63];
        out += rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Crypto::Base64Decode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    size_t padding = 0;
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = value(c);
        if (v < 0 || padding > 0) return std::nullopt;  // bad digit, or data after padding
        // Older bits shift out of the top harmlessly, since only the lowest bits + 6 are still
        // needed.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
        }
    }
    // Leftover bits run 6, 4, 2, 0 over a group of four digits, so 6 means a lone digit that can't
    // form a byte. Padding may be left out: "TQ" decodes like "TQ==", and its 4 spare bits are
    // dropped.
    if (padding > 2 || bits >= 6) return std::nullopt;
    return out;
}

}  // namespace engine::io
