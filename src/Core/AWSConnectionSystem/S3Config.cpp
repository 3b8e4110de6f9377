/*
 * Converts the credentials to and from a JSON object of four string members.
 */
#include "Core/AWSConnectionSystem/S3Config.h"

#include <nlohmann/json.hpp>

std::optional<S3Config> S3Config::FromJson(std::string_view text) {
    // With exceptions off, malformed text yields a discarded value, which fails the object check
    // below. Members that are not strings read as empty.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto read = [&json](const char* name) {
        const auto it = json.find(name);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    return S3Config{read("S3AccessKeyId"), read("S3SecretKey"), read("SessionToken"), read("Region")};
}

std::string S3Config::ToJson() const {
    return nlohmann::json{
        {"S3AccessKeyId", S3AccessKeyId}, {"S3SecretKey", S3SecretKey}, {"SessionToken", SessionToken}, {"Region", Region}}
        .dump();
}
