#pragma once
#include <optional>
#include <string>
#include <string_view>

// The object-storage credentials. JSON member names are the field names.
struct S3Config {
    std::string S3AccessKeyId;
    std::string S3SecretKey;
    std::string SessionToken;  // read, not used
    std::string Region;        // read, not used: the client always signs for us-east-1

    bool HasKeys() const { return !S3AccessKeyId.empty() && !S3SecretKey.empty(); }
    // None for text that is not a JSON object; missing members stay empty.
    static std::optional<S3Config> FromJson(std::string_view text);
    std::string ToJson() const;
};
