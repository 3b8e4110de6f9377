#include "engine/io/Crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace engine::io {
namespace {

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

std::optional<std::vector<uint8_t>> RunAes(std::span<const uint8_t> input, std::span<const uint8_t> key,
                                           std::span<const uint8_t> iv, bool encrypt) {
    if (key.size() != Crypto::AES_KEY_SIZE || iv.size() != Crypto::AES_IV_SIZE) return std::nullopt;
    // EVP counts in int.
    if (input.size() > static_cast<size_t>(INT32_MAX) - 64) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS#7
    std::vector<uint8_t> out(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

std::vector<uint8_t> Digest(const EVP_MD* md, std::span<const uint8_t> data) {
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    unsigned char buffer[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), buffer, &size) != 1)
        return {};
    return std::vector<uint8_t>(buffer, buffer + size);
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

std::string Crypto::Sha1Hex(std::span<const uint8_t> data) { return ToHex(Digest(EVP_sha1(), data)); }
std::string Crypto::Sha1Hex(std::string_view text) { return Sha1Hex(Bytes(text)); }
std::string Crypto::Sha256Hex(std::span<const uint8_t> data) { return ToHex(Digest(EVP_sha256(), data)); }
std::string Crypto::Sha256Hex(std::string_view text) { return Sha256Hex(Bytes(text)); }
std::string Crypto::Md5Hex(std::span<const uint8_t> data) { return ToHex(Digest(EVP_md5(), data)); }
std::string Crypto::Md5Hex(std::string_view text) { return Md5Hex(Bytes(text)); }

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
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += {ALPHABET[v >> 18], ALPHABET[(v >> 12) & 63], ALPHABET[(v >> 6) & 63], ALPHABET[v & 63]};
    }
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
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
        }
    }
    if (padding > 2 || bits >= 6) return std::nullopt;
    return out;
}

}  // namespace engine::io
