#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Checks a store receipt before anything is granted: the store signs each receipt's payload
// with its own key, and the game holds only the public half (the setting
// "store_receipt_public_key", base64 of the raw Ed25519 key). A receipt verifies when its
// signature is the store's and its payload names the order's product, transaction and the
// store environment this build uses.
class IAPReceiptVerifier {
public:
    static constexpr const char* PUBLIC_KEY_SETTING = "store_receipt_public_key";

    enum class Result : uint8_t {
        Valid,
        NoKey,              // the build carries no usable public key: nothing verifies
        Malformed,          // not a receipt of the store
        SignatureMismatch,  // not signed by the store, or changed after signing
        WrongProduct,
        WrongTransaction,
        WrongEnvironment,
    };

    explicit IAPReceiptVerifier(std::string publicKeyBase64);
    static IAPReceiptVerifier FromSettings();

    Result Verify(std::string_view receipt, std::string_view productId, std::string_view transactionId,
                  std::string_view environment) const;
    static const char* ToString(Result result);

private:
    std::string _publicKeyBase64;
};
