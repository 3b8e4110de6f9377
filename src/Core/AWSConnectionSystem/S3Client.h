#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/AWSConnectionSystem/S3Config.h"
#include "engine/net/HttpRequest.h"

// The object-storage client of one bucket: path-style requests to the configured endpoint,
// signed with the credentials by libcurl's own Signature Version 4, region us-east-1. Each call
// returns a request that is already sent; the caller waits for it and reads the answer.
// Main thread only.
class S3Client {
public:
    static constexpr const char* REGION = "us-east-1";
    static constexpr const char* SIGV4_PROVIDER = "aws:amz:us-east-1:s3";
    static constexpr double REQUEST_TIMEOUT_SECONDS = 60.0;

    S3Client(std::string endpoint, std::string bucket, S3Config credentials,
             double requestTimeoutSeconds = REQUEST_TIMEOUT_SECONDS);

    std::unique_ptr<engine::net::HttpRequest> PutObject(std::string_view key, std::vector<uint8_t> bytes,
                                                        std::string_view contentType) const;
    std::unique_ptr<engine::net::HttpRequest> GetObject(std::string_view key) const;
    // The first page of keys under the prefix (ListObjectsV2).
    std::unique_ptr<engine::net::HttpRequest> ListObjects(std::string_view prefix) const;
    // The keys of a listing answer, entities decoded; at most maxKeys, the first ones.
    static std::vector<std::string> ParseListedKeys(std::string_view xml, size_t maxKeys = SIZE_MAX);
    // An S3 error answer's message ("<Code>: <Message>"), or the request's own error.
    static std::string ErrorText(const engine::net::HttpRequest& request);

    // Percent-encodes all but the unreserved characters; '/' kept when asked.
    static std::string UriEncode(std::string_view text, bool keepSlash);
    const std::string& Endpoint() const { return _endpoint; }

private:
    std::unique_ptr<engine::net::HttpRequest> Signed(std::unique_ptr<engine::net::HttpRequest> request,
                                                     std::string_view payloadHash) const;

    std::string _endpoint;  // scheme, host and port, without a trailing '/'
    std::string _bucket;
    S3Config _credentials;
    double _requestTimeoutSeconds;
};
