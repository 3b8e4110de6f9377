/*
 * Decides whether a store receipt vouches for a given order by peeling two nested layers. The
 * outer JSON carries base64 text under "Payload" and "Signature", and the decoded payload is JSON
 * in its own right. Verify checks the signature over the decoded bytes before it parses them, then
 * compares the signed fields with the order; the first check that fails decides the Result.
 * Nothing is cached between calls, so the key text is decoded each time.
 */
#include "Core/IAPSystem/IAPReceiptVerifier.h"

#include <memory>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "engine/io/Crypto.h"
#include "engine/io/Settings.h"

namespace {
struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

bool SignatureMatches(const std::vector<uint8_t>& publicKey, const std::string& payload, const std::vector<uint8_t>& signature) {
    std::unique_ptr<EVP_PKEY, PkeyDeleter> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    if (key == nullptr) return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 hashes internally, so the digest type stays null and the whole message goes through
    // the one-shot EVP_DigestVerify. That call returns 0 for a mismatch and may return a negative
    // value for other errors, so only an exact 1 counts as a match.
    const bool ok = context != nullptr && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key.get()) == 1 &&
                    EVP_DigestVerify(context, signature.data(), signature.size(),
                                     reinterpret_cast<const uint8_t*>(payload.data()), payload.size()) == 1;
    // Freeing null is allowed, so a failed allocation takes this path too.
    EVP_MD_CTX_free(context);
    return ok;
}

// A missing key and a value that is not a string both read as empty, so unexpected JSON ends in a
// Result instead of a type exception.
std::string StringOf(const nlohmann::json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

IAPReceiptVerifier::IAPReceiptVerifier(std::string publicKeyBase64) : _publicKeyBase64(std::move(publicKeyBase64)) {}

IAPReceiptVerifier IAPReceiptVerifier::FromSettings() {
    return IAPReceiptVerifier(engine::io::Settings::Get(PUBLIC_KEY_SETTING));
}

IAPReceiptVerifier::Result IAPReceiptVerifier::Verify(std::string_view receipt, std::string_view productId,
                                                      std::string_view transactionId, std::string_view environment) const {
    const auto publicKey = engine::io::Crypto::Base64Decode(_publicKeyBase64);
    if (!publicKey || publicKey->size() != 32) return Result::NoKey;
    // With exceptions off, bad JSON gives a discarded value, which is_object rejects.
    const nlohmann::json outer = nlohmann::json::parse(receipt, nullptr, false);
    if (!outer.is_object()) return Result::Malformed;
    const auto payloadBytes = engine::io::Crypto::Base64Decode(StringOf(outer, "Payload"));
    const auto signature = engine::io::Crypto::Base64Decode(StringOf(outer, "Signature"));
    if (!payloadBytes || payloadBytes->empty() || !signature || signature->empty()) return Result::Malformed;
    const std::string payload(payloadBytes->begin(), payloadBytes->end());
    if (!SignatureMatches(*publicKey, payload, *signature)) return Result::SignatureMismatch;
    // Only what the signature covers is read from here on.
    const nlohmann::json signedPart = nlohmann::json::parse(payload, nullptr, false);
    if (!signedPart.is_object()) return Result::Malformed;
    if (StringOf(signedPart, "productId") != productId) return Result::WrongProduct;
    // A payload without a transactionId reads as empty and would equal an empty argument, so an
    // empty id is refused outright.
    if (StringOf(signedPart, "transactionId") != transactionId || transactionId.empty()) return Result::WrongTransaction;
    if (StringOf(signedPart, "environment") != environment) return Result::WrongEnvironment;
    return Result::Valid;
}

const char* IAPReceiptVerifier::ToString(Result result) {
    switch (result) {
        case Result::Valid: return "valid";
        case Result::NoKey: return "no verification key";
        case Result::Malformed: return "malformed receipt";
        case Result::SignatureMismatch: return "signature does not match";
        case Result::WrongProduct: return "receipt is for another product";
        case Result::WrongTransaction: return "receipt is for another transaction";
        case Result::WrongEnvironment: return "receipt is from another store environment";
    }
    return "unknown";
}
